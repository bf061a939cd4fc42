/*
 * Runs the session behind a window that lists people and makes a certificate for each: it holds
 * the table, its undo steps, the form being read and the run in progress. Calls from the window
 * change the rows, replan their file names, then tell the view what to redraw; most of them do
 * nothing while a run goes on. Form checks and runs work on background threads that only wake the
 * view, and TakeNews then collects their results. The shown columns, the rows and the planned file
 * names must stay in step, so they change together between the view's begin and end calls. A
 * finished run marks its rows and leaves its folder and print files for the open and print
 * commands.
 */
#include "list/list_session.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "base/french_text.h"
#include "filler/form_filler_runner.h"
#include "filler/print_check.h"
#include "generation/form_filler.h"
#include "list/certificate_check.h"
#include "list/certificate_fields.h"
#include "list/list_checks.h"
#include "list/list_options.h"
#include "list/progress_report.h"
#include "list/shipped_files.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace tamsel {
namespace {

// Only spaces and tabs at the ends go, and inner ones stay: "  a b " gives "a b". Text of blanks
// alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The line and the names, the list's own columns `titles`, the file name,
// the number and the code when one of `rows` has one, and the status.
std::vector<ShownColumn> ShownColumnsOf(const std::vector<std::string>& titles,
                                        const std::vector<TableRow>& rows = {}) {
    // The last value of each entry says whether EditCell accepts text for that column. Line, file
    // name, number, code and status are worked out by the program, so they are read-only.
    std::vector<ShownColumn> columns = {{RowColumn::Line, kLineTitle, false},
                                        {RowColumn::FamilyName, kFamilyColumn, true},
                                        {RowColumn::FirstName, kFirstColumn, true}};
    for (const std::string& title : titles) columns.push_back({RowColumn::ListColumn, title, true});
    columns.push_back({RowColumn::FileName, kFileNameTitle, false});
    // Takes a pointer to a text member of TableRow, so one test serves both the numbers and the
    // codes. Without rows both columns stay hidden.
    const auto any = [&rows](std::string TableRow::*mark) {
        return std::any_of(rows.begin(), rows.end(), [mark](const TableRow& row) { return !(row.*mark).empty(); });
    };
    if (any(&TableRow::number)) columns.push_back({RowColumn::Number, kNumberTitle, false});
    if (any(&TableRow::code)) columns.push_back({RowColumn::Code, kCodeTitle, false});
    columns.push_back({RowColumn::Status, kStatusTitle, false});
    return columns;
}

// Compares kinds and order, not titles. That is enough for ShowMarkColumns, which builds its new
// columns from the titles already shown.
bool SameKinds(const std::vector<ShownColumn>& some, const std::vector<ShownColumn>& others) {
    return std::equal(some.begin(), some.end(), others.begin(), others.end(),
                      [](const ShownColumn& a, const ShownColumn& b) { return a.kind == b.kind; });
}

// "A, B, C…": the first names of a preview, and an ellipsis when there are more.
std::string NamesText(const std::vector<std::string>& names, bool more) {
    // The separator goes before each name but the first, so no trailing comma has to be cut off.
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return more ? text + "…" : text;
}

// `fileName` from the working folder, so that it is found again from
// another one.
std::string AbsoluteName(const std::string& fileName) {
    // A leading separator, or a letter, a colon and a separator, counts as absolute. The size test
    // comes first so that the third character exists when it is read.
    const bool absolute = (!fileName.empty() && platform::IsFolderSeparator(fileName.front())) ||
                          (fileName.size() > 2 && fileName[1] == ':' && platform::IsFolderSeparator(fileName[2]));
    return absolute ? fileName : JoinPath(platform::WorkingFolder(), fileName);
}

// How many names a preview shows.
constexpr std::size_t kPreviewNames = 3;

// How many edits of the rows can be undone: enough for a slip, each holding
// only the rows it changed.
constexpr std::size_t kUndoneEdits = 100;

// The folder that holds the print files `printFiles` of a run into
// `outputFolder`: theirs when they share one, else the output folder.
std::string FolderOfPrintFiles(const std::vector<PrintFile>& printFiles, const std::string& outputFolder) {
    // The list must not be empty, since its first folder is what the others are compared with.
    // Finish calls this only when there are several print files.
    const std::string first = FolderOf(printFiles.front().name);
    const bool shared = std::all_of(printFiles.begin(), printFiles.end(),
                                    [&first](const PrintFile& print) { return FolderOf(print.name) == first; });
    return shared ? first : outputFolder;
}

// Why there is no form to sign.
std::string MissingFormToSignText(const std::string& form) {
    return "Le formulaire " + Quoted(form) +
           " n’existe pas : choisissez-en un (Parcourir…) ou créez-le d’après un dessin, puis signez-le.";
}

}  // namespace

namespace {

// These columns hold texts of varying length: FitColumnWidths widens them first when there is room
// and narrows them first when there is not.
bool TakesTheSpare(RowColumn kind) {
    return kind == RowColumn::FamilyName || kind == RowColumn::FirstName || kind == RowColumn::FileName;
}

// Takes `over` pixels from `widths` at the columns of `indices`, each in
// proportion to what it has beyond `least`; what could not be taken.
int GiveUp(std::vector<int>& widths, const std::vector<std::size_t>& indices, int over, int least) {
    // Columns already at or under `least` count for nothing here and lose nothing below. The sum
    // and the products are 64-bit because a width times `taken` may not fit an int.
    long long spare = 0;
    for (const std::size_t i : indices) spare += std::max(0, widths[i] - least);
    if (spare == 0) return over;
    const long long taken = std::min<long long>(over, spare);
    long long left = taken;
    for (const std::size_t i : indices) {
        // The share is rounded up, and `left` stops the sum from passing `taken`. With widths 100
        // and 60, least 40 and over 50, the spare is 80: the first gives 38, the second is due 13
        // but gives the 12 left, which makes 62 and 48. No column drops below `least`, as a share
        // cannot exceed what the column has beyond it.
        const long long share = std::min<long long>(left, (taken * std::max(0, widths[i] - least) + spare - 1) / spare);
        widths[i] -= static_cast<int>(share);
        left -= share;
    }
    return over - static_cast<int>(taken);
}

}  // namespace

