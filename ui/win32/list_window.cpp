/*
 * Runs the list window as a modeless dialog with its own message loop, and stands between its
 * controls and the session that holds the rows. Input comes through OnMessage to OnCommand,
 * OnNotify and OnListKey, which commit the cell editor where needed and call m_session; the
 * session answers through the view methods at the end, which write to the controls. The rows
 * control keeps no texts: it is told a count and asks GiveRowText for what it draws. Row indexes
 * from the control can be -1 or out of date, so they pass IsRow before they reach the session.
 * What may be used during a run is settled in ShowControls, with FollowMerged after it.
 */
#include "ui/win32/list_window.h"

#include <shellapi.h>

#include <algorithm>
#include <span>

#include "platform/win32/wide_text.h"
#include "res/list_resource.h"
#include "res/resource.h"
#include "ui/win32/design_window.h"
#include "ui/win32/rows_view.h"
#include "ui/win32/tamsel_dlg.h"
#include "ui/win32/window_text.h"

using tamsel::RowColumn;
using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

// The names come first, whatever columns of its own a list has.
constexpr int kFamilyColumn = static_cast<int>(RowColumn::FamilyName);
constexpr int kFirstColumn = static_cast<int>(RowColumn::FirstName);

// What a run leaves alone and lets the user change again afterwards.
// The print file's name follows the merged box: see FollowMerged.
constexpr int kEditingControls[] = {IDC_OPEN_LIST,     IDC_ADD_ROW,       IDC_REMOVE_ROW, IDC_FORM,
                                    IDC_FORM_BROWSE,   IDC_FORM_DESIGN,   IDC_FORM_SIGN,  IDC_OUTPUT_FOLDER,
                                    IDC_OUTPUT_BROWSE, IDC_DATE_TEXT,     IDC_FILE_NAMES, IDC_NUMBER_PATTERN,
                                    IDC_CODES,         IDC_MERGED,        IDC_EDITABLE,   IDC_GENERATE,
                                    IDC_PREVIEW,       IDC_OPEN_REGISTER, IDC_VERIFY};

// The edits whose every change the session hears of, as typed: the file
// names and their preview follow them, and the form is read again.
constexpr int kNamingEdits[] = {IDC_FORM, IDC_OUTPUT_FOLDER, IDC_FILE_NAMES, IDC_PRINT_NAME};

// What the patterns of names give, told in the secondary colour.
constexpr int kNamesPreviews[] = {IDC_FILE_NAMES_PREVIEW, IDC_PRINT_NAME_PREVIEW};

struct ControlLabel {
    int id;
    const char* text;
};
// Set in one loop by OnInitDialog; the texts are UTF-8 and widened there.
constexpr ControlLabel kLabels[] = {
    {IDC_OPEN_LIST, tamsel::kOpenListLabel},
    {IDC_RECENT_LISTS, tamsel::kRecentListsLabel},
    {IDC_ADD_ROW, tamsel::kAddRowLabel},
    {IDC_REMOVE_ROW, tamsel::kRemoveRowsLabel},
    {IDC_UNDO, tamsel::kUndoLabel},
    {IDC_REDO, tamsel::kRedoLabel},
    {IDC_ROWS_LABEL, tamsel::kRowsLabel},
    {IDC_FORM_LABEL, tamsel::kFormLabel},
    {IDC_FORM_BROWSE, tamsel::kBrowseFormLabel},
    {IDC_FORM_DESIGN, tamsel::kFromDesignLabel},
    {IDC_FORM_SIGN, tamsel::kSignFormLabel},
    {IDC_OUTPUT_FOLDER_LABEL, tamsel::kOutputFolderLabel},
    {IDC_OUTPUT_BROWSE, tamsel::kBrowseFolderLabel},
    {IDC_DATE_LABEL, tamsel::kDateLabel},
    {IDC_FILE_NAMES_LABEL, tamsel::kFileNamesLabel},
    {IDC_PRINT_NAME_LABEL, tamsel::kPrintNameLabel},
    {IDC_NUMBER_PATTERN_LABEL, tamsel::kNumberPatternLabel},
    {IDC_CODES, tamsel::kCodesLabel},
    {IDC_MERGED, tamsel::kMergedLabel},
    {IDC_EDITABLE, tamsel::kEditableLabel},
    {IDC_GENERATE, tamsel::kGenerateLabel},
    {IDC_PREVIEW, tamsel::kPreviewLabel},
    {IDC_CANCEL_RUN, tamsel::kCancelRunLabel},
    {IDC_OPEN_FOLDER, tamsel::kOpenFolderLabel},
    {IDC_OPEN_PRINT, tamsel::kOpenPrintFileLabel},
    {IDC_PRINT, tamsel::kPrintLabel},
    {IDC_GUIDE, tamsel::kGuideLabel},
    {IDC_EXAMPLE, tamsel::kExampleLabel},
    {IDC_OPEN_REGISTER, tamsel::kOpenRegisterLabel},
    {IDC_VERIFY, tamsel::kVerifyLabel},
};

