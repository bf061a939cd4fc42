#include "ui/win32/list_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <thread>

#include "list/form_filler_runner.h"
#include "list/list_checks.h"
#include "list/list_options.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/win32/win32_support.h"
#include "res/list_resource.h"
#include "res/resource.h"
#include "ui/win32/desktop.h"
#include "ui/win32/list_settings_store.h"
#include "ui/win32/report_box.h"
#include "ui/win32/rows_view.h"
#include "ui/win32/window_text.h"

using tamsel::TableRow;
using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

// What a run leaves alone and lets the user change again afterwards.
constexpr int kEditingControls[] = {IDC_OPEN_LIST,   IDC_ADD_ROW,       IDC_REMOVE_ROW,    IDC_FORM,
                                    IDC_FORM_BROWSE, IDC_OUTPUT_FOLDER, IDC_OUTPUT_BROWSE, IDC_DATE_TEXT,
                                    IDC_MERGED,      IDC_EDITABLE,      IDC_GENERATE,      IDC_PREVIEW};

std::wstring ControlText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

bool IsTicked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void ShowText(HWND dialog, int id, const std::string& utf8) { SetDlgItemTextW(dialog, id, Widen(utf8).c_str()); }

void SetCue(HWND dialog, int id, const std::string& utf8) {
    SendDlgItemMessageW(dialog, id, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Widen(utf8).c_str()));
}

// A tip shown while the pointer rests on the control, wrapped into lines;
// the dialog owns it.
void AddTip(HWND dialog, int id, const std::string& utf8) {
    const HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    std::wstring text = Widen(utf8);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT line = {0, 0, 220, 0};  // in dialog units
    MapDialogRect(dialog, &line);
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, line.right);
}

bool Asks(HWND owner, const wchar_t* question) {
    return MessageBoxW(owner, question, kListWindowTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

ListWindowServices SystemListWindowServices() {
    ListWindowServices services;
    services.run = tamsel::FormFillerRunner();
    services.findProgram = tamsel::platform::FindProgram;
    services.jobs = tamsel::DefaultJobs(std::thread::hardware_concurrency());
    services.openDocument = tamsel::platform::OpenWithDefaultViewer;
    return services;
}

CListWindow::CListWindow(ListWindowServices services)
    : m_services(std::move(services)),
      m_editor(kFamilyNameColumn, kFirstNameColumn,
               [this](int row, int column, const std::wstring& text) { OnCellEdited(row, column, text); }),
      // A shared icon of the system's standard size; never destroyed.
      m_icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

CListWindow::~CListWindow() {
    m_run.reset();  // cancels and waits before the window's state goes
    m_formCheck.reset();
    if (m_ticks != nullptr) ImageList_Destroy(m_ticks);
}

int CListWindow::Run(const std::string& listFile, int show) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_LIST_WINDOW), nullptr, DialogProcedure<CListWindow>,
                           reinterpret_cast<LPARAM>(this)) == nullptr) {
        return 1;
    }
    m_accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_LIST_ACCELERATORS));
    ShowWindow(m_hWnd, show);
    if (!listFile.empty()) OpenList(listFile);
    MSG message;
    // Until the window's end posts the quit message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Ctrl+Enter and Ctrl+O before the dialog's own keys, from any control.
        if (m_hWnd != nullptr && TranslateAcceleratorW(m_hWnd, m_accelerators, &message)) continue;
        if (m_hWnd != nullptr && IsDialogMessageW(m_hWnd, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

INT_PTR CListWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE && (LOWORD(wParam) == IDC_FORM || LOWORD(wParam) == IDC_OUTPUT_FOLDER)) {
                RefreshFileNames();
                return TRUE;
            }
            OnCommand(LOWORD(wParam));
            return TRUE;
        case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); return FALSE;
        case WM_SIZE:
            m_layout.Apply(m_hWnd);
            FitStatusColumn(List());
            return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = m_layout.SmallestWindow();
            return TRUE;
        case WM_DROPFILES: {
            const auto drop = reinterpret_cast<HDROP>(wParam);
            std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
            DragFinish(drop);
            if (m_activity == Activity::Idle) OpenList(Narrow(name));
            return TRUE;
        }
        case WM_ACTIVATE:
            // The editor closes as the window goes inactive, and the dialog
            // would give the focus back to it when the window comes back.
            if (LOWORD(wParam) == WA_INACTIVE) {
                m_focusBackToRows = m_editor.IsOpen();
                return FALSE;
            }
            if (!m_focusBackToRows) return FALSE;
            m_focusBackToRows = false;
            SetFocus(List());
            return TRUE;
        case kRunNewsMessage: OnRunNews(); return TRUE;
        case kFormCheckedMessage: OnFormChecked(); return TRUE;
        case WM_CLOSE: OnCloseRequest(true); return TRUE;
        case WM_DESTROY:
            m_run.reset();
            m_formCheck.reset();
            SaveListSettings(SettingsFromControls());
            PostQuitMessage(0);
            return TRUE;
        default: return FALSE;
    }
}