// Spreads spare room over the name columns, or takes the excess from them before touching the
// others. The result can still be wider than `room` when every column has come down to `least`,
// and it leaves room unused when no column takes the spare.
std::vector<int> FitColumnWidths(const std::vector<ShownColumn>& columns, std::vector<int> needed, int room,
                                 int least) {
    std::vector<std::size_t> spareTakers, others;
    for (std::size_t i = 0; i < columns.size() && i < needed.size(); ++i) {
        (TakesTheSpare(columns[i].kind) ? spareTakers : others).push_back(i);
    }
    int total = 0;
    for (const int width : needed) total += width;
    if (total <= room) {
        // With 100 pixels to spare and three takers, each gets 33 and the last gets 100 - 66 = 34,
        // so the total meets `room` exactly.
        const int spare = room - total;
        for (std::size_t k = 0; k < spareTakers.size(); ++k) {
            // The last of them takes what the division leaves.
            const int share = static_cast<int>(spare / static_cast<int>(spareTakers.size()));
            needed[spareTakers[k]] += k + 1 == spareTakers.size() ? spare - share * static_cast<int>(k) : share;
        }
        return needed;
    }
    // What the name columns could not give is asked of the others. When they gave it all, `over`
    // is 0 and the second call changes nothing.
    const int over = GiveUp(needed, spareTakers, total - room, least);
    GiveUp(needed, others, over, least);
    return needed;
}

// Binds the session to the real programs, viewer, printer and processor count. The session reaches
// them only through this structure, so other services can be passed in their place.
ListSessionServices SystemSessionServices() {
    ListSessionServices services;
    services.runTool = FormFillerRunner();
    services.findProgram = platform::FindProgram;
    services.openDocument = platform::OpenWithDefaultViewer;
    services.print = platform::PrintDocuments;
    services.exampleList = ExampleListFile();
    services.jobs = DefaultJobs(platform::UsableProcessors());
    return services;
}

// With no list titles and no rows, the table starts with five columns: line, the two names, file
// name and status.
ListSession::ListSession(ListWindowView& view, SettingsStore& store, ListSessionServices services)
    : view_(view), store_(store), services_(std::move(services)), columns_(ShownColumnsOf({})) {}

ListSession::~ListSession() {
    // Their threads wake the window through this session: they end first.
    run_.reset();
    formCheck_.reset();
    // Comes after the run has ended, since a preview run writes into this folder.
    RemovePreviewFolder();
}

// The saved choices must be in the view before ShowDefaults, which reads them back to plan the
// file names and to start the first form check.
void ListSession::Begin() {
    view_.ShowChoices(LoadSettings(store_));
    ShowDefaults();
    view_.ShowControls(Controls());
    // A list moved or removed since is dropped quietly.
    recentLists_ = LoadRecentLists(store_);
    const std::size_t kept = recentLists_.size();
    std::erase_if(recentLists_, [](const std::string& list) { return platform::FileIsMissing(list); });
    // The store is written only when an entry was dropped.
    if (recentLists_.size() != kept) SaveRecentLists(store_, recentLists_);
    view_.ShowRecentLists(recentLists_);
}

// Opens the first entry of the recent lists. False when there is none or when OpenList refuses it.
bool ListSession::ReopenLastList() { return !recentLists_.empty() && OpenList(recentLists_.front()); }

bool ListSession::OpenRecentList(std::size_t index) {
    if (running() || index >= recentLists_.size()) return false;
    // A copy, because OpenList replaces recentLists_ and a reference into it would dangle.
    const std::string list = recentLists_[index];
    if (OpenList(list)) return true;
    // Only a list whose file is gone leaves the menu. One that could not be read, or whose sheet
    // choice was cancelled, stays to be tried again.
    if (platform::FileIsMissing(list)) {
        std::erase(recentLists_, list);
        SaveRecentLists(store_, recentLists_);
        view_.ShowRecentLists(recentLists_);
    }
    return false;
}

// Gives columns_.size() when the kind is not shown, for instance the number column before any row
// has a number. CellText answers such an index with an empty text.
std::size_t ListSession::ColumnOf(RowColumn kind) const {
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [kind](const ShownColumn& column) { return column.kind == kind; });
    return static_cast<std::size_t>(found - columns_.begin());
}

std::string ListSession::CellText(std::size_t row, std::size_t column) const {
    // A row or column out of range gives an empty cell, so the view may ask with an index that has
    // just gone.
    if (row >= rows_.size() || column >= columns_.size()) return {};
    const TableRow& shown = rows_[row];
    switch (columns_[column].kind) {
        case RowColumn::Line: return shown.line == 0 ? std::string() : std::to_string(shown.line);
        case RowColumn::FamilyName:
        case RowColumn::FirstName:
        case RowColumn::ListColumn: return CellIn(shown.cells, columns_[column].title);
        // Read by row index, so fileNames_ must have as many entries as rows_ whenever the view
        // can ask for cells.
        case RowColumn::FileName: return fileNames_[row];
        case RowColumn::Number: return shown.number;
        case RowColumn::Code: return shown.code;
        case RowColumn::Status: return StatusText(shown);
    }
    return {};
}

// The titles are kept nowhere else but in columns_. Code that replaces columns_ must therefore
// take or compare the old titles first.
std::vector<std::string> ListSession::ListColumnTitles() const {
    std::vector<std::string> titles;
    for (const ShownColumn& column : columns_) {
        if (column.kind == RowColumn::ListColumn) titles.push_back(column.title);
    }
    return titles;
}