std::string ControlText(HWND dialog, int id) { return Narrow(WindowText(GetDlgItem(dialog, id))); }

bool IsTicked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

bool Holds(std::span<const int> ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

void ShowText(HWND dialog, int id, const std::string& utf8) { SetDlgItemTextW(dialog, id, Widen(utf8).c_str()); }

// The TRUE keeps the cue visible in a focused edit until something is typed. A cue is no text of
// the control: ControlText still reads an empty string under it.
void SetCue(HWND dialog, int id, const std::string& utf8) {
    SendDlgItemMessageW(dialog, id, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Widen(utf8).c_str()));
}

// The control `id` of `dialog` as a tip window knows it, with `text`.
TTTOOLINFOW ToolOf(HWND dialog, int id, std::wstring& text) {
    // The tool points into `text`, hence the reference: the caller's string must live until the
    // message is sent. The dialog and the control's handle identify the tool, so a tip added and
    // later updated through this function is the same one. TTF_SUBCLASS lets the tip window see
    // the control's mouse messages by itself.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    tool.lpszText = text.data();
    return tool;
}

// A tip shown while the pointer rests on the control, wrapped into lines;
// the dialog owns it.
HWND AddTip(HWND dialog, int id, const std::string& utf8) {
    const HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    std::wstring text = Widen(utf8);
    const TTTOOLINFOW tool = ToolOf(dialog, id, text);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A width limit is what makes a tip wrap at all. MapDialogRect turns it into pixels by the
    // dialog's font: with characters 6 pixels wide on average, 220 units are 220 * 6 / 4 = 330
    // pixels.
    RECT line = {0, 0, 220, 0};  // in dialog units
    MapDialogRect(dialog, &line);
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, line.right);
    return tip;
}

// The text of a static, and its tip too: what is longer than the static's
// lines is read whole there.
void ShowTextAndTip(HWND dialog, int id, HWND tip, const std::string& utf8) {
    std::wstring text = Widen(utf8);
    SetDlgItemTextW(dialog, id, text.c_str());
    const TTTOOLINFOW tool = ToolOf(dialog, id, text);
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

// The editor hands each finished text to OnCellEdited, and the session gets this object as the
// view it shows things through, with m_store for the choices. No control exists yet: m_hWnd is set
// when Run creates the dialog.
CListWindow::CListWindow(tamsel::ListSessionServices services)
    : m_editor(kFamilyColumn, kFirstColumn,
               [this](int row, int column, const std::wstring& text) { OnCellEdited(row, column, text); }),
      // A shared icon of the system's standard size; never destroyed.
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_session(*this, m_store, std::move(services)) {}

CListWindow::~CListWindow() {
    // Null when no dialog was ever set up, as when Run could not create one.
    if (m_ticks != nullptr) ImageList_Destroy(m_ticks);
}

// Returns 1 when the dialog cannot be created and 0 once its loop has ended. The object goes along
// as the creation parameter, which DialogProcedure stores with the window, so it must not move or
// go while the window exists.
int CListWindow::Run(const std::string& listFile, int show) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_LIST_WINDOW), nullptr, DialogProcedure<CListWindow>,
                           reinterpret_cast<LPARAM>(this)) == nullptr) {
        return 1;
    }
    m_accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_LIST_ACCELERATORS));
    ShowWindow(m_hWnd, show);
    // Without a file named, the last list is opened again. The first row is selected only when a
    // list was really opened.
    if (listFile.empty() ? m_session.ReopenLastList() : m_session.OpenList(listFile)) Select(0);
    // GetMessageW gives 0 for the quit message and -1 for a failure; the test for more than 0 ends
    // the loop on both.
    MSG message;
    // Until the window's end posts the quit message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Looked at here because a move over a control is sent to that control, not to the
        // dialog's procedure.
        if (message.message == WM_MOUSEMOVE) ReleaseTips();
        // Ctrl+Enter, Ctrl+O, Ctrl+P and F1 before the dialog's own keys, from any control.
        if (m_hWnd != nullptr && TranslateAcceleratorW(m_hWnd, m_accelerators, &message)) continue;
        // Makes Tab, Enter and Escape work in a modeless dialog; the last two come back as IDOK
        // and IDCANCEL. m_hWnd is null from WM_NCDESTROY on, while messages may still be waiting
        // in the queue.
        if (m_hWnd != nullptr && IsDialogMessageW(m_hWnd, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// TRUE tells the dialog manager that the message was dealt with, FALSE leaves it to the default
// handling. WM_CTLCOLORSTATIC is an exception: its result is the background brush itself.
INT_PTR CListWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND:
            // Typing here goes straight to the session, without the commit OnCommand begins with.
            // Texts set by the program send EN_CHANGE as well, so ShowChoices and ShowChosen also
            // come through here.
            if (HIWORD(wParam) == EN_CHANGE && Holds(kNamingEdits, LOWORD(wParam))) {
                m_session.ChoicesEdited();
                return TRUE;
            }
            OnCommand(LOWORD(wParam));
            return TRUE;
        case WM_CTLCOLORSTATIC: return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); return FALSE;
        case WM_SIZE:
            // The layout goes first: the columns and the summary's scroll bar are then fitted to
            // the sizes it has just given.
            m_layout.Apply(m_hWnd);
            FitColumns(List(), m_session);
            FitSummaryScrollBar();
            return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = m_layout.SmallestWindow();
            return TRUE;
        case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
        case WM_ACTIVATE: return OnActivate(wParam);
        case kSessionNewsMessage: m_session.TakeNews(); return TRUE;
        case WM_CLOSE:
            // DestroyWindow ends a modeless dialog; EndDialog is for those of DialogBoxParam. When
            // the session refuses, the message still counts as handled and the window stays.
            if (m_session.MayClose()) DestroyWindow(m_hWnd);
            return TRUE;
        case WM_DESTROY:
            // The controls still exist at this point, as WM_DESTROY reaches a parent before its
            // children are destroyed, so the session can still read them as it closes. The quit
            // message then ends the loop in Run.
            m_session.Close();
            PostQuitMessage(0);
            return TRUE;
        default: return FALSE;
    }
}