BOOL CListWindow::OnInitDialog() {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_ticks = SetUpRowsView(List());
    ShowSettings(LoadListSettings());
    ShowDefaults();
    AddTip(m_hWnd, IDC_EDITABLE, tamsel::kEditableTip);
    m_layout.Capture(m_hWnd, IDC_LIST_ROWS, {IDC_FORM, IDC_OUTPUT_FOLDER, IDC_PROGRESS, IDC_PROGRESS_TEXT, IDC_SUMMARY},
                     {IDC_FORM_BROWSE, IDC_OUTPUT_BROWSE});
    FitStatusColumn(List());
    EnableForActivity();
    // The rows have the focus, so that Ctrl+V pastes right away.
    SetFocus(List());
    return FALSE;
}

HWND CListWindow::List() const { return GetDlgItem(m_hWnd, IDC_LIST_ROWS); }

void CListWindow::OnCommand(int id) {
    // A button, Ctrl+O or Ctrl+Enter acts on the names as typed.
    m_editor.Commit();
    // Ctrl+O and Ctrl+Enter reach here while a run has the controls disabled.
    const bool editing =
        std::find(std::begin(kEditingControls), std::end(kEditingControls), id) != std::end(kEditingControls);
    if (editing && m_activity != Activity::Idle) return;
    switch (id) {
        case IDC_OPEN_LIST:
            if (const auto chosen = ChooseFile(m_hWnd, FileKind::List)) OpenList(*chosen);
            break;
        case IDC_ADD_ROW: AddRow(); break;
        case IDC_REMOVE_ROW: RemoveSelectedRow(); break;
        case IDC_FORM_BROWSE: ChooseForm(); break;
        case IDC_OUTPUT_BROWSE: ChooseOutputFolder(); break;
        case IDC_GENERATE: Generate(); break;
        case IDC_PREVIEW: Preview(); break;
        case IDC_CANCEL_RUN:
            if (m_run) m_run->Cancel();
            break;
        case IDC_OPEN_FOLDER: m_services.openDocument(m_lastFolder); break;
        case IDC_OPEN_PRINT: m_services.openDocument(m_lastPrintFile); break;
        case IDOK:  // Enter on a row edits it, as F2 does
            if (GetFocus() == List()) EditCell(FocusedRow(), kFamilyNameColumn);
            break;
        case IDCANCEL: OnCloseRequest(false); break;  // Escape
        default: break;
    }
}

void CListWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != IDC_LIST_ROWS) return;
    switch (header.code) {
        case LVN_GETDISPINFOW: GiveRowText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))); break;
        case LVN_KEYDOWN: OnListKey(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey); break;
        case NM_CLICK:
        case NM_DBLCLK: {
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
            if (ListView_SubItemHitTest(List(), &hit) < 0) break;
            if (header.code == NM_CLICK && (hit.flags & LVHT_ONITEMSTATEICON)) ToggleTick(hit.iItem);
            if (header.code == NM_DBLCLK && (hit.iSubItem == kFamilyNameColumn || hit.iSubItem == kFirstNameColumn)) {
                EditCell(hit.iItem, hit.iSubItem);
            }
            if (header.code == NM_DBLCLK && hit.iSubItem == kStatusColumn) ShowProblem(hit.iItem);
            break;
        }
        case LVN_GETINFOTIPW: GiveProblemTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header))); break;
        default: break;
    }
}

// The status shows the first line of what went wrong; the whole of it is
// shown in a box on a double-click, and as the row's tip.
void CListWindow::ShowProblem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return;
    const auto row = static_cast<std::size_t>(index);
    if (const std::string report = tamsel::ProblemReport(m_rows[row], row); !report.empty()) ShowReport(m_hWnd, report);
}

void CListWindow::GiveProblemTip(NMLVGETINFOTIPW& request) const {
    if (request.iItem < 0 || static_cast<std::size_t>(request.iItem) >= m_rows.size() || request.cchTextMax <= 0)
        return;
    const auto row = static_cast<std::size_t>(request.iItem);
    const std::wstring tip = Widen(tamsel::ProblemReport(m_rows[row], row));
    if (tip.empty()) return;
    const std::size_t room = static_cast<std::size_t>(request.cchTextMax) - 1;
    const std::size_t length = std::min(tip.size(), room);
    tip.copy(request.pszText, length);
    request.pszText[length] = L'\0';
}

void CListWindow::OnListKey(WORD key) {
    if (m_activity != Activity::Idle) return;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && key == 'V') {
        PasteRows();
    } else if (key == VK_INSERT) {
        AddRow();
    } else if (key == VK_DELETE) {
        RemoveSelectedRow();
    } else if (key == VK_SPACE) {
        if (const auto row = SelectedRow()) ToggleTick(static_cast<int>(*row));
    } else if (key == VK_F2) {
        EditCell(FocusedRow(), kFamilyNameColumn);
    }
}

void CListWindow::OnCloseRequest(bool closeWindow) {
    if (m_activity == Activity::Idle) {
        DestroyWindow(m_hWnd);
        return;
    }
    if (closeWindow) {
        if (Asks(m_hWnd, L"Une génération est en cours. L'annuler et fermer la fenêtre ?")) DestroyWindow(m_hWnd);
        return;
    }
    if (Asks(m_hWnd, L"Annuler la génération en cours ?") && m_run) m_run->Cancel();
}

// --- Rows ---

void CListWindow::OpenList(const std::string& fileName) {
    auto read = tamsel::ReadListFile(fileName);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        ShowReport(m_hWnd, tamsel::AsSentence(*problem));
        return;
    }
    const tamsel::ListContent& list = std::get<tamsel::ListContent>(read);
    m_editor.Commit();  // an edit under way goes into the rows being replaced
    m_rows = tamsel::TableRowsOf(list);
    m_fileNames.Reset(m_rows);
    m_listFile = fileName;
    ShowDefaults();
    ShowRows();
    Select(0);
}

void CListWindow::PasteRows() {
    const tamsel::ListReading read = tamsel::ReadPastedCells(ClipboardText(m_hWnd));
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        ShowReport(m_hWnd, tamsel::PasteRefusal(*refusal));
        return;
    }
    std::vector<TableRow> rows = tamsel::TableRowsOf(std::get<tamsel::ListContent>(read));
    if (rows.empty()) return;
    const std::size_t first = m_rows.size();
    for (TableRow& row : rows) {
        row.line = 0;  // lines of the clipboard, not of a file
        m_rows.push_back(std::move(row));
    }
    m_fileNames.RowsAppended(m_rows);
    ShowRows();
    Select(static_cast<int>(first));
}

void CListWindow::AddRow() {
    m_rows.push_back(TableRow{});
    m_fileNames.RowsAppended(m_rows);
    ShowRows();
    EditCell(static_cast<int>(m_rows.size() - 1), kFamilyNameColumn);
}