// `row` must be a row of the table, as it is not checked here. The qualified name reaches the free
// function, which this member hides.
std::string ListSession::ProblemReport(std::size_t row) const { return tamsel::ProblemReport(rows_[row], row); }

// --- Rows ---

bool ListSession::OpenList(const std::string& fileName) {
    if (running()) return false;
    // A name still being typed goes to the row it belongs to before the rows are replaced.
    view_.CommitEdit();
    std::string sheet;  // the first, unless the workbook has several to choose from
    if (const std::vector<std::string> sheets = WorkbookSheets(fileName); sheets.size() > 1) {
        const std::optional<std::size_t> chosen = view_.ChooseSheet(sheets);
        // Cancelling the choice of a sheet leaves the table as it was, without a report.
        if (!chosen || *chosen >= sheets.size()) return false;
        sheet = sheets[*chosen];  // names are unique in a workbook, and a name may be a number
    }
    // The whole file is read before anything is replaced, so a refused list leaves the present one
    // untouched.
    ListReading read = ReadListFile(fileName, sheet);
    if (!read.ok()) {
        view_.ShowReport(AsSentence(read.reason()));
        return false;
    }
    // From here to EndRowsReset the rows, columns and file names are all replaced, so the view
    // finds them in agreement when it asks for cells again.
    view_.BeginRowsReset();
    rows_ = TableRowsOf(read.value());
    columns_ = ShownColumnsOf(read.value().columns);
    view_.ColumnsReset();
    fileNames_.Reset(rows_);
    listFile_ = fileName;
    // The undo steps hold row indexes and titles of the list just replaced, and replaying them on
    // the new one would hit the wrong rows.
    undone_.clear();
    redone_.clear();
    MarkUnprintable();
    view_.EndRowsReset();
    view_.ShowControls(Controls());
    // Needs the new listFile_, from which the default form and output folder are derived, and so
    // follows its assignment.
    ShowDefaults();
    // Needed even when the form stays the same: ShowDefaults then starts no check, but the new
    // list's columns may fill other fields.
    ShowFieldUse();
    if (!read->sheet.empty()) view_.ShowSummary(SheetReadText(read.value()), false);
    // Kept at once, for a program that does not end well.
    recentLists_ = WithRecentList(recentLists_, AbsoluteName(fileName));
    SaveRecentLists(store_, recentLists_);
    view_.ShowRecentLists(recentLists_);
    view_.ShowControls(Controls());  // the example is no longer offered
    return true;
}

bool ListSession::ChooseList() {
    if (running()) return false;
    const auto file = view_.ChooseFile(FileKind::List, FolderOf(listFile_));
    return file && OpenList(*file);
}

// Gives the index of the first pasted row, so that the caller can show it, or nothing when the
// cells were refused or a run goes on.
std::optional<std::size_t> ListSession::Paste(const std::string& cells) {
    if (running()) return std::nullopt;
    ListReading read = ReadPastedCells(cells);
    if (!read.ok()) {
        view_.ShowReport(PasteRefusal(read.reason()));
        return std::nullopt;
    }
    std::vector<TableRow> pasted = TableRowsOf(read.value());
    // Their lines were the clipboard's, not the list file's.
    for (TableRow& row : pasted) row.line = 0;
    return Append(std::move(pasted), read.value().columns);
}

std::optional<std::size_t> ListSession::AddRow() {
    if (running()) return std::nullopt;
    return Append({TableRow{}});
}

std::optional<std::size_t> ListSession::Append(std::vector<TableRow> rows, const std::vector<std::string>& titles) {
    if (rows.empty()) return std::nullopt;
    const std::size_t first = AppendRows(std::move(rows), titles);
    // Record has already refreshed the controls, but before the rows were inserted, when the table
    // still counted as empty.
    if (first == 0) view_.ShowControls(Controls());  // the example is no longer offered
    return first;
}

std::size_t ListSession::AppendRows(std::vector<TableRow> rows, const std::vector<std::string>& titles) {
    const std::size_t first = rows_.size();
    std::vector<std::string> shownTitles = ListColumnTitles();
    const std::size_t shownBefore = shownTitles.size();
    // The members are, in order, the rows removed, the rows inserted, the titles before and the
    // titles after. An append removes nothing.
    RowsEdit edit{{}, {}, shownTitles, {}};
    for (const std::string& title : titles) {
        // Searching the growing list also keeps a title that `titles` repeats from making two
        // columns.
        if (std::find(shownTitles.begin(), shownTitles.end(), title) == shownTitles.end()) shownTitles.push_back(title);
    }
    edit.titlesAfter = shownTitles;
    // Each row is copied with the index it will have: two rows added to a table of five are
    // recorded at 5 and 6. This must come before the rows are moved into rows_ below.
    for (std::size_t i = 0; i < rows.size(); ++i) edit.inserted.emplace_back(first + i, rows[i]);
    Record(std::move(edit));
    // Columns the rows bring along are shown too: the table is laid out again.
    const bool newColumns = shownTitles.size() != shownBefore;
    if (newColumns) {
        view_.BeginRowsReset();
        columns_ = ShownColumnsOf(shownTitles, rows_);
        view_.ColumnsReset();
    } else {
        view_.BeginRowsAppend(first, rows.size());
    }
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // New columns may fill fields the rows before did not.
    MarkUnprintable(newColumns ? 0 : first);
    if (newColumns) {
        // Every row has a name when the window asks; the patterns, which
        // may name the columns come along, name them again below.
        fileNames_.Reset(rows_);
        view_.EndRowsReset();
        RefreshFileNames();
        ShowFieldUse();
        return first;
    }
    // Without new columns the pattern still holds, so the names are extended instead of planned
    // from scratch. The answer is the range of rows whose names changed, if any.
    const RenamedRows renamed = fileNames_.RowsAppended(rows_);
    view_.EndRowsAppend();
    // A row more can give the others' file names a number.
    if (renamed) view_.RowsChanged(renamed->first, renamed->second);
    ShowNamesPreview();
    return first;
}

