#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "list/list_session.h"
#include "ui/qt/list_settings_store.h"
#include "ui/qt/list_table_model.h"

class FewLinesText;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// "Tamsel — liste": a class list in, its certificates out. A view over a
// list session (list/list_session.h): the rows in a table, the choices in
// fields, the run's progress in a bar.
class ListWindow : public QWidget, public tamsel::ListWindowView {
public:
    explicit ListWindow(tamsel::ListSessionServices services = tamsel::SystemSessionServices());
    ~ListWindow() override;
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    // Replaces the rows with those of the list file. A file that cannot be
    // read gets a French message and the rows stay as they were.
    bool OpenList(const QString& fileName) { return m_session.OpenList(fileName.toStdString()); }

    tamsel::ListSession& session() { return m_session; }
    const tamsel::ListSession& session() const { return m_session; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildTable();
    void SizeColumns();
    void BindKeys();
    void PasteCells();
    void ShowRow(std::optional<std::size_t> row);
    void AddRow();
    std::vector<std::size_t> SelectedRows() const;
    // The print file's name is chosen only when one is made.
    void EnablePrintName();

    // tamsel::ListWindowView
    tamsel::ListSettings Choices() const override;
    void ShowChoices(const tamsel::ListSettings& choices) override;
    void ShowChosen(tamsel::ChosenField field, const std::string& text) override;
    void ShowDefaults(const std::string& formName, const std::string& outputFolder) override;
    // The model tells the table.
    void BeginRowsReset() override { m_model->BeginReset(); }
    // The columns are fitted again to the rows come or gone.
    void EndRowsReset() override;
    void BeginRowsAppend(std::size_t first, std::size_t count) override { m_model->BeginAppend(first, count); }
    void EndRowsAppend() override {
        m_model->EndAppend();
        SizeColumns();
    }
    void RowsChanged(std::size_t first, std::size_t last) override { m_model->Changed(first, last); }
    void CommitEdit() override;
    void ShowControls(const tamsel::ControlsState& state) override;
    void ShowProgress(std::size_t done, std::size_t total, const std::string& text) override;
    void ShowSummary(const std::string& text, bool failed) override;
    void ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) override;
    void ShowFieldUse(const std::string& text) override;
    void ShowRecentLists(const std::vector<std::string>& lists) override;
    void ShowReport(const std::string& text) override;
    bool Asks(const std::string& question) override;
    std::optional<std::string> ChooseFile(tamsel::FileKind kind, const std::string& folder) override;
    std::optional<std::string> ChooseFolder(const std::string& folder) override;
    std::optional<std::size_t> ChooseSheet(const std::vector<std::string>& sheets) override;
    bool ShowPreview(const std::string& file, const std::string& title) override;
    void OpenDesignWindow(const std::string& design, const std::string& formFiller) override;
    void Wake() override;

    QtSettingsStore m_store;
    tamsel::ListSession m_session;
    ListTableModel* m_model;
    QTableView* m_table;
    QLineEdit* m_form;
    FewLinesText* m_fieldUse;
    QLineEdit* m_outputFolder;
    QLineEdit* m_dateText;
    QLineEdit* m_fileNames;
    FewLinesText* m_fileNamesPreview;
    QLabel* m_printNameLabel;
    QLineEdit* m_printName;
    FewLinesText* m_printFilesPreview;
    QCheckBox* m_merged;
    QCheckBox* m_editable;
    QLineEdit* m_numberPattern;
    QCheckBox* m_codes;
    std::vector<QWidget*> m_editing;  // disabled while a run goes
    bool m_editingAllowed = true;
    QPushButton* m_recentLists;
    QPushButton* m_undo;
    QPushButton* m_redo;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QLabel* m_summary;
    QPushButton* m_openFolder;
    QPushButton* m_openPrintFile;
    QPushButton* m_print;
    QPushButton* m_example;
    QPushButton* m_openRegister;
    QPushButton* m_verify;
    QPointer<QDialog> m_previewDialog;
    QPointer<QWidget> m_designWindow;
};