void CListWindow::RemoveSelectedRow() {
    const auto row = SelectedRow();
    if (!row) return;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*row));
    m_fileNames.RowsRemoved(m_rows, {*row});
    ShowRows();
    if (!m_rows.empty()) Select(static_cast<int>(std::min(*row, m_rows.size() - 1)));
}

void CListWindow::ToggleTick(int index) {
    if (m_activity != Activity::Idle || index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return;
    TableRow& row = m_rows[static_cast<std::size_t>(index)];
    row.ticked = !row.ticked;
    RedrawRows(m_fileNames.RowsChanged(m_rows, {static_cast<std::size_t>(index)}), index);
}

void CListWindow::ShowRows() {
    ListView_SetItemCountEx(List(), static_cast<int>(m_rows.size()), LVSICF_NOSCROLL);
    FitStatusColumn(List());  // a vertical scroll bar may have come or gone
    InvalidateRect(List(), nullptr, FALSE);
}

void CListWindow::RedrawRows(const tamsel::RenamedRows& renamed, int edited) {
    int first = edited;
    int last = edited;
    if (renamed) {
        first = std::min(first, static_cast<int>(renamed->first));
        last = std::max(last, static_cast<int>(renamed->second));
    }
    ListView_RedrawItems(List(), first, last);
}

void CListWindow::Select(int index) {
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(List(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(List(), index, FALSE);
}

std::optional<std::size_t> CListWindow::SelectedRow() const {
    const int index = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return std::nullopt;
    return static_cast<std::size_t>(index);
}

int CListWindow::FocusedRow() const { return ListView_GetNextItem(List(), -1, LVNI_FOCUSED); }

void CListWindow::EditCell(int index, int column) {
    if (m_activity != Activity::Idle || index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return;
    Select(index);
    m_editor.Open(List(), index, column);
}

void CListWindow::OnCellEdited(int index, int column, const std::wstring& text) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return;
    tamsel::EditName(m_rows[static_cast<std::size_t>(index)], column == kFamilyNameColumn, Narrow(text));
    // The file names of the other rows may change too.
    RedrawRows(m_fileNames.RowsChanged(m_rows, {static_cast<std::size_t>(index)}), index);
}

void CListWindow::GiveRowText(NMLVDISPINFOW& request) const {
    LVITEMW& item = request.item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= m_rows.size()) return;
    const std::size_t index = static_cast<std::size_t>(item.iItem);
    const TableRow& row = m_rows[index];
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::wstring text = CellText(row, m_fileNames[index], item.iSubItem);
        lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
    }
    if (item.mask & LVIF_STATE) {
        item.state = (item.state & ~static_cast<UINT>(LVIS_STATEIMAGEMASK)) | TickState(row.ticked);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

// --- Choices ---

tamsel::ListSettings CListWindow::SettingsFromControls() const {
    tamsel::ListSettings settings;
    settings.formName = Narrow(ControlText(m_hWnd, IDC_FORM));
    settings.outputFolder = Narrow(ControlText(m_hWnd, IDC_OUTPUT_FOLDER));
    settings.merged = IsTicked(m_hWnd, IDC_MERGED);
    settings.dateText = Narrow(ControlText(m_hWnd, IDC_DATE_TEXT));
    settings.editable = IsTicked(m_hWnd, IDC_EDITABLE);
    return settings;
}

void CListWindow::ShowSettings(const tamsel::ListSettings& settings) {
    ShowText(m_hWnd, IDC_FORM, settings.formName);
    ShowText(m_hWnd, IDC_OUTPUT_FOLDER, settings.outputFolder);
    CheckDlgButton(m_hWnd, IDC_MERGED, settings.merged ? BST_CHECKED : BST_UNCHECKED);
    ShowText(m_hWnd, IDC_DATE_TEXT, settings.dateText);
    CheckDlgButton(m_hWnd, IDC_EDITABLE, settings.editable ? BST_CHECKED : BST_UNCHECKED);
}

void CListWindow::ShowDefaults() {
    // An empty choice means the default, which the empty edit shows greyed.
    SetCue(m_hWnd, IDC_FORM, tamsel::DefaultFormName(m_listFile));
    SetCue(m_hWnd, IDC_OUTPUT_FOLDER, tamsel::DefaultOutputFolder(m_listFile));
    SetCue(m_hWnd, IDC_DATE_TEXT, "la date du jour");
    RefreshFileNames();
}

void CListWindow::ChooseForm() {
    const auto chosen = ChooseFile(m_hWnd, FileKind::Form);
    if (!chosen) return;
    ShowText(m_hWnd, IDC_FORM, *chosen);
    CheckChosenForm();
}

void CListWindow::CheckChosenForm() {
    const HWND window = m_hWnd;
    m_formCheck = std::make_unique<tamsel::BackgroundFormCheck>(
        m_services.run, m_services.findProgram, SettingsFromControls().formName,
        [window] { PostMessageW(window, kFormCheckedMessage, 0, 0); });
}

void CListWindow::OnFormChecked() {
    if (!m_formCheck || !m_formCheck->finished()) return;
    const std::unique_ptr<tamsel::BackgroundFormCheck> check = std::move(m_formCheck);
    // Another form may have been chosen or typed meanwhile.
    if (!check->problem().empty() && check->formName() == SettingsFromControls().formName) {
        ShowReport(m_hWnd, tamsel::AsSentence(check->problem()));
    }
}

void CListWindow::RefreshFileNames() {
    m_fileNames.SetUnavailable(m_rows, tamsel::UnavailableNames(SettingsFromControls(), m_listFile));
    ShowRows();
}

void CListWindow::ChooseOutputFolder() {
    std::string current = Narrow(ControlText(m_hWnd, IDC_OUTPUT_FOLDER));
    if (current.empty()) current = tamsel::FolderOf(tamsel::DefaultOutputFolder(m_listFile));
    if (const auto chosen = ChooseFolder(m_hWnd, current)) ShowText(m_hWnd, IDC_OUTPUT_FOLDER, *chosen);
}

// --- Runs ---

void CListWindow::Generate() {
    const tamsel::ListSettings settings = SettingsFromControls();
    SaveListSettings(settings);
    auto prepared = tamsel::PrepareRun(m_rows, settings, m_listFile, m_services.findProgram, m_services.jobs);
    if (const auto* refusal = std::get_if<std::string>(&prepared)) {
        ShowReport(m_hWnd, *refusal);
        return;
    }
    Start(std::get<tamsel::PreparedRun>(std::move(prepared)), Activity::Generating);
}

void CListWindow::Preview() {
    m_previewFolder = NewTemporaryFolder();
    if (m_previewFolder.empty()) {
        ShowReport(m_hWnd, "Impossible de créer un dossier temporaire pour l’aperçu.");
        return;
    }
    auto prepared =
        tamsel::PreparePreview(m_rows, SettingsFromControls(), m_listFile, m_services.findProgram, m_previewFolder);
    if (const auto* refusal = std::get_if<std::string>(&prepared)) {
        ShowReport(m_hWnd, *refusal);
        return;
    }
    Start(std::get<tamsel::PreparedRun>(std::move(prepared)), Activity::Previewing);
}

void CListWindow::Start(tamsel::PreparedRun prepared, Activity activity) {
    const HWND window = m_hWnd;
    SendDlgItemMessageW(m_hWnd, IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(prepared.rows.size()));
    SendDlgItemMessageW(m_hWnd, IDC_PROGRESS, PBM_SETPOS, 0, 0);
    ShowText(m_hWnd, IDC_SUMMARY, "");
    m_activity = activity;
    EnableForActivity();
    m_run = std::make_unique<tamsel::BackgroundRun>(std::move(prepared), m_services.run,
                                                    [window] { PostMessageW(window, kRunNewsMessage, 0, 0); });
    ShowText(m_hWnd, IDC_PROGRESS_TEXT, m_run->ProgressText());
}

void CListWindow::OnRunNews() {
    if (!m_run) return;
    const tamsel::PreparedRun& prepared = m_run->prepared();
    bool finished = false;
    for (const tamsel::RunEvent& event : m_run->TakeEvents()) {
        if (event.kind == tamsel::RunEvent::Kind::Finished) finished = true;
        if (m_activity != Activity::Generating) continue;  // a preview leaves the rows as they are
        if (event.kind != tamsel::RunEvent::Kind::RowStarted && event.kind != tamsel::RunEvent::Kind::RowFinished) {
            continue;
        }
        const std::size_t index = prepared.tableRows[event.row];
        if (event.kind == tamsel::RunEvent::Kind::RowStarted) {
            m_rows[index].status = TableRow::Status::Running;
        } else {
            tamsel::ApplyOutcome(m_rows[index], event.outcome);
        }
        ListView_RedrawItems(List(), static_cast<int>(index), static_cast<int>(index));
    }
    SendDlgItemMessageW(m_hWnd, IDC_PROGRESS, PBM_SETPOS, m_run->done(), 0);
    ShowText(m_hWnd, IDC_PROGRESS_TEXT, m_run->ProgressText());
    if (finished) Finish();
}

void CListWindow::Finish() {
    const tamsel::ListResult& result = m_run->result();
    const tamsel::PreparedRun& prepared = m_run->prepared();
    if (result.refusal) {
        ShowReport(m_hWnd, m_activity == Activity::Previewing ? "L’aperçu n’a pas pu être fait : " + *result.refusal
                                                              : tamsel::AsSentence(*result.refusal));
    } else if (m_activity == Activity::Generating) {
        // The rows the run never reached.
        for (std::size_t i = 0; i < result.rows.size() && i < prepared.tableRows.size(); ++i) {
            TableRow& row = m_rows[prepared.tableRows[i]];
            if (row.status == TableRow::Status::Waiting || row.status == TableRow::Status::Running) {
                tamsel::ApplyOutcome(row, result.rows[i]);
            }
        }
        RefreshFileNames();
        ShowText(m_hWnd, IDC_SUMMARY, tamsel::RunSummary(result, prepared));
        m_lastFolder = prepared.job.outputFolder;
        m_lastPrintFile = result.merged && prepared.job.mergedName ? *prepared.job.mergedName : "";
    } else if (!result.rows.empty() && result.rows.front().state == tamsel::RowOutcome::State::Made) {
        m_services.openDocument(tamsel::InFolder(m_previewFolder, result.rows.front().fileName));
    } else if (!result.interrupted) {
        const std::string problem = result.rows.empty() ? "" : result.rows.front().problem;
        ShowReport(m_hWnd, "L’aperçu n’a pas pu être fait" + (problem.empty() ? "." : " : " + problem));
    }
    m_run.reset();
    m_activity = Activity::Idle;
    EnableForActivity();
}

void CListWindow::EnableForActivity() {
    const bool idle = m_activity == Activity::Idle;
    const HWND cancel = GetDlgItem(m_hWnd, IDC_CANCEL_RUN);
    const HWND focus = GetFocus();
    EnableWindow(cancel, !idle);
    // The focus never stays on a control that is being disabled: the
    // keyboard would reach nothing.
    if (!idle && focus != List()) SetFocus(cancel);
    for (const int id : kEditingControls) EnableWindow(GetDlgItem(m_hWnd, id), idle);
    if (idle && focus == cancel) SetFocus(List());
    EnableWindow(GetDlgItem(m_hWnd, IDC_OPEN_FOLDER), idle && !m_lastFolder.empty());
    EnableWindow(GetDlgItem(m_hWnd, IDC_OPEN_PRINT), idle && !m_lastPrintFile.empty());
}