// Accepts indexes in any order, with repeats or out of range. Of five rows, {4, 1, 4, 9} becomes
// {4, 1}: unknown ones are dropped, the rest sorted from the highest down and made unique.
void ListSession::RemoveRows(std::vector<std::size_t> indices) {
    if (running()) return;
    std::erase_if(indices, [this](std::size_t index) { return index >= rows_.size(); });
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices.empty()) return;
    RowsEdit edit{{}, {}, ListColumnTitles(), ListColumnTitles()};
    // Walks the descending indexes backwards, because Replay needs its rows in ascending order.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        edit.removed.emplace_back(*index, rows_[*index]);
    Record(std::move(edit));
    view_.BeginRowsReset();
    // Going from the highest index down, each removal leaves the indexes still to come unchanged.
    for (const std::size_t index : indices) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    fileNames_.RowsRemoved(rows_, std::move(indices));
    view_.EndRowsReset();
    ShowNamesPreview();
}

// One ticked row among them unticks them all; only when none is ticked do they all become ticked.
// A mixed selection thus needs two calls to be fully ticked.
void ListSession::ToggleTicks(const std::vector<std::size_t>& indices) {
    const bool anyTicked = std::any_of(indices.begin(), indices.end(),
                                       [this](std::size_t i) { return i < rows_.size() && rows_[i].ticked; });
    SetTicked(indices, !anyTicked);
}

void ListSession::SetTicked(const std::vector<std::size_t>& indices, bool ticked) {
    // One index out of range refuses the whole change. The empty test must come before
    // max_element, whose result could not be read on an empty list.
    if (running() || indices.empty() || *std::max_element(indices.begin(), indices.end()) >= rows_.size()) return;
    for (const std::size_t index : indices) rows_[index].ticked = ticked;
    // The view is told one range from the lowest to the highest index, which may include rows that
    // did not change. Ticks are not recorded as an edit to undo.
    const auto [first, last] = std::minmax_element(indices.begin(), indices.end());
    ShowRenamed(*first, *last, fileNames_.RowsChanged(rows_, indices));
}

void ListSession::EditCell(std::size_t row, std::size_t column, const std::string& text) {
    if (running() || row >= rows_.size() || column >= columns_.size() || !columns_[column].editable) return;
    // Recording such a visit would also wipe the redo steps.
    if (CellIn(rows_[row].cells, columns_[column].title) == text) return;  // passing through a cell is no edit
    // The whole row is kept as it was and as it becomes, at the same index. Replaying the edit
    // either way takes one out and puts the other in its place.
    RowsEdit edit{{{row, rows_[row]}}, {}, ListColumnTitles(), ListColumnTitles()};
    tamsel::EditCell(rows_[row], columns_[column].title, text);
    edit.inserted.emplace_back(row, rows_[row]);
    Record(std::move(edit));
    MarkUnprintable(row, row);
    ShowRenamed(row, row, fileNames_.RowsChanged(rows_, {row}));
}

// Callers pass the edit before or while they change the rows, with indexes valid in the table
// before for removed rows and after for inserted ones.
void ListSession::Record(RowsEdit edit) {
    undone_.push_back(std::move(edit));
    // The 101st edit pushes out the oldest.
    if (undone_.size() > kUndoneEdits) undone_.erase(undone_.begin());
    // The undone edits were made for the rows as they stood before this one, so their indexes may
    // no longer fit.
    redone_.clear();
    view_.ShowControls(Controls());
}

std::optional<std::size_t> ListSession::Undo() {
    if (running()) return std::nullopt;
    // The name being typed, handed over, is the edit undone.
    view_.CommitEdit();
    if (undone_.empty()) return std::nullopt;
    RowsEdit edit = std::move(undone_.back());
    undone_.pop_back();
    // Undoing is the edit replayed backwards: what it inserted is removed, what it removed comes
    // back, and the earlier titles return. Redo passes the same lists the other way round.
    const std::size_t shown = Replay(edit.inserted, edit.removed, edit.titlesBefore);
    redone_.push_back(std::move(edit));
    view_.ShowControls(Controls());
    return shown;
}

std::optional<std::size_t> ListSession::Redo() {
    if (running() || redone_.empty()) return std::nullopt;
    RowsEdit edit = std::move(redone_.back());
    redone_.pop_back();
    const std::size_t shown = Replay(edit.removed, edit.inserted, edit.titlesAfter);
    undone_.push_back(std::move(edit));
    view_.ShowControls(Controls());
    return shown;
}

// Both lists must be in ascending order of index. Gives the row the window should show afterwards.
std::size_t ListSession::Replay(const std::vector<std::pair<std::size_t, TableRow>>& removed,
                                const std::vector<std::pair<std::size_t, TableRow>>& inserted,
                                const std::vector<std::string>& titles) {
    // Compared before columns_ changes, since the present titles are read from it.
    const bool otherColumns = titles != ListColumnTitles();
    view_.BeginRowsReset();
    // Removed from the last to the first, so that the indexes of the earlier rows still hold.
    for (auto row = removed.rbegin(); row != removed.rend(); ++row) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row->first));
    }
    // Inserted from the first to the last, each at its final position: rows 1 and 4 of five go
    // back into the three left at 1, then at 4.
    for (const auto& [index, row] : inserted) rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), row);
    if (otherColumns) {
        columns_ = ShownColumnsOf(titles, rows_);
        view_.ColumnsReset();
    }
    // Gives every row a name entry again before the view is let back in; RefreshFileNames then
    // plans around the output folder.
    fileNames_.Reset(rows_);
    MarkUnprintable();
    view_.EndRowsReset();
    RefreshFileNames();
    if (otherColumns) ShowFieldUse();
    // The first row put back is shown, else the row that took the place of the first one removed.
    // Undoing the append of rows 5 and 6 to five rows gives min(5, 4) = 4, the last row. An empty
    // table gives 0.
    if (!inserted.empty()) return inserted.front().first;
    const std::size_t first = removed.empty() ? 0 : removed.front().first;
    return rows_.empty() ? 0 : std::min(first, rows_.size() - 1);
}

