#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "list/background_run.h"
#include "list/list_settings.h"

class ListTableModel;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// What the list window uses of the system, given by the tests as fakes.
struct ListWindowServices {
    tamsel::ToolRunner runTool;
    tamsel::ProgramFinder findProgram;
    std::function<void(const std::string&)> openDocument;  // in the desktop's default program
    unsigned jobs = 1;
};

// The form filler, the search for programs and the viewer of the system; as
// many fills at once as the command line makes.
ListWindowServices SystemServices();

// "Tamsel — liste": a class list in, its certificates out. The rows come
// from a list file, pasted cells or typing; the engine makes them on a thread
// of its own while the window shows each row's progress.
class ListWindow : public QWidget {
public:
    explicit ListWindow(ListWindowServices services = SystemServices());
    ~ListWindow() override;

    // Replaces the rows with those of the list file. A file that cannot be
    // read gets a French message and the rows stay as they were.
    bool OpenList(const QString& fileName);

    // A run or a preview is going.
    bool running() const { return m_run != nullptr; }
    const std::vector<tamsel::TableRow>& rows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class RunKind { Certificates, Preview };

    void BuildControls();
    void BuildTable();
    void BindKeys();
    void ChooseList();
    void ChooseForm();
    // Reads the fields of the form just chosen, off the window's thread, and
    // says when it will not do.
    void CheckChosenForm();
    void FormChecked();
    // Plans the file names again, around what the output folder holds now.
    void RefreshFileNames();
    void ChooseOutputFolder();
    void PasteCells();
    void AddRow();
    std::vector<int> SelectedRows() const;
    void RemoveSelectedRows();
    void ToggleSelectedTicks();
    void CommitTypedCell();
    void Generate();
    void Preview();
    void Start(tamsel::PreparedRun prepared, RunKind kind);
    void TakeNews();
    void Finish();
    void ShowPreview(const tamsel::ListResult& result, const tamsel::PreparedRun& prepared);
    // Asks before stopping a run; true when the user agreed.
    bool AgreesToCancel();
    void CancelRun();
    void SetRunning(bool running);
    void ShowDefaults();

    tamsel::ListSettings Settings() const;
    void LoadSettings();
    void SaveSettings() const;

    ListWindowServices m_services;
    std::string m_listFile;  // empty when the rows were pasted or typed

    ListTableModel* m_model;
    QTableView* m_table;
    QLineEdit* m_form;
    QLineEdit* m_outputFolder;
    QLineEdit* m_dateText;
    QCheckBox* m_merged;
    QCheckBox* m_editable;
    std::vector<QWidget*> m_editing;  // disabled while a run goes
    QPushButton* m_generate;
    QPushButton* m_preview;
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QLabel* m_summary;
    QPushButton* m_openFolder;
    QPushButton* m_openPrintFile;

    std::unique_ptr<tamsel::BackgroundRun> m_run;
    std::unique_ptr<tamsel::BackgroundFormCheck> m_formCheck;
    RunKind m_runKind = RunKind::Certificates;
    std::string m_doneFolder;  // of the last run
    std::string m_printFile;   // of the last run, when it was made
    std::unique_ptr<QTemporaryDir> m_previewFolder;
    QPointer<QDialog> m_previewDialog;
};