// Sets the window up in an order that matters: the columns, labels and tips first, then the
// session's start, which finds the controls ready, then the layout, and last the larger size.
BOOL CListWindow::OnInitDialog() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_ticks = SetUpRowsView(List());
    ColumnsReset();
    for (const auto& [id, label] : kLabels) ShowText(m_hWnd, id, label);
    SetCue(m_hWnd, IDC_DATE_TEXT, tamsel::kDateHint);
    SetCue(m_hWnd, IDC_FILE_NAMES, tamsel::kFileNamesHint);
    SetCue(m_hWnd, IDC_PRINT_NAME, tamsel::kPrintNameHint);
    SetCue(m_hWnd, IDC_NUMBER_PATTERN, tamsel::kNumberPatternHint);
    AddTip(m_hWnd, IDC_NUMBER_PATTERN, tamsel::kNumberPatternTip);
    AddTip(m_hWnd, IDC_CODES, tamsel::kCodesTip);
    AddTip(m_hWnd, IDC_EDITABLE, tamsel::kEditableTip);
    AddTip(m_hWnd, IDC_DATE_TEXT, tamsel::kDateTip);
    AddTip(m_hWnd, IDC_FILE_NAMES, tamsel::kFileNamesTip);
    AddTip(m_hWnd, IDC_PRINT_NAME, tamsel::kPrintNameTip);
    AddTip(m_hWnd, IDC_FORM_DESIGN, tamsel::kFromDesignTip);
    AddTip(m_hWnd, IDC_FORM_SIGN, tamsel::kSignFormTip);
    AddTip(m_hWnd, IDC_RECENT_LISTS, tamsel::kRecentListsTip);
    AddTip(m_hWnd, IDC_UNDO, tamsel::kUndoTip);
    AddTip(m_hWnd, IDC_REDO, tamsel::kRedoTip);
    AddTip(m_hWnd, IDC_PRINT, tamsel::kPrintTip);
    AddTip(m_hWnd, IDC_OPEN_REGISTER, tamsel::kOpenRegisterTip);
    AddTip(m_hWnd, IDC_GUIDE, tamsel::kGuideTip);
    AddTip(m_hWnd, IDC_EXAMPLE, tamsel::kExampleTip);
    // Their handles are kept, unlike those of the fixed tips, because ShowTextAndTip replaces
    // their text. They exist before m_session.Begin(), so that a preview shown from then on has
    // its tip.
    m_fileNamesPreviewTip = AddTip(m_hWnd, IDC_FILE_NAMES_PREVIEW, "");
    m_printNamePreviewTip = AddTip(m_hWnd, IDC_PRINT_NAME_PREVIEW, "");
    m_fieldUseTip = AddTip(m_hWnd, IDC_FIELD_USE, "");
    // Comes after the last AddTip: it switches off the tip windows that exist at that moment.
    HoldTips();
    m_session.Begin();
    // Captured while the window has the template's size. OpenAtDefaultSize then enlarges it, and
    // the WM_SIZE this sends applies the layout.
    m_layout.Capture(
        m_hWnd, IDC_LIST_ROWS,
        {IDC_FORM, IDC_FIELD_USE, IDC_OUTPUT_FOLDER, IDC_DATE_TEXT, IDC_PROGRESS, IDC_PROGRESS_TEXT, IDC_SUMMARY},
        {IDC_FORM_BROWSE, IDC_FORM_DESIGN, IDC_FORM_SIGN, IDC_OUTPUT_BROWSE, IDC_GUIDE},
        {{IDC_FILE_NAMES, IDC_FILE_NAMES_PREVIEW},
         {IDC_PRINT_NAME, IDC_PRINT_NAME_PREVIEW},
         {IDC_NUMBER_PATTERN, IDC_CODES}});
    OpenAtDefaultSize();
    FitColumns(List(), m_session);
    // The rows have the focus, so that Ctrl+V pastes right away.
    SetFocus(List());
    // FALSE says that the focus has been set; with TRUE the dialog manager would move it to the
    // first control that takes it.
    return FALSE;
}