// The rows `first` to `last` changed, and the change renamed `renamed`.
void ListSession::ShowRenamed(std::size_t first, std::size_t last, const RenamedRows& renamed) {
    if (renamed) {
        // One range covers both: an edit of row 4 that renames rows 1 to 2 redraws rows 1 to 4.
        first = std::min(first, renamed->first);
        last = std::max(last, renamed->second);
    }
    view_.RowsChanged(first, last);
    ShowNamesPreview();
}

// --- Choices ---

// As the controls hold them, a name's surrounding blanks left out.
ListSettings ListSession::Choices() const {
    ListSettings choices = view_.Choices();
    choices.formName = Trimmed(choices.formName);
    choices.outputFolder = Trimmed(choices.outputFolder);
    return choices;
}

// Cheap enough for each keystroke: names are planned anew only for another pattern, and the form
// is read only under another name.
void ListSession::ChoicesEdited() {
    RefreshFileNames();
    ReadFormIfChanged();
}

// The defaults follow from the list's file name, so this runs at the start and after each list
// opened. An empty choice may now resolve to another folder or form, hence the two refreshes.
void ListSession::ShowDefaults() {
    view_.ShowDefaults(DefaultFormName(listFile_), DefaultOutputFolder(listFile_));
    RefreshFileNames();
    ReadFormIfChanged();
}

// Plans the file names again, by the pattern as typed and around what the
// output folder holds now.
void ListSession::RefreshFileNames() {
    const ListSettings choices = Choices();
    const std::vector<std::string> columns = ListColumnTitles();
    // Naming every row by a pattern costs more than a keystroke may take:
    // only another pattern, or other columns, are worth it.
    std::string patternKey = FileNamesPattern(choices);
    // The line break keeps the parts apart, so that columns "A" and "B" do not give the same key
    // as a single column "AB".
    for (const std::string& column : columns) patternKey += '\n' + column;
    if (patternKey != patternKey_) {
        patternKey_ = std::move(patternKey);
        // A pattern that cannot be read leaves the names without one; ShowNamesPreview tells the
        // reason.
        Result<NamePattern> pattern = NamePattern::Read(FileNamesPattern(choices), columns);
        fileNames_.SetPattern(rows_,
                              pattern.ok() ? std::optional<NamePattern>(std::move(pattern.value())) : std::nullopt,
                              [&](const std::vector<std::string>& subfolders) {
                                  return UnavailableNames(choices, listFile_, subfolders);
                              });
    } else {
        // The pattern is the one in use, so only the names already taken are looked up again, in
        // the subfolders it leads to.
        fileNames_.SetUnavailable(rows_, UnavailableNames(choices, listFile_, fileNames_.Subfolders()));
    }
    if (!rows_.empty()) view_.RowsChanged(0, rows_.size() - 1);
    ShowNamesPreview();
}

void ListSession::ShowNamesPreview() {
    const ListSettings choices = Choices();
    const std::vector<std::string> columns = ListColumnTitles();
    std::string fileNames;
    if (const Result<NamePattern> pattern = NamePattern::Read(FileNamesPattern(choices), columns); !pattern.ok()) {
        fileNames = AsSentence(pattern.reason() + ".");
    } else {
        std::vector<std::string> first;
        bool more = false;
        // Stops at the fourth name found: the first three are kept and the fourth only sets
        // `more`. Names a, b, c and d show as "a, b, c…". Rows without a file name are passed
        // over.
        for (std::size_t i = 0; i < rows_.size() && !more; ++i) {
            if (fileNames_[i].empty()) continue;
            more = first.size() == kPreviewNames;
            if (!more) first.push_back(fileNames_[i]);
        }
        fileNames = NamesText(first, more);
    }
    std::string printFiles;
    if (!choices.merged) {
        // None is made.
    } else if (const Result<NamePattern> pattern = NamePattern::Read(PrintFileName(choices, ""), columns);
               !pattern.ok()) {
        printFiles = AsSentence(pattern.reason() + ".");
    } else if (!pattern->NamesColumns()) {
        printFiles = PrintFileName(choices, "");
    } else {
        // One for each value, as the run makes them.
        std::vector<ListRow> made;
        // Only rows that have a file name count, so that the preview lists no print file for rows
        // that would not be made.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (!fileNames_[i].empty()) made.push_back(ToListRow(rows_[i], i));
        }
        std::vector<std::string> names = FillOnce(pattern.value(), made).names;
        // Taken before the names are cut to three, for the total shown: five print files read as
        // three names, an ellipsis and "(5 fichiers)".
        const std::size_t count = names.size();
        names.resize(std::min(count, kPreviewNames));
        printFiles = NamesText(names, count > kPreviewNames);
        if (count > 1) printFiles += " (" + std::to_string(count) + " fichiers)";
    }
    view_.ShowNamesPreview(fileNames, printFiles);
}

void ListSession::ChooseForm() {
    if (running()) return;
    const auto file = view_.ChooseFile(FileKind::Form, FolderOf(ResolvedFormName(Choices(), listFile_)));
    if (file) UseForm(*file);
}

void ListSession::CreateFromDesign() {
    if (running()) return;
    // Looked up before a design is asked for, so that nobody picks a file only to learn that the
    // program is not there.
    const std::optional<std::string> formFiller = services_.findProgram(kFormFiller);
    if (!formFiller) return view_.ShowReport(ProgramNotFoundMessage(kFormFiller));
    const auto design = view_.ChooseFile(FileKind::Design, FolderOf(ResolvedFormName(Choices(), listFile_)));
    if (design) view_.OpenDesignWindow(*design, *formFiller);
}

