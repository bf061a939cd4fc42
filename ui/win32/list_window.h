#pragma once

// TamselListe's window, made from dialog template IDD_LIST_WINDOW: a view
// over a list session (list/list_session.h), the rows in a virtual list
// view, the choices in edits, the run's news as they come.

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "list/list_session.h"
#include "ui/win32/anchored_layout.h"
#include "ui/win32/cell_editor.h"
#include "ui/win32/desktop.h"
#include "ui/win32/dialog_procedure.h"
#include "ui/win32/list_settings_store.h"
#include "ui/win32/report_box.h"
#include "ui/win32/sheet_chooser.h"
#include "ui/win32/window_text.h"

// The window posts itself this when the session has news.
inline constexpr UINT kSessionNewsMessage = WM_APP + 1;

class CListWindow : public tamsel::ListWindowView {
public:
    explicit CListWindow(tamsel::ListSessionServices services);
    CListWindow(const CListWindow&) = delete;
    CListWindow& operator=(const CListWindow&) = delete;
    ~CListWindow() override;

    // Makes the window, opens `listFile` unless it is empty, and handles the
    // thread's messages until the window is closed. Returns 0, or 1 when the
    // window could not be made.
    int Run(const std::string& listFile, int show = SW_SHOWNORMAL);

    HWND m_hWnd = nullptr;  // while the window exists

private:
    friend INT_PTR CALLBACK DialogProcedure<CListWindow>(HWND, UINT, WPARAM, LPARAM);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OpenAtDefaultSize();
    void HoldTips();
    void ReleaseTips();
    void ActivateTips(bool active) const;
    void OnCommand(int id);
    void OnNotify(const NMHDR& header);
    void OnListKey(WORD key);
    void OnDropFiles(HDROP drop);
    void FollowMerged();
    void FitSummaryScrollBar() const;
    INT_PTR ColourStatic(HDC drawing, HWND control) const;
    bool OnActivate(WPARAM wParam);
    void GiveRowText(NMLVDISPINFOW& request) const;
    void GiveProblemTip(NMLVGETINFOTIPW& request) const;
    void ShowProblem(int index);

    HWND List() const;
    bool IsRow(int index) const;
    void Select(int index);
    void ShowRow(std::optional<std::size_t> row);
    int SelectedRow() const;  // -1 when none
    int FocusedRow() const;   // -1 when none
    void EditCell(int index, int column);
    void OnCellEdited(int index, int column, const std::wstring& text);

    // tamsel::ListWindowView
    tamsel::ListSettings Choices() const override;
    void ShowChoices(const tamsel::ListSettings& choices) override;
    void ShowChosen(tamsel::ChosenField field, const std::string& text) override;
    void ShowDefaults(const std::string& formName, const std::string& outputFolder) override;
    void ColumnsReset() override;
    // The list view asks for the rows' texts as it draws them.
    void EndRowsReset() override;
    void EndRowsAppend() override { EndRowsReset(); }
    void RowsChanged(std::size_t first, std::size_t last) override {
        ListView_RedrawItems(List(), static_cast<int>(first), static_cast<int>(last));
    }
    void CommitEdit() override { m_editor.Commit(); }
    void ShowControls(const tamsel::ControlsState& state) override;
    void ShowProgress(std::size_t done, std::size_t total, const std::string& text) override;
    void ShowSummary(const std::string& text, bool failed) override;
    void ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) override;
    void ShowFieldUse(const std::string& text) override;
    void ShowRecentLists(const std::vector<std::string>& lists) override;
    // The menu of the recent lists, under their button.
    void ChooseRecentList();
    // Under the window's own title, which names it better than the program's file.
    void ShowReport(const std::string& text) override { ::ShowReport(m_hWnd, text, WindowText(m_hWnd)); }
    bool Asks(const std::string& question) override;
    std::optional<std::string> ChooseFile(tamsel::FileKind kind, const std::string& folder) override {
        return ::ChooseFile(m_hWnd, kind, folder);
    }
    std::optional<std::string> ChooseFolder(const std::string& folder) override {
        return ::ChooseFolder(m_hWnd, folder);
    }
    std::optional<std::size_t> ChooseSheet(const std::vector<std::string>& sheets) override {
        return ::ChooseSheet(m_hWnd, sheets);
    }
    // Modal: the rows wait while a form is made.
    void OpenDesignWindow(const std::string& design, const std::string& formFiller) override;
    // From the session's threads, which end before the window does.
    void Wake() override { PostMessageW(m_hWnd, kSessionNewsMessage, 0, 0); }

    RegistrySettingsStore m_store;
    AnchoredLayout m_layout;
    CellEditor m_editor;
    bool m_focusBackToRows = false;  // the editor closed as the window went inactive
    bool m_summaryFailed = false;    // the summary is drawn in red
    bool m_editingAllowed = true;    // no run goes
    bool m_tipsHeld = false;         // until the pointer leaves where it was at the start
    POINT m_pointerAtStart{};
    HACCEL m_accelerators = nullptr;
    // The tips of the texts the session writes, made with the window.
    HWND m_fileNamesPreviewTip = nullptr;
    HWND m_printNamePreviewTip = nullptr;
    HWND m_fieldUseTip = nullptr;
    HICON m_icon = nullptr;
    HIMAGELIST m_ticks = nullptr;
    tamsel::ListSession m_session;  // last: it stops its threads before the window's state goes
};
