#pragma once

// What a list window does, whatever toolkit draws it: the rows and the file
// names they will get, the choices and where they are kept, the run and the
// preview on threads of their own, the form's check, the summary. A window
// is a ListWindowView over a ListSession: it hands the session what the user does
// and draws what the session tells it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "list/background_run.h"
#include "list/certificate_fields.h"
#include "list/list_settings.h"
#include "list/list_table.h"
#include "list/session_texts.h"
#include "list/planned_names.h"
#include "list/printing.h"

namespace tamsel {

// The fields a chooser fills.
enum class ChosenField { FormName, OutputFolder };

// Which controls can be used: all but "Annuler" when idle, only "Annuler"
// while a run or a preview goes (and not once it is being stopped).
struct ControlsState {
    bool editing = true;  // the rows, the choices, "Générer", "Aperçu"
    bool cancel = false;
    bool openFolder = false;     // of the last run, when it made certificates
    bool openPrintFile = false;  // of the last run, when it made one; « Imprimer » too
    bool undo = false;           // an edit of the rows to undo, or to do again
    bool redo = false;
    bool example = false;  // no rows yet, and the example list is there to open
};

// A column of the rows as the window shows it.
struct ShownColumn {
    RowColumn kind;
    std::string title;
    bool editable;  // the names and the list's own columns
};

// The widths both windows give the columns `columns` in `room` (pixels),
// from the widths their titles and first rows need (`needed`): each what it
// needs while all fit, the names and the file name sharing what is left.
// Short of room, those three give up first what they need beyond `least`,
// then the others do, so that the status stays in view.
std::vector<int> FitColumnWidths(const std::vector<ShownColumn>& columns, std::vector<int> needed, int room, int least);
// How many rows a window measures for that: enough to be read, few enough to
// be quick on a list of thousands.
inline constexpr std::size_t kMeasuredRows = 200;

// What the session asks of its window. Called on the window's thread, but
// for Wake.
class ListWindowView {
public:
    virtual ~ListWindowView() = default;

    // The choices as the controls hold them now; the choices to show.
    virtual ListSettings Choices() const = 0;
    virtual void ShowChoices(const ListSettings& choices) = 0;
    virtual void ShowChosen(ChosenField field, const std::string& text) = 0;
    // The defaults for the list, shown greyed while their fields are empty.
    virtual void ShowDefaults(const std::string& formName, const std::string& outputFolder) = 0;

    // Before and after the rows are replaced or some removed.
    virtual void BeginRowsReset() {}
    // Within a reset of the rows: the columns are others now.
    virtual void ColumnsReset() {}
    virtual void EndRowsReset() = 0;
    // Before and after `count` rows are added at the end, from `first`.
    virtual void BeginRowsAppend(std::size_t /*first*/, std::size_t /*count*/) {}
    virtual void EndRowsAppend() = 0;
    // The rows `first` to `last` show something else.
    virtual void RowsChanged(std::size_t first, std::size_t last) = 0;
    // A name being typed in a cell is handed to the session, as typed.
    virtual void CommitEdit() {}

    virtual void ShowControls(const ControlsState& state) = 0;
    // `done` of `total`, and the progress line; all three empty when idle.
    virtual void ShowProgress(std::size_t done, std::size_t total, const std::string& text) = 0;
    // What the last run made, or which sheet was read; a failure stands out.
    virtual void ShowSummary(const std::string& text, bool failed) = 0;
    // What the two patterns of names give: the first certificates' names and
    // the print files ("3B.pdf, 4A.pdf"), or why a pattern cannot be used.
    // `printFiles` is empty when no print file is made.
    virtual void ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) = 0;
    // Which column fills which field of the form, once the form was read,
    // and what is left out; or why it cannot be read. Empty until then.
    virtual void ShowFieldUse(const std::string& text) = 0;

    // Modal: a report with one OK button; a question, true for "Oui".
    virtual void ShowReport(const std::string& text) = 0;
    virtual bool Asks(const std::string& question) = 0;
    // The file or folder the user chose, starting in `folder`.
    virtual std::optional<std::string> ChooseFile(FileKind kind, const std::string& folder) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& folder) = 0;
    // The sheet of a workbook of several to read as the list, by its place
    // in `sheets`; none to open nothing. A window without a chooser reads
    // the first, as the command line does.
    virtual std::optional<std::size_t> ChooseSheet(const std::vector<std::string>& /*sheets*/) { return 0; }
    // Draws the certificate `file` in a window titled `title`; false when it
    // cannot, and the desktop's viewer opens it.
    virtual bool ShowPreview(const std::string& /*file*/, const std::string& /*title*/) { return false; }
    // Opens the placement window over the design `design`, whose form the
    // form filler `formFiller` makes; once it saved a form, the window
    // hands it to UseForm.
    virtual void OpenDesignWindow(const std::string& /*design*/, const std::string& /*formFiller*/) {}

    // The lists opened last, the last first, to open again from a menu.
    virtual void ShowRecentLists(const std::vector<std::string>& /*lists*/) {}

    // From the thread of the run or of the form's check: TakeNews is to be
    // called on the window's thread soon. It must not block.
    virtual void Wake() = 0;
};