void ListSession::SignForm() {
    if (running()) return;
    const std::optional<std::string> formFiller = services_.findProgram(kFormFiller);
    if (!formFiller) return view_.ShowReport(ProgramNotFoundMessage(kFormFiller));
    const std::string form = ResolvedFormName(Choices(), listFile_);
    if (platform::FileIsMissing(form)) return view_.ShowReport(MissingFormToSignText(form));
    // The same window as for a design, opened on the form itself, which therefore has to exist.
    view_.OpenDesignWindow(form, *formFiller);
}

std::optional<ListSample> ListSession::FirstRowSample() const {
    if (rows_.empty()) return std::nullopt;
    const ListSettings choices = Choices();
    // Without a date typed, SampleOf gets no date at all and not an empty one.
    std::optional<std::string> dateText;
    if (!choices.dateText.empty()) dateText = choices.dateText;
    return SampleOf(ToListRow(rows_.front(), 0), ListColumnTitles(), dateText);
}

void ListSession::UseForm(const std::string& formName) {
    view_.ShowChosen(ChosenField::FormName, formName);
    // Checked even when it is the form read last: it may have been saved anew.
    CheckForm(formName, true);
}

void ListSession::ChooseOutputFolder() {
    if (running()) return;
    // The folder the certificates would go to, or where it would be made.
    std::string start = ResolvedOutputFolder(Choices(), listFile_);
    // A folder not made yet cannot be opened in the chooser, so the one that would hold it is
    // shown.
    if (platform::FileIsMissing(start)) start = FolderOf(start);
    if (const auto folder = view_.ChooseFolder(start)) view_.ShowChosen(ChosenField::OutputFolder, *folder);
}

void ListSession::ReadFormIfChanged() {
    const std::string formName = ResolvedFormName(Choices(), listFile_);
    // formRead_ is set when a check starts, whatever comes of it, so a form that failed is not
    // read again at each keystroke.
    if (formName != formRead_) CheckForm(formName, false);
}

// `report` asks for a message box when the form cannot be read, for a form the user has just
// chosen. Otherwise the reason appears only where the field use is shown.
void ListSession::CheckForm(const std::string& formName, bool report) {
    // The check of another form ends first: its news would be stale.
    formCheck_.reset();
    formRead_ = formName;
    formFields_.reset();
    formFonts_.reset();
    // With the fields cleared there is nothing to judge by, so this removes from the waiting rows
    // the reasons that came from the former form.
    if (MarkUnprintable() && !rows_.empty()) view_.RowsChanged(0, rows_.size() - 1);
    reportFormProblem_ = report;
    view_.ShowFieldUse("");
    // The check's thread does no more than wake the view. The result is taken in TakeNews, so the
    // rows are not touched from that thread.
    formCheck_ = std::make_unique<BackgroundTask<FormFields>>(
        FormCheck(services_.runTool, services_.findProgram, formName), [this] { view_.Wake(); });
}

void ListSession::FormChecked() {
    // Moving the check out keeps it from being taken twice, should showing a report lead back into
    // TakeNews. The local keeps the result alive until the end.
    const std::unique_ptr<BackgroundTask<FormFields>> check = std::move(formCheck_);
    // Another form may have been typed meanwhile: it is read when told so.
    if (formRead_ != ResolvedFormName(Choices(), listFile_)) return;
    if (!check->result().ok()) {
        view_.ShowFieldUse(AsSentence(check->result().reason()));
        if (reportFormProblem_) view_.ShowReport(AsSentence(check->result().reason()));
        return;
    }
    formFields_ = std::move(check->result().value().textFields);
    formFonts_ = std::move(check->result().value().fonts);
    if (MarkUnprintable() && !rows_.empty()) view_.RowsChanged(0, rows_.size() - 1);
    ShowFieldUse();
}

// Sets the problem of each waiting row from `first` to `last`, both included, and tells whether
// one changed. It does not redraw: callers do so, or call it inside a reset.
bool ListSession::MarkUnprintable(std::size_t first, std::size_t last) {
    std::optional<FieldTable> table;
    // Both parts of the form's reading are needed. Without them each waiting row gets an empty
    // reason, which clears an old one.
    if (formFields_ && formFonts_) table = ListFieldTable(*formFields_, ListColumnTitles()).table;
    bool changed = false;
    for (std::size_t i = first; i < rows_.size() && i <= last; ++i) {
        TableRow& row = rows_[i];
        std::string unprintable;
        // Only a waiting row: what a run told of the others stands. The date
        // is the run's, told before any row when it cannot be printed.
        if (row.status != TableRow::Status::Waiting) continue;
        if (table) {
            unprintable = UnprintableReason(*formFonts_, RowFields(*table, ToListRow(row, i), "")).value_or("");
        }
        if (unprintable != row.problem) {
            row.problem = std::move(unprintable);
            changed = true;
        }
    }
    return changed;
}

// Which column fills which field of the form read, for the columns shown.
void ListSession::ShowFieldUse() {
    // Says nothing until a form has been read; FormChecked calls this again then.
    if (formFields_) view_.ShowFieldUse(FieldUseText(ListFieldTable(*formFields_, ListColumnTitles())));
}

// --- Runs ---

ControlsState ListSession::Controls() const {
    // The values are given by position and must follow the order of ControlsState. During a run
    // only cancelling is offered, and that only until it has been asked for.
    if (running()) return {false, !run_->cancelling(), false, false, false, false, false};
    return {true,
            false,
            !doneFolder_.empty(),
            !printFile_.empty(),
            !undone_.empty(),
            !redone_.empty(),
            rows_.empty() && services_.exampleList};
}

