#include "ui/win32/report_box.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "generation/message_text.h"
#include "ui/win32/dialog_template.h"
#include "ui/win32/tamsel_dlg.h"
#include "ui/win32/window_text.h"

namespace {

constexpr WORD kTextId = 0xFFFF;  // the text's id, as in a message box
constexpr WORD kIconId = 20;

// Keys and clicks still queued for this thread, from before the report.
void DropPendingInput() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
    while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
}

// Line breaks as the edit control shows them: CR LF.
std::wstring WithCrLf(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
        result += text[i];
    }
    return result;
}

// The edit control takes time that grows with the square of a run it cannot
// break (tens of seconds for 64 KiB on one line), so such runs are broken
// here, every `columns` characters, never inside a surrogate pair.
std::wstring WithLongRunsBroken(const std::wstring& text, std::size_t columns) {
    std::wstring result;
    result.reserve(text.size() + text.size() / columns * 2);
    std::size_t run = 0;
    for (const wchar_t c : text) {
        const bool breakable = c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
        if (breakable) {
            run = 0;
        } else if (run >= columns && !(c >= 0xDC00 && c <= 0xDFFF)) {
            result += L"\r\n";
            run = 0;
        }
        if (!breakable) ++run;
        result += c;
    }
    return result;
}

// How many average characters the text area's lines hold.
std::size_t Columns(HWND text) {
    const TEXTMETRICW metrics = FontMetrics(text);
    RECT area;
    GetClientRect(text, &area);
    return static_cast<std::size_t>(std::max<LONG>(area.right / std::max<LONG>(metrics.tmAveCharWidth, 1), 16));
}

void CopyToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

// While a report is shown, Ctrl+C in its box copies the whole text: the
// modal loop of either box hands each message to this thread's message
// filter before the focused control sees it (the text area would copy its
// selection only, and a message box under Wine nothing).
class CopyShortcut {
public:
    explicit CopyShortcut(std::wstring text)
        : text_(std::move(text)), hook_(SetWindowsHookExW(WH_MSGFILTER, OnMessage, nullptr, GetCurrentThreadId())) {
        current_ = this;
    }
    CopyShortcut(const CopyShortcut&) = delete;
    CopyShortcut& operator=(const CopyShortcut&) = delete;
    ~CopyShortcut() {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        if (code >= 0 && current_ != nullptr && message->message == WM_KEYDOWN && message->wParam == 'C' &&
            GetKeyState(VK_CONTROL) < 0) {
            CopyToClipboard(GetAncestor(message->hwnd, GA_ROOT), current_->text_);
            return TRUE;  // handled: no WM_CHAR follows
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline CopyShortcut* current_ = nullptr;
    const std::wstring text_;
    HHOOK hook_;
};

// Shrinks the box to the work area when it is larger, centres it there, and
// lays out the icon, the text area and the button in the client area.
void FitAndLayOut(HWND box) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame;
    GetWindowRect(box, &frame);
    const int width = std::min(frame.right - frame.left, work.right - work.left);
    const int height = std::min(frame.bottom - frame.top, work.bottom - work.top);
    SetWindowPos(box, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    RECT units{7, 7, 50, 14};  // margin, and the button's size, in dialog units
    MapDialogRect(box, &units);
    const int margin = units.left;
    RECT client;
    GetClientRect(box, &client);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    MoveWindow(GetDlgItem(box, kIconId), margin, margin, iconSize, iconSize, FALSE);
    MoveWindow(GetDlgItem(box, IDOK), client.right - margin - units.right, client.bottom - margin - units.bottom,
               units.right, units.bottom, FALSE);
    const int textLeft = 2 * margin + iconSize;
    MoveWindow(GetDlgItem(box, kTextId), textLeft, margin, std::max<LONG>(client.right - margin - textLeft, 0),
               std::max<LONG>(client.bottom - 3 * margin - units.bottom, 0), FALSE);
}

// What the scrolling box shows; `text` has CR LF line breaks.
struct ScrollingReport {
    const std::wstring& text;
    const std::wstring& caption;
};

INT_PTR CALLBACK ReportBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            const auto& report = *reinterpret_cast<const ScrollingReport*>(lParam);
            SetWindowTextW(box, report.caption.c_str());
            SendDlgItemMessageW(box, kIconId, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_EXCLAMATION)), 0);
            FitAndLayOut(box);
            const HWND text = GetDlgItem(box, kTextId);
            SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // no limit
            SetWindowTextW(text, WithLongRunsBroken(report.text, Columns(text)).c_str());
            SetFocus(GetDlgItem(box, IDOK));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, IDOK);
            return TRUE;
        default: return FALSE;
    }
}

void ShowScrollingBox(HWND owner, const ScrollingReport& report) {
    // 320 × 200 dialog units: a text area of about seventy columns and twenty
    // lines, less where the work area is smaller.
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 320, 200, 3);
    dialog.AddItem(WS_CHILD | WS_VISIBLE | SS_ICON, 7, 7, 21, 20, kIconId, kStaticClass);
    dialog.AddItem(
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 35,
        7, 278, 165, kTextId, kEditClass);
    dialog.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 263, 179, 50, 14, IDOK, kButtonClass, L"OK");
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, ReportBoxProc,
                            reinterpret_cast<LPARAM>(&report));
}

}  // namespace

void ShowReport(HWND owner, const std::string& utf8, const std::wstring& caption) {
    DropPendingInput();
    const std::wstring text = WithCrLf(Widen(utf8));
    const std::wstring title = caption.empty() ? ApplicationCaption() : caption;
    const CopyShortcut copy(text);
    if (tamsel::FitsPlainMessageBox(utf8)) {
        MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    } else {
        ShowScrollingBox(owner, {text, title});
    }
}