// The template is the smallest window, whose rows show eight names: the
// window opens wider and higher, as the work area allows, for a class's
// rows and their columns.
void CListWindow::OpenAtDefaultSize() {
    RECT more{0, 0, 120, 130};  // in dialog units: about ten rows more
    MapDialogRect(m_hWnd, &more);
    RECT frame;
    GetWindowRect(m_hWnd, &frame);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &screen);
    const RECT& work = screen.rcWork;
    // The wanted size is cut to the work area: with 6-pixel characters 120 units are 180 pixels,
    // so a frame 900 wide becomes 1080 on a work area of 1366, but 1024 on one of 1024.
    const LONG width = std::min(frame.right - frame.left + more.right, work.right - work.left);
    const LONG height = std::min(frame.bottom - frame.top + more.bottom, work.bottom - work.top);
    // Moved as little as needed to fit: 1080 wide on a work area from 0 to 1366, a left edge at
    // 400 goes to 286. The upper bound cannot fall below the lower, as clamp requires, because the
    // size was cut first.
    SetWindowPos(m_hWnd, nullptr, std::clamp(frame.left, work.left, work.right - width),
                 std::clamp(frame.top, work.top, work.bottom - height), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Wine moves the pointer over the window as it shows it: a tip would pop up
// on its own at the start, over the controls. The tips wait for the user's
// first move.
void CListWindow::HoldTips() {
    GetCursorPos(&m_pointerAtStart);
    m_tipsHeld = true;
    ActivateTips(false);
}

void CListWindow::ReleaseTips() {
    POINT pointer;
    // The position is compared because the system also sends WM_MOUSEMOVE when the pointer has not
    // moved, for example when a window appears under it. Once released, the flag ends this at its
    // first test for each later move.
    if (!m_tipsHeld || !GetCursorPos(&pointer) ||
        (pointer.x == m_pointerAtStart.x && pointer.y == m_pointerAtStart.y)) {
        return;
    }
    m_tipsHeld = false;
    ActivateTips(true);
}

// The tip windows the dialog owns, and the rows' own.
void CListWindow::ActivateTips(bool active) const {
    // Tip windows are popups, so they are not among the dialog's children: the top-level windows
    // are gone through, and those owned by the dialog kept if their class is that of tips.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindow(window, GW_OWNER) == m_hWnd) {
            wchar_t className[32] = L"";
            GetClassNameW(window, className, 32);
            if (lstrcmpiW(className, TOOLTIPS_CLASSW) == 0) SendMessageW(window, TTM_ACTIVATE, active, 0);
        }
    }
    if (const HWND rowsTip = ListView_GetToolTips(List())) SendMessageW(rowsTip, TTM_ACTIVATE, active, 0);
}

HWND CListWindow::List() const { return GetDlgItem(m_hWnd, IDC_LIST_ROWS); }

// Refuses the -1 the list control gives for "none" as well as an index past the rows. The sign is
// tested before the cast, which would turn -1 into a huge number.
bool CListWindow::IsRow(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_session.rows().size();
}

// Reached by buttons, by accelerators, by Enter and Escape through the dialog manager, and by the
// Insert and Delete keys from OnListKey.
void CListWindow::OnCommand(int id) {
    // A button, Ctrl+O or Ctrl+Enter acts on the names as typed.
    m_editor.Commit();
    switch (id) {
        case IDC_OPEN_LIST:
            if (m_session.ChooseList()) Select(0);
            break;
        case IDC_ADD_ROW:
            // Nothing comes back when no row was added, and then no cell is opened.
            if (const auto row = m_session.AddRow()) EditCell(static_cast<int>(*row), kFamilyColumn);
            break;
        case IDC_REMOVE_ROW: {
            const int row = SelectedRow();
            // The run is tested here too, because the Delete key arrives by OnListKey whatever the
            // state of the button.
            if (!IsRow(row) || m_session.running()) break;
            m_session.RemoveRows({static_cast<std::size_t>(row)});
            // The selection stays at the same index, now the row that followed, or goes to the new
            // last one. Of five rows, removing index 1 selects 1; removing index 4 leaves four and
            // selects min(4, 3) = 3.
            if (!m_session.rows().empty()) Select(std::min(row, static_cast<int>(m_session.rows().size()) - 1));
            break;
        }
        case IDC_RECENT_LISTS: ChooseRecentList(); break;
        case IDC_UNDO: ShowRow(m_session.Undo()); break;
        case IDC_REDO: ShowRow(m_session.Redo()); break;
        case IDC_MERGED:
            FollowMerged();
            m_session.ChoicesEdited();
            break;
        case IDC_FORM_BROWSE: m_session.ChooseForm(); break;
        case IDC_FORM_DESIGN: m_session.CreateFromDesign(); break;
        case IDC_FORM_SIGN: m_session.SignForm(); break;
        case IDC_OUTPUT_BROWSE: m_session.ChooseOutputFolder(); break;
        case IDC_GENERATE: m_session.Generate(); break;
        case IDC_PREVIEW: m_session.Preview(); break;
        case IDC_CANCEL_RUN: m_session.Cancel(); break;
        case IDC_OPEN_FOLDER: m_session.OpenFolder(); break;
        case IDC_OPEN_PRINT: m_session.OpenPrintFile(); break;
        case IDC_PRINT: m_session.Print(); break;
        case IDC_GUIDE: m_session.OpenGuide(); break;
        case IDC_EXAMPLE:
            m_session.OpenExample();
            // OpenExample gives no result to test, so the rows themselves tell whether there is a
            // first one to select.
            if (!m_session.rows().empty()) Select(0);
            break;
        case IDC_OPEN_REGISTER: m_session.OpenRegister(); break;
        case IDC_VERIFY: m_session.VerifyCertificate(); break;
        case IDOK:  // Enter on a row edits it, as F2 does
            // Enter anywhere else comes here as well and does nothing.
            if (GetFocus() == List()) EditCell(FocusedRow(), kFamilyColumn);
            break;
        case IDCANCEL:  // Escape
            // The session decides what Escape means at the moment; the window goes only when it
            // answers true.
            if (m_session.Escape()) DestroyWindow(m_hWnd);
            break;
        default: break;
    }
}

void CListWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_LIST_ROWS) return;
    switch (header.code) {
        // The list control waits for its answer in this same structure, so the const of the
        // general header is cast away to fill it in.
        case LVN_GETDISPINFOW: GiveRowText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))); break;
        case LVN_GETINFOTIPW: GiveProblemTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header))); break;
        case LVN_KEYDOWN: OnListKey(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey); break;
        case NM_CLICK:
        case NM_DBLCLK: {
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
            // Gives the row and the column under the pointer; a negative result means the click
            // fell outside the rows.
            if (ListView_SubItemHitTest(List(), &hit) < 0) break;
            // A click on the tick toggles it, on that row and not on the selected one. The second
            // click of a quick pair comes as NM_DBLCLK, which toggles nothing.
            if (header.code == NM_CLICK && (hit.flags & LVHT_ONITEMSTATEICON)) {
                m_session.ToggleTicks({static_cast<std::size_t>(hit.iItem)});
            }
            if (header.code != NM_DBLCLK || hit.iSubItem < 0) break;
            const auto column = static_cast<std::size_t>(hit.iSubItem);
            // The index is checked against the columns before their `editable` is read. A
            // double-click on the status shows its problem instead of opening an editor.
            if (column < m_session.columns().size() && m_session.columns()[column].editable) {
                EditCell(hit.iItem, hit.iSubItem);
            }
            if (column == m_session.ColumnOf(RowColumn::Status)) ShowProblem(hit.iItem);
            break;
        }
        default: break;
    }
}

void CListWindow::OnListKey(WORD key) {
    const int row = SelectedRow();
    // GetKeyState is negative while the key is down, its high bit being set.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && key == 'V') {
        // Paste gives the first row it touched, or nothing, in which case the selection stays. An
        // empty or unavailable clipboard reaches it as an empty text.
        if (const auto first = m_session.Paste(ClipboardText(m_hWnd))) Select(static_cast<int>(*first));
    } else if (control && (key == 'Z' || key == 'Y')) {
        // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z alone undoes. ShowRow then selects the row
        // concerned, if there is one.
        ShowRow((key == 'Y' || GetKeyState(VK_SHIFT) < 0) ? m_session.Redo() : m_session.Undo());
    } else if (key == VK_INSERT || key == VK_DELETE) {
        OnCommand(key == VK_INSERT ? IDC_ADD_ROW : IDC_REMOVE_ROW);
    } else if (key == VK_SPACE && IsRow(row)) {
        m_session.ToggleTicks({static_cast<std::size_t>(row)});
    } else if (key == VK_F2) {
        EditCell(FocusedRow(), kFamilyColumn);
    }
}

// A print file is named only when one is made, and not during a run: the
// merged box, an editing control, is enabled just when editing is allowed.
void CListWindow::FollowMerged() {
    // Reads the merged box's enabled state, so ShowControls must call it after it has set that
    // box. It is also called when the box is ticked and when ShowChoices fills it, as
    // CheckDlgButton sends no click.
    EnableWindow(GetDlgItem(m_hWnd, IDC_PRINT_NAME),
                 IsWindowEnabled(GetDlgItem(m_hWnd, IDC_MERGED)) && IsTicked(m_hWnd, IDC_MERGED));
}