void ListSession::Generate() {
    if (running()) return;
    view_.CommitEdit();
    const ListSettings choices = Choices();
    // Kept at the start, for a program that does not end well.
    SaveSettings(store_, choices);
    Result<PreparedRun> prepared = PrepareRun(rows_, choices, listFile_, services_.findProgram, services_.jobs);
    // A refused run leaves the rows' earlier marks and the last run's folder in place, as they are
    // cleared only below.
    if (!prepared.ok()) {
        view_.ShowReport(prepared.reason());
        return;
    }
    PreparedRun& run = prepared.value();
    // What the rows became in an earlier run is no longer so.
    for (const std::size_t row : run.tableRows) {
        rows_[row].status = TableRow::Status::Waiting;
        rows_[row].problem.clear();
        rows_[row].number.clear();
        rows_[row].code.clear();
    }
    // Relies on tableRows having at least one row and being in table order, so that its ends bound
    // the range to redraw.
    view_.RowsChanged(run.tableRows.front(), run.tableRows.back());
    // The open and print commands must not lead to an earlier run's files while this one has not
    // ended.
    doneFolder_.clear();
    printFile_.clear();
    printFiles_.clear();
    view_.ShowSummary("", false);
    Start(std::move(run), RunKind::Certificates);
}

void ListSession::Preview() {
    if (running()) return;
    view_.CommitEdit();
    // At most one preview folder exists at a time. It outlives its run, because the viewer still
    // needs the file, and goes at the next preview or with the session.
    RemovePreviewFolder();
    try {
        // Plain letters: a form filler may not read other names in any locale.
        previewFolder_ = platform::MakeTemporaryFolder("tamsel-apercu");
    } catch (const platform::FileError& error) {
        view_.ShowReport("Impossible de créer un dossier temporaire pour l’aperçu : " + error.reason() + ".");
        return;
    }
    Result<PreparedRun> prepared = PreparePreview(rows_, Choices(), listFile_, services_.findProgram, previewFolder_);
    if (!prepared.ok()) {
        view_.ShowReport(prepared.reason());
        return;
    }
    Start(std::move(prepared.value()), RunKind::Preview);
}

void ListSession::RemovePreviewFolder() {
    if (previewFolder_.empty()) return;
    platform::RemoveFolderIgnoringResult(previewFolder_);
    // Forgetting the name makes a second call do nothing.
    previewFolder_.clear();
}

void ListSession::Start(PreparedRun prepared, RunKind kind) {
    runKind_ = kind;
    // runKind_ is set first, since the news of this run is read according to it. The controls come
    // after, since they depend on run_ being there.
    run_ = std::make_unique<BackgroundRun>(std::move(prepared), services_.runTool, [this] { view_.Wake(); });
    view_.ShowProgress(0, run_->prepared().rows.size(), run_->ProgressText());
    view_.ShowControls(Controls());
}

void ListSession::Cancel() {
    // The run may have ended while the user was asked.
    if (!running()) return;
    // Only asks the run to stop. It stays the current run until its Finished event reaches
    // TakeNews, so the table remains locked meanwhile.
    run_->Cancel();
    view_.ShowControls(Controls());
}

void ListSession::TakeNews() {
    // Comes before the test for a run, as a form check may end with or without one.
    if (formCheck_ && formCheck_->finished()) FormChecked();
    if (!running()) return;
    // An event counts rows within the run, and this list turns that into table rows: with {0, 2,
    // 5}, event row 1 is table row 2. The indexes hold because edits are refused during a run.
    const std::vector<std::size_t>& tableRows = run_->prepared().tableRows;
    bool finished = false;
    for (const RunEvent& event : run_->TakeEvents()) {
        if (event.kind == RunEvent::Kind::Finished) finished = true;
        // A preview leaves the rows as they are.
        if (runKind_ == RunKind::Preview) continue;
        if (event.kind != RunEvent::Kind::RowStarted && event.kind != RunEvent::Kind::RowFinished) continue;
        const std::size_t row = tableRows[event.row];
        if (event.kind == RunEvent::Kind::RowStarted) {
            rows_[row].status = TableRow::Status::Running;
        } else {
            ApplyOutcome(rows_[row], event.outcome);
        }
        view_.RowsChanged(row, row);
    }
    view_.ShowProgress(run_->done(), run_->prepared().rows.size(), run_->ProgressText());
    // Left until after the loop and the progress display, because Finish takes run_ away and
    // tableRows refers into it.
    if (finished) Finish();
}

void ListSession::Finish() {
    // Idle before any box is shown: the box's own events may call back.
    const std::unique_ptr<BackgroundRun> run = std::move(run_);
    const PreparedRun& prepared = run->prepared();
    // Two failures differ here: no result at all means the run broke off midway, while a failed
    // `start` below means that it could not begin.
    if (!run->result().ok()) {
        StoppedShort(prepared, run->result().reason());
        return;
    }
    const ListResult& result = run->result().value();
    if (runKind_ == RunKind::Preview) {
        // The bar counts certificates, not previews.
        view_.ShowProgress(0, 0, "");
        view_.ShowControls(Controls());
        FinishPreview(result, prepared);
        return;
    }
    if (!result.start.ok()) {
        view_.ShowControls(Controls());
        view_.ShowReport(AsSentence(result.start.reason()));
        return;
    }
    // The rows the run never reached; those it told of keep what it told.
    for (std::size_t i = 0; i < result.rows.size() && i < prepared.tableRows.size(); ++i) {
        TableRow& row = rows_[prepared.tableRows[i]];
        // Rows already told of through TakeNews are past these two states and keep their outcome.
        if (row.status == TableRow::Status::Waiting || row.status == TableRow::Status::Running) {
            ApplyOutcome(row, result.rows[i]);
        }
    }
    ShowMarkColumns();
    // The certificates made are the list's: the names around them again.
    RefreshFileNames();
    // Left empty when nothing was made, which keeps the folder command off.
    if (result.made > 0) doneFolder_ = prepared.job.outputFolder;
    if (result.printFilesMade && !result.printFiles.empty()) {
        // A single print file is opened itself; several are represented by a folder. Print needs
        // each of them, so printFiles_ keeps all the names.
        printFile_ = result.printFiles.size() == 1 ? result.printFiles.front().name
                                                   : FolderOfPrintFiles(result.printFiles, prepared.job.outputFolder);
        for (const PrintFile& print : result.printFiles) printFiles_.push_back(print.name);
    }
    const RunSummaryText summary = RunSummary(result, prepared);
    view_.ShowSummary(summary.text, summary.failed);
    view_.ShowControls(Controls());
}