// What the session uses of the system; the tests give fakes.
struct ListSessionServices {
    ToolRunner runTool;
    ProgramFinder findProgram;
    std::function<void(const std::string&)> openDocument;  // with the desktop's default program
    Printer print;                                         // to the default printer
    std::optional<std::string> exampleList;                // offered while there are no rows
    unsigned jobs = 1;
};

// The form filler and the search for programs of the command line, as many
// fills at once, the desktop's viewer, the default printer and the example
// list shipped with the programs.
ListSessionServices SystemSessionServices();

class ListSession {
public:
    ListSession(ListWindowView& view, SettingsStore& store, ListSessionServices services);
    // Stops the run and the form's check and waits for them; removes the
    // preview's folder.
    ~ListSession();
    ListSession(const ListSession&) = delete;
    ListSession& operator=(const ListSession&) = delete;

    // Shows the saved choices, their defaults, the recent lists that still
    // exist and the controls: once the window can show them.
    void Begin();
    // Opens the list opened last, when it still exists; at the start of a
    // window given no list.
    bool ReopenLastList();

    const std::vector<TableRow>& rows() const { return rows_; }
    // A run or a preview goes: nothing can be edited.
    bool running() const { return run_ != nullptr; }
    // The columns shown, from the left.
    const std::vector<ShownColumn>& columns() const { return columns_; }
    // The index of the first column of kind `kind`.
    std::size_t ColumnOf(RowColumn kind) const;
    std::string CellText(std::size_t row, std::size_t column) const;
    // The whole of what went wrong with a row; empty when nothing did.
    std::string ProblemReport(std::size_t row) const;

    // Rows. Each does nothing while running.
    // Replaces the rows with those of the list file; one that cannot be read
    // is said so, and the rows stay as they were.
    bool OpenList(const std::string& fileName);
    // True when a list was chosen and opened.
    bool ChooseList();
    // Opens the recent list `index`; one that is gone leaves the recent lists.
    bool OpenRecentList(std::size_t index);
    const std::vector<std::string>& recentLists() const { return recentLists_; }
    // Adds the rows of cells copied from a spreadsheet; the first of them.
    std::optional<std::size_t> Paste(const std::string& cells);
    // Adds a row without names; its index.
    std::optional<std::size_t> AddRow();
    void RemoveRows(std::vector<std::size_t> indices);
    // Unticks the rows, or ticks them all when none was ticked.
    void ToggleTicks(const std::vector<std::size_t>& indices);
    void SetTicked(const std::vector<std::size_t>& indices, bool ticked);
    // Gives an editable cell the text typed.
    void EditCell(std::size_t row, std::size_t column, const std::string& text);
    // Undoes the last edit of the rows (a removal, a cell typed, rows pasted
    // or added), or does again the last one undone; another list opened
    // forgets them. The row the window shows then, the first the edit put
    // back or in (the first left, when it took rows out); none when there
    // was nothing to undo or redo.
    std::optional<std::size_t> Undo();
    std::optional<std::size_t> Redo();

    // Choices.
    // After the form, the output folder, a pattern of names or the print
    // file's tick changed: the file names and their preview again, and the
    // form's fields read again when it is another form.
    void ChoicesEdited();
    // The form chosen is checked at once, off the window's thread.
    void ChooseForm();
    void ChooseOutputFolder();
    // « Créer d’après un dessin… »: the design chosen, its placement window
    // opened.
    void CreateFromDesign();
    // « Signer le formulaire… »: the placement window opened on the form the
    // run would use, the built-in one included, to add pictures to it.
    void SignForm();
    // The first row as a run would fill it, with the list's columns and the
    // date text chosen, for a placement window's sample; none without rows.
    std::optional<ListSample> FirstRowSample() const;
    // The form a placement window saved becomes the one chosen, and is
    // checked as a chosen one is.
    void UseForm(const std::string& formName);
    const ListSessionServices& services() const { return services_; }