// The previews are a secondary text, greyed on the dialog's own background;
// a failed run's summary is red.
INT_PTR CListWindow::ColourStatic(HDC drawing, HWND control) const {
    const int id = GetDlgCtrlID(control);
    // The summary is an edit, and a read-only one asks for its colours with the message for
    // statics.
    if (id == IDC_SUMMARY && m_summaryFailed) {
        const tamsel::SummaryColour red = tamsel::kFailureColour;
        SetTextColor(drawing, RGB(red.red, red.green, red.blue));
    } else if (Holds(kNamesPreviews, id)) {
        SetTextColor(drawing, GetSysColor(COLOR_GRAYTEXT));
    } else {
        // Leaves the control its default colours.
        return FALSE;
    }
    // The colour behind the letters and the brush that fills the rest must agree, or the text
    // would stand in a box of its own. A system colour's brush belongs to the system and is not to
    // be deleted.
    SetBkColor(drawing, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

void CListWindow::OnDropFiles(HDROP drop) {
    // The first call gives the length without the terminator, the second fills the string and
    // gives the number copied: a name of 8 characters gets room for 9 and is cut back to 8. Index
    // 0 means that of several files dropped together, the first is opened.
    std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    // Frees the drop's memory, so it comes after the name is copied.
    DragFinish(drop);
    if (m_session.OpenList(Narrow(name))) Select(0);
}

// The editor closes as the window goes inactive, and the dialog would give
// the focus back to it when the window comes back: the rows take it.
bool CListWindow::OnActivate(WPARAM wParam) {
    // The low word tells activation, the high one whether the window is minimised. False leaves
    // the message to the dialog manager, which notes the focused control; true, on the way back,
    // keeps it from restoring that focus over the rows.
    if (LOWORD(wParam) == WA_INACTIVE) {
        m_focusBackToRows = m_editor.IsOpen();
        return false;
    }
    if (!m_focusBackToRows) return false;
    m_focusBackToRows = false;
    SetFocus(List());
    return true;
}

void CListWindow::GiveRowText(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    if (!IsRow(item.iItem)) return;
    const auto row = static_cast<std::size_t>(item.iItem);
    // The control asks for what its mask names, and the buffer is its own, of cchTextMax
    // characters with the terminator: with 260, a longer text is cut to 259.
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0 && item.iSubItem >= 0) {
        const std::wstring text = Widen(m_session.CellText(row, static_cast<std::size_t>(item.iSubItem)));
        lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
    }
    if (item.mask & LVIF_STATE) {
        // Only the bits of the tick's image are replaced; the other state bits stay as the control
        // gave them.
        item.state = (item.state & ~static_cast<UINT>(LVIS_STATEIMAGEMASK)) | TickState(m_session.rows()[row].ticked);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

// The status shows the first line of what went wrong; the whole of it is the
// row's tip, and shown in a box on a double-click.
void CListWindow::GiveProblemTip(NMLVGETINFOTIPW& request) const {
    if (!IsRow(request.iItem) || request.cchTextMax <= 0) return;
    const std::wstring tip = Widen(m_session.ProblemReport(static_cast<std::size_t>(request.iItem)));
    // Without a problem the text is left as it came.
    if (!tip.empty()) lstrcpynW(request.pszText, tip.c_str(), request.cchTextMax);
}

void CListWindow::ShowProblem(int index) {
    if (!IsRow(index)) return;
    if (const std::string report = m_session.ProblemReport(static_cast<std::size_t>(index)); !report.empty()) {
        ShowReport(report);
    }
}

void CListWindow::Select(int index) {
    // Index -1 means all rows: the old selection and focus are cleared before the new row gets
    // both.
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(List(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // FALSE asks for the whole row, so one half hidden at the edge is scrolled in too.
    ListView_EnsureVisible(List(), index, FALSE);
}

// The row an undo or a redo put back is selected.
void CListWindow::ShowRow(std::optional<std::size_t> row) {
    if (row && IsRow(static_cast<int>(*row))) Select(static_cast<int>(*row));
}

// The first selected row, or -1 when none is.
int CListWindow::SelectedRow() const { return ListView_GetNextItem(List(), -1, LVNI_SELECTED); }

int CListWindow::FocusedRow() const { return ListView_GetNextItem(List(), -1, LVNI_FOCUSED); }

void CListWindow::EditCell(int index, int column) {
    // The rows do not change under a run. Select scrolls the row into view before the editor opens
    // over its cell.
    if (m_session.running() || !IsRow(index)) return;
    Select(index);
    m_editor.Open(List(), index, column);
}

void CListWindow::OnCellEdited(int index, int column, const std::wstring& text) {
    // The row may have gone since the editor opened, so its index is tested again; a negative
    // column would become a huge one in the cast.
    if (IsRow(index) && column >= 0) {
        m_session.EditCell(static_cast<std::size_t>(index), static_cast<std::size_t>(column), Narrow(text));
    }
}

// --- tamsel::ListWindowView ---

tamsel::ListSettings CListWindow::Choices() const {
    // Read from the controls at each call, as typed: an empty edit gives an empty text, not the
    // default shown as its cue.
    tamsel::ListSettings choices;
    choices.formName = ControlText(m_hWnd, IDC_FORM);
    choices.outputFolder = ControlText(m_hWnd, IDC_OUTPUT_FOLDER);
    choices.merged = IsTicked(m_hWnd, IDC_MERGED);
    choices.dateText = ControlText(m_hWnd, IDC_DATE_TEXT);
    choices.editable = IsTicked(m_hWnd, IDC_EDITABLE);
    choices.fileNames = ControlText(m_hWnd, IDC_FILE_NAMES);
    choices.printName = ControlText(m_hWnd, IDC_PRINT_NAME);
    choices.numberPattern = ControlText(m_hWnd, IDC_NUMBER_PATTERN);
    choices.codes = IsTicked(m_hWnd, IDC_CODES);
    return choices;
}

// Filling the form, folder and name edits sends EN_CHANGE, so the session hears of changes while
// the controls further down are still to be filled.
void CListWindow::ShowChoices(const tamsel::ListSettings& choices) {
    ShowText(m_hWnd, IDC_FORM, choices.formName);
    ShowText(m_hWnd, IDC_OUTPUT_FOLDER, choices.outputFolder);
    CheckDlgButton(m_hWnd, IDC_MERGED, choices.merged ? BST_CHECKED : BST_UNCHECKED);
    ShowText(m_hWnd, IDC_DATE_TEXT, choices.dateText);
    CheckDlgButton(m_hWnd, IDC_EDITABLE, choices.editable ? BST_CHECKED : BST_UNCHECKED);
    ShowText(m_hWnd, IDC_FILE_NAMES, choices.fileNames);
    ShowText(m_hWnd, IDC_PRINT_NAME, choices.printName);
    ShowText(m_hWnd, IDC_NUMBER_PATTERN, choices.numberPattern);
    CheckDlgButton(m_hWnd, IDC_CODES, choices.codes ? BST_CHECKED : BST_UNCHECKED);
    FollowMerged();
}

void CListWindow::ShowChosen(tamsel::ChosenField field, const std::string& text) {
    ShowText(m_hWnd, field == tamsel::ChosenField::FormName ? IDC_FORM : IDC_OUTPUT_FOLDER, text);
}

void CListWindow::ShowDefaults(const std::string& formName, const std::string& outputFolder) {
    // Shown as cues, so the defaults are visible in empty edits without counting as the user's
    // choice.
    SetCue(m_hWnd, IDC_FORM, formName);
    SetCue(m_hWnd, IDC_OUTPUT_FOLDER, outputFolder);
}

// Tab in the editor goes through the names and the list's own columns.
void CListWindow::ColumnsReset() {
    ShowColumns(List(), m_session.columns());
    // The last column Tab reaches is the one before the file name: with the file name at 4, it is
    // 3. The list's own columns move that limit, so it is set again with each new set of columns.
    m_editor.SetColumns(kFamilyColumn, static_cast<int>(m_session.ColumnOf(RowColumn::FileName)) - 1);
}

void CListWindow::EndRowsReset() {
    // The control learns just the number of rows and asks for their texts as it draws.
    // LVSICF_NOSCROLL keeps the place the user had scrolled to.
    ListView_SetItemCountEx(List(), static_cast<int>(m_session.rows().size()), LVSICF_NOSCROLL);
    FitColumns(List(), m_session);  // to the rows, and a vertical scroll bar may have come or gone
    // The same number of rows may hold other texts, which the control cannot know, so it is drawn
    // again.
    InvalidateRect(List(), nullptr, FALSE);
}

void CListWindow::ShowControls(const tamsel::ControlsState& state) {
    const HWND cancel = GetDlgItem(m_hWnd, IDC_CANCEL_RUN);
    const HWND focus = GetFocus();
    if (state.cancel) EnableWindow(cancel, TRUE);  // before it takes the focus
    // The focus never stays on a control that is being disabled: the
    // keyboard would reach nothing.
    if (!state.editing && focus != List()) SetFocus(state.cancel ? cancel : List());
    // The reverse, when a run ends: the cancel button gives up the focus before it is disabled
    // below.
    if (state.editing && focus == cancel) SetFocus(List());
    if ((focus == GetDlgItem(m_hWnd, IDC_UNDO) && !state.undo) ||
        (focus == GetDlgItem(m_hWnd, IDC_REDO) && !state.redo)) {
        SetFocus(List());
    }
    EnableWindow(cancel, state.cancel);
    for (const int id : kEditingControls) EnableWindow(GetDlgItem(m_hWnd, id), state.editing);
    FollowMerged();
    // Kept for ShowRecentLists, which may be called without a new state and must not enable the
    // button during a run.
    m_editingAllowed = state.editing;
    EnableWindow(GetDlgItem(m_hWnd, IDC_RECENT_LISTS), state.editing && !m_session.recentLists().empty());
    EnableWindow(GetDlgItem(m_hWnd, IDC_UNDO), state.undo);
    EnableWindow(GetDlgItem(m_hWnd, IDC_REDO), state.redo);
    EnableWindow(GetDlgItem(m_hWnd, IDC_OPEN_FOLDER), state.openFolder);
    EnableWindow(GetDlgItem(m_hWnd, IDC_OPEN_PRINT), state.openPrintFile);
    EnableWindow(GetDlgItem(m_hWnd, IDC_PRINT), state.openPrintFile);
    const HWND example = GetDlgItem(m_hWnd, IDC_EXAMPLE);
    // The focus is read again, as it may have moved above; a hidden control would hold the
    // keyboard just as a disabled one does.
    if (!state.example && GetFocus() == example) SetFocus(List());
    ShowWindow(example, state.example ? SW_SHOWNA : SW_HIDE);
}

void CListWindow::ShowProgress(std::size_t done, std::size_t total, const std::string& text) {
    // The range is set before the position, because the bar holds a position within its present
    // range.
    SendDlgItemMessageW(m_hWnd, IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendDlgItemMessageW(m_hWnd, IDC_PROGRESS, PBM_SETPOS, done, 0);
    ShowText(m_hWnd, IDC_PROGRESS_TEXT, text);
}

// Every line can be read: the scroll bar comes when they are more than the
// summary's height shows.
void CListWindow::ShowSummary(const std::string& text, bool failed) {
    FitColumns(List(), m_session);  // to the statuses the run gave
    // Set before the text, whose repainting asks ColourStatic for the colour.
    m_summaryFailed = failed;
    const HWND summary = GetDlgItem(m_hWnd, IDC_SUMMARY);
    std::wstring lines;
    // An edit breaks lines at "\r\n" and not at "\n" alone: "a\nb" becomes "a\r\nb".
    for (const wchar_t unit : Widen(text)) lines += unit == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, unit);
    SetWindowTextW(summary, lines.c_str());
    FitSummaryScrollBar();
}

void CListWindow::FitSummaryScrollBar() const {
    const HWND summary = GetDlgItem(m_hWnd, IDC_SUMMARY);
    RECT room;
    GetClientRect(summary, &room);
    const TEXTMETRICW metrics = FontMetrics(summary);
    const auto lines = SendMessageW(summary, EM_GETLINECOUNT, 0, 0);
    ShowScrollBar(summary, SB_VERT, lines * metrics.tmHeight > room.bottom);
}

void CListWindow::ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) {
    ShowTextAndTip(m_hWnd, IDC_FILE_NAMES_PREVIEW, m_fileNamesPreviewTip, fileNames);
    ShowTextAndTip(m_hWnd, IDC_PRINT_NAME_PREVIEW, m_printNamePreviewTip, printFiles);
}

void CListWindow::ShowFieldUse(const std::string& text) { ShowTextAndTip(m_hWnd, IDC_FIELD_USE, m_fieldUseTip, text); }

void CListWindow::ShowRecentLists(const std::vector<std::string>& lists) {
    // Only whether there are lists matters here; the menu reads them from the session when it
    // opens.
    EnableWindow(GetDlgItem(m_hWnd, IDC_RECENT_LISTS), m_editingAllowed && !lists.empty());
}

// Each by its name, then its folder: the name is what the user looks for.
// The number leads to it; an "&" of a name is no mnemonic.
void CListWindow::ChooseRecentList() {
    const std::vector<std::string>& lists = m_session.recentLists();
    if (lists.empty()) return;
    const HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::wstring name = Widen(tamsel::FileNameOf(lists[i]) + " — " + tamsel::FolderOf(lists[i]));
        std::wstring text = L"&" + std::to_wstring(i + 1) + L" ";
        // An "&" in a name is doubled so that it is shown: "A & B.csv" is written "A && B.csv".
        for (const wchar_t unit : name) text += unit == L'&' ? std::wstring(L"&&") : std::wstring(1, unit);
        // Commands start at 1, because TrackPopupMenu with TPM_RETURNCMD gives 0 for a menu closed
        // without a choice. The second list is command 2, and becomes index 1 again below.
        AppendMenuW(menu, MF_STRING, i + 1, text.c_str());
    }
    RECT button;
    GetWindowRect(GetDlgItem(m_hWnd, IDC_RECENT_LISTS), &button);
    const auto chosen = static_cast<std::size_t>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                                button.left, button.bottom, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen > 0 && m_session.OpenRecentList(chosen - 1)) Select(0);
}

void CListWindow::OpenDesignWindow(const std::string& design, const std::string& formFiller) {
    const tamsel::ListSessionServices& services = m_session.services();
    // The sample is taken from the first row as it is now, and each form saved is put to use
    // through the session at once. Run returns when the window is closed, and the destructor then
    // waits for the form filler before this method ends.
    CDesignWindow window(design,
                         {formFiller, services.runTool, services.openDocument,
                          [this](const std::string& form) { m_session.UseForm(form); }, m_session.FirstRowSample()});
    window.Run(m_hWnd);
}

bool CListWindow::Asks(const std::string& question) {
    // No is the default button, so a hasty Enter agrees to nothing; a box that could not be shown
    // counts as a no too.
    return MessageBoxW(m_hWnd, Widen(question).c_str(), WindowText(m_hWnd).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