// Numbers and codes may have appeared with the run, and each brings a column. The table is reset
// only when the set of columns differs, sparing the view a needless new layout.
void ListSession::ShowMarkColumns() {
    std::vector<ShownColumn> columns = ShownColumnsOf(ListColumnTitles(), rows_);
    if (SameKinds(columns, columns_)) return;
    view_.BeginRowsReset();
    columns_ = std::move(columns);
    view_.ColumnsReset();
    view_.EndRowsReset();
}

// The run could not go on: the rows it did not tell of were not made.
void ListSession::StoppedShort(const PreparedRun& prepared, const std::string& reason) {
    if (runKind_ == RunKind::Preview) {
        view_.ShowProgress(0, 0, "");
        view_.ShowControls(Controls());
        view_.ShowReport("L’aperçu n’a pas pu être fait : " + reason + ".");
        return;
    }
    for (const std::size_t tableRow : prepared.tableRows) {
        TableRow& row = rows_[tableRow];
        if (row.status == TableRow::Status::Waiting || row.status == TableRow::Status::Running) {
            // A default outcome stands for a row the run said nothing final about.
            ApplyOutcome(row, RowOutcome{});
            view_.RowsChanged(tableRow, tableRow);
        }
        // One certificate made before the stop is enough for its folder to be offered.
        if (row.status == TableRow::Status::Made) doneFolder_ = prepared.job.outputFolder;
    }
    ShowMarkColumns();
    RefreshFileNames();
    view_.ShowControls(Controls());
    view_.ShowReport("La liste n’a pas pu être faite jusqu’au bout : " + reason + ".");
}

void ListSession::FinishPreview(const ListResult& result, const PreparedRun& prepared) {
    // Only the first row's outcome counts: a preview is judged by the one certificate it shows.
    if (!result.rows.empty() && result.rows.front().state == RowOutcome::State::Made) {
        const std::string file = InFolder(prepared.job.outputFolder, result.rows.front().fileName);
        // When the view cannot show the file itself it answers false, and the system's own viewer
        // opens it.
        if (!view_.ShowPreview(file, "Aperçu — " + RowName(prepared.rows.front()))) services_.openDocument(file);
        return;
    }
    // Stopped by the user, who knows.
    if (result.interrupted && result.start.ok()) return;
    // The reason for not starting comes first, then the row's own problem. With neither, the
    // message ends in a plain full stop.
    const std::string problem = !result.start.ok()    ? result.start.reason()
                                : result.rows.empty() ? ""
                                                      : result.rows.front().problem;
    view_.ShowReport("L’aperçu n’a pas pu être fait" + (problem.empty() ? std::string(".") : " : " + problem));
}

void ListSession::OpenFolder() const {
    if (!running() && !doneFolder_.empty()) services_.openDocument(doneFolder_);
}

// printFile_ is a folder when the run made several print files, so this may open that folder
// instead.
void ListSession::OpenPrintFile() const {
    if (!running() && !printFile_.empty()) services_.openDocument(printFile_);
}

void ListSession::Print() const {
    if (!running() && !printFiles_.empty()) view_.ShowReport(PrintFiles(printFiles_, services_.print).text);
}

void ListSession::OpenGuide() const {
    if (const std::optional<std::string> guide = GuideFile()) {
        services_.openDocument(*guide);
    } else {
        view_.ShowReport(GuideMissingMessage());
    }
}

void ListSession::OpenExample() {
    // OpenList does the rest, including the refusal during a run.
    if (services_.exampleList) OpenList(*services_.exampleList);
}

void ListSession::OpenRegister() {
    if (running()) return;
    // The folder of the present choices, which may differ from that of the last run.
    const std::string folder = ResolvedOutputFolder(Choices(), listFile_);
    const std::string name = JoinPath(folder, kRegisterName);
    // A folder that happens to bear the register's name is refused as well as a missing file.
    if (platform::KindOf(name) != platform::FileKind::Regular) {
        view_.ShowReport("Le dossier des diplômes " + Quoted(folder) +
                         " n’a pas de registre : il en reçoit un quand une liste y est faite avec des numéros ou des "
                         "codes (tamsel-liste --numero, --code).");
        return;
    }
    services_.openDocument(name);
}

void ListSession::VerifyCertificate() {
    if (running()) return;
    const std::string folder = ResolvedOutputFolder(Choices(), listFile_);
    const std::optional<std::string> file = view_.ChooseFile(FileKind::Certificate, folder);
    if (!file) return;
    // The check looks to the output folder chosen now, not to the folder the certificate was
    // picked from.
    const CheckReport report = CheckCertificate(*file, "", folder);
    // A certificate that could not be checked gets an introduction of its own, so that its text is
    // not taken for a verdict.
    view_.ShowReport(report.status == kUncheckedStatus ? "Le diplôme ne peut pas être vérifié : " + report.text
                                                       : report.text);
}

// --- The end ---

bool ListSession::Escape() {
    if (!running()) return true;
    // The run may end while the question is open; Cancel tests for that again.
    if (view_.Asks(kCancelQuestion)) Cancel();
    return false;
}

// Declining the question keeps the window open. Accepting only asks the run to stop; Close then
// drops it.
bool ListSession::MayClose() {
    if (!running()) return true;
    if (!view_.Asks(kCloseQuestion)) return false;
    Cancel();
    return true;
}

void ListSession::Close() {
    // Both tasks are dropped before the choices are saved, so neither can wake the window any
    // more.
    run_.reset();
    formCheck_.reset();
    SaveSettings(store_, Choices());
}

}  // namespace tamsel
