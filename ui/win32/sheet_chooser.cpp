/*
 * Builds a modal dialog in memory and lets the user pick one entry of a list. ChooseSheet keeps a
 * Choice on its stack and passes its address as the dialog's parameter; SheetChooserProc stores
 * that address in the window, fills the list box from it and writes the picked index back. The
 * call is modal, so the pointer stays valid while the window lives.
 */
#include "ui/win32/sheet_chooser.h"

#include "list/session_texts.h"
#include "ui/win32/dialog_template.h"
#include "ui/win32/tamsel_dlg.h"

namespace {

constexpr WORD kQuestionId = 10;
constexpr WORD kSheetsId = 11;

struct Choice {
    const std::vector<std::string>* sheets;
    std::optional<std::size_t> chosen;
};

INT_PTR CALLBACK SheetChooserProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores it: messages such as WM_SETFONT arrive earlier, and the
    // default branch they take does not read it.
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(box, DWLP_USER, lParam);
            choice = reinterpret_cast<Choice*>(lParam);
            SetWindowTextW(box, Widen(tamsel::kChooseSheetTitle).c_str());
            SetDlgItemTextW(box, kQuestionId, Widen(tamsel::kChooseSheetQuestion).c_str());
            const HWND list = GetDlgItem(box, kSheetsId);
            for (const std::string& sheet : *choice->sheets) {
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(sheet).c_str()));
            }
            SendMessageW(list, LB_SETCURSEL, 0, 0);
            SetFocus(list);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            const bool doubleClicked = LOWORD(wParam) == kSheetsId && HIWORD(wParam) == LBN_DBLCLK;
            if (LOWORD(wParam) == IDOK || doubleClicked) {
                const LRESULT selected = SendDlgItemMessageW(box, kSheetsId, LB_GETCURSEL, 0, 0);
                // The list box index is also the index in `sheets`: picking the third name gives
                // 2. With no sheets nothing is selected, so `chosen` stays empty even though OK
                // ends the dialog.
                if (selected != LB_ERR) choice->chosen = static_cast<std::size_t>(selected);
                EndDialog(box, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(box, IDCANCEL);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

}  // namespace

std::optional<std::size_t> ChooseSheet(HWND owner, const std::vector<std::string>& sheets) {
    // LB_ADDSTRING keeps the workbook's order: the list box is not sorted.
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 200, 150, 4);
    dialog.AddItem(WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 186, 10, kQuestionId, kStaticClass);
    // Without LBS_NOTIFY the list box would send no LBN_DBLCLK, and a double-click would choose
    // nothing.
    dialog.AddItem(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 20, 186, 102, kSheetsId,
                   kListBoxClass);
    dialog.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 129, 50, 14, IDOK, kButtonClass, L"OK");
    dialog.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 143, 129, 50, 14, IDCANCEL, kButtonClass, L"Annuler");
    Choice choice{&sheets, std::nullopt};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, SheetChooserProc,
                            reinterpret_cast<LPARAM>(&choice));
    return choice.chosen;
}
