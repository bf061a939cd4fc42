#pragma once

// TamselListe's window, made from dialog template IDD_LIST_WINDOW: the rows
// of a class list in a list view, the choices of the run, and the run itself
// on a thread of its own, its news shown as they come.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "list/background_run.h"
#include "list/list_settings.h"
#include "list/list_table.h"
#include "list/planned_names.h"
#include "ui/win32/anchored_layout.h"
#include "ui/win32/cell_editor.h"
#include "ui/win32/dialog_procedure.h"

// What the window uses of the system; the tests give fakes.
struct ListWindowServices {
    tamsel::ToolRunner run;
    tamsel::ProgramFinder findProgram;
    unsigned jobs = 1;
    std::function<void(const std::string&)> openDocument;  // with the desktop's default program
};

// The real ones: the form filler, found as the dialog program finds it, on as
// many processors as there are (at most kMostJobsByDefault), and the viewer.
ListWindowServices SystemListWindowServices();

// The window's title, which its message boxes carry too.
inline constexpr const wchar_t* kListWindowTitle = L"Tamsel — liste";

// The window posts itself this when the run has news, and this when the
// check of a chosen form is done.
inline constexpr UINT kRunNewsMessage = WM_APP + 1;
inline constexpr UINT kFormCheckedMessage = WM_APP + 2;

class CListWindow {
public:
    explicit CListWindow(ListWindowServices services);
    CListWindow(const CListWindow&) = delete;
    CListWindow& operator=(const CListWindow&) = delete;
    ~CListWindow();

    // Makes the window, opens `listFile` unless it is empty, and handles the
    // thread's messages until the window is closed. Returns 0, or 1 when the
    // window could not be made.
    int Run(const std::string& listFile, int show = SW_SHOWNORMAL);

    HWND m_hWnd = nullptr;  // while the window exists

private:
    enum class Activity { Idle, Generating, Previewing };

    friend INT_PTR CALLBACK DialogProcedure<CListWindow>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnCommand(int id);
    void OnNotify(const NMHDR& header);
    void ShowProblem(int index);
    void GiveProblemTip(NMLVGETINFOTIPW& request) const;
    void OnListKey(WORD key);
    void OnCloseRequest(bool closeWindow);
    void OnRunNews();

    // Rows.
    HWND List() const;
    void OpenList(const std::string& fileName);
    void PasteRows();
    void AddRow();
    void RemoveSelectedRow();
    void ToggleTick(int index);
    // After the rows were filled or their number changed.
    void ShowRows();
    // After the row `edited` changed, renaming those of `renamed`.
    void RedrawRows(const tamsel::RenamedRows& renamed, int edited);
    void Select(int index);
    std::optional<std::size_t> SelectedRow() const;
    int FocusedRow() const;  // -1 when none
    void EditCell(int index, int column);
    void OnCellEdited(int index, int column, const std::wstring& text);
    void GiveRowText(NMLVDISPINFOW& request) const;

    // Choices.
    tamsel::ListSettings SettingsFromControls() const;
    void ShowSettings(const tamsel::ListSettings& settings);
    void ShowDefaults();
    void ChooseForm();
    // Reads the fields of the form just chosen, off the window's thread, and
    // says when it will not do.
    void CheckChosenForm();
    void OnFormChecked();
    // Plans the file names again, around what the output folder holds now.
    void RefreshFileNames();
    void ChooseOutputFolder();

    // Runs.
    void Generate();
    void Preview();
    void Start(tamsel::PreparedRun prepared, Activity activity);
    void Finish();
    void EnableForActivity();

    ListWindowServices m_services;
    AnchoredLayout m_layout;
    CellEditor m_editor;
    std::vector<tamsel::TableRow> m_rows;
    tamsel::PlannedNames m_fileNames;  // each row's planned file name
    std::string m_listFile;            // the list the rows came from, if any
    bool m_focusBackToRows = false;    // the editor closed as the window went inactive
    Activity m_activity = Activity::Idle;
    std::unique_ptr<tamsel::BackgroundRun> m_run;
    std::unique_ptr<tamsel::BackgroundFormCheck> m_formCheck;
    std::string m_previewFolder;
    std::string m_lastFolder;     // of the last run, for "Ouvrir le dossier"
    std::string m_lastPrintFile;  // of the last run, when it merged its certificates
    HACCEL m_accelerators = nullptr;
    HICON m_icon = nullptr;
    HIMAGELIST m_ticks = nullptr;
};