    // Runs.
    void Generate();
    // The first row's certificate, made in a temporary folder, shown.
    void Preview();
    void Cancel();
    void OpenFolder() const;
    // The print file of the last run; their folder when it made several.
    void OpenPrintFile() const;
    // Sends the print files of the last run to the default printer and says
    // what became of them.
    void Print() const;
    // The user's guide, in the desktop's viewer.
    void OpenGuide() const;
    // Opens the example list shipped with the programs.
    void OpenExample();
    // « Ouvrir le registre »: the output folder's register, with the
    // desktop's program for it (a spreadsheet); said when there is none.
    void OpenRegister();
    // « Vérifier un diplôme… »: the file chosen checked against the register
    // beside it, as tamsel-liste --verifier does; the verdict in a report.
    void VerifyCertificate();
    // Takes the news of the run and of the form's check.
    void TakeNews();

    // The end. Escape closes an idle window (true), and asks before
    // stopping a run; closing asks before stopping a run (true: close).
    bool Escape();
    bool MayClose();
    // The window closes: the run stops, the choices are kept.
    void Close();

private:
    enum class RunKind { Certificates, Preview };

    // An edit of the rows, as the rows it took out and those it put in, by
    // their places in the table before and after it, and the list's columns
    // around it.
    struct RowsEdit {
        std::vector<std::pair<std::size_t, TableRow>> removed;   // ascending
        std::vector<std::pair<std::size_t, TableRow>> inserted;  // ascending
        std::vector<std::string> titlesBefore;
        std::vector<std::string> titlesAfter;
    };
    void Record(RowsEdit edit);
    // Takes out `removed` and puts in `inserted` under the columns `titles`;
    // the row to show.
    std::size_t Replay(const std::vector<std::pair<std::size_t, TableRow>>& removed,
                       const std::vector<std::pair<std::size_t, TableRow>>& inserted,
                       const std::vector<std::string>& titles);

    ListSettings Choices() const;
    ControlsState Controls() const;
    void ShowDefaults();
    void RefreshFileNames();
    void ShowNamesPreview();
    void ShowFieldUse();
    // Says in the rows `first` to `last` (all of them by default) whether the
    // form read last prints them; true when one of them changed.
    bool MarkUnprintable(std::size_t first = 0, std::size_t last = SIZE_MAX);
    void ShowRenamed(std::size_t first, std::size_t last, const RenamedRows& renamed);
    // Adds `rows`, which may bring the list's columns `titles` along.
    std::optional<std::size_t> Append(std::vector<TableRow> rows, const std::vector<std::string>& titles = {});
    // The same, for rows there are; the first of them.
    std::size_t AppendRows(std::vector<TableRow> rows, const std::vector<std::string>& titles);
    std::vector<std::string> ListColumnTitles() const;
    // Reads the fields of the form the run would use, when it is another
    // than the one read; a problem is said in the field-use line only.
    void ReadFormIfChanged();
    // Checks `formName` and reads its fields; a problem is said in a report
    // too when `report`.
    void CheckForm(const std::string& formName, bool report);
    void FormChecked();
    void Start(PreparedRun prepared, RunKind kind);
    void Finish();
    // The number and code columns, once the rows have some, or no longer.
    void ShowMarkColumns();
    void StoppedShort(const PreparedRun& prepared, const std::string& reason);
    void FinishPreview(const ListResult& result, const PreparedRun& prepared);
    void RemovePreviewFolder();

    ListWindowView& view_;
    SettingsStore& store_;
    ListSessionServices services_;
    std::vector<TableRow> rows_;
    std::vector<ShownColumn> columns_;
    PlannedNames fileNames_;  // each row's
    std::string patternKey_;  // the pattern and the columns it was read for
    std::string listFile_;    // empty when the rows were pasted or typed
    std::unique_ptr<BackgroundRun> run_;
    RunKind runKind_ = RunKind::Certificates;
    std::unique_ptr<BackgroundTask<FormFields>> formCheck_;  // of formRead_
    bool reportFormProblem_ = false;                         // of the check going
    std::string formRead_;                                   // the form checked last, or being checked
    std::optional<std::vector<std::string>> formFields_;     // its text fields, once read
    std::shared_ptr<const FormFonts> formFonts_;             // its fonts, once read
    std::string previewFolder_;
    std::string doneFolder_;                // of the last run, when it made certificates
    std::string printFile_;                 // of the last run, when it made one; their folder when several
    std::vector<std::string> recentLists_;  // the last opened first
    std::vector<RowsEdit> undone_;          // to undo, the last at the end
    std::vector<RowsEdit> redone_;          // undone, to do again, the last undone at the end
    std::vector<std::string> printFiles_;   // of the last run, each
};

}  // namespace tamsel
