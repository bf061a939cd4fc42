/*
 * Turns what the list reader returned into rows a window can edit, then follows each row through a
 * run. TableRowsOf merges readable and unreadable lines, EditCell puts a changed row back to
 * waiting, WillBeMade tells which rows a run takes, ToListRow gives one in the engine's form and
 * ApplyOutcome stores the result. The meaning of a row's problem text depends on its status, so
 * StatusText and ProblemReport switch on the status first.
 */
#include "list/list_table.h"

#include "list/progress_report.h"

namespace tamsel {

std::vector<TableRow> TableRowsOf(const ListContent& list) {
    std::vector<TableRow> rows;
    rows.reserve(list.rows.size() + list.badRows.size());
    auto bad = list.badRows.begin();
    const auto addBadRowsBefore = [&](std::size_t line) {
        for (; bad != list.badRows.end() && bad->line < line; ++bad) {
            TableRow row;
            row.line = bad->line;
            row.ticked = false;
            row.status = TableRow::Status::Unreadable;
            row.problem = bad->reason;
            rows.push_back(std::move(row));
        }
    };
    for (const ListRow& listRow : list.rows) {
        addBadRowsBefore(listRow.line);
        TableRow row;
        row.line = listRow.line;
        row.cells = listRow.cells;
        rows.push_back(std::move(row));
    }
    // The largest std::size_t serves as a line after the last, so the bad rows still left are
    // added, or all of them when no line was readable.
    addBadRowsBefore(static_cast<std::size_t>(-1));
    return rows;
}

void EditCell(TableRow& row, std::string_view column, std::string_view text) {
    if (CellIn(row.cells, column) == text) return;  // passing through a cell changes nothing, a made row stays made
    row.cells.insert_or_assign(std::string(column), std::string(text));
    // Must run before the status is overwritten below. Rows in another status keep their tick as
    // it was.
    if (row.status == TableRow::Status::Unreadable) row.ticked = true;
    row.status = TableRow::Status::Waiting;
    row.problem.clear();
}

bool WillBeMade(const TableRow& row) {
    const auto blank = [&row](const char* column) {
        return CellIn(row.cells, column).find_first_not_of(" \t") == std::string::npos;
    };
    return row.ticked && row.status != TableRow::Status::Unreadable && !(blank(kFamilyColumn) && blank(kFirstColumn));
}

std::string StatusText(const TableRow& row) {
    switch (row.status) {
        case TableRow::Status::Waiting: return row.problem.empty() ? "" : "Ne s’imprime pas : " + row.problem;
        case TableRow::Status::Unreadable: return "Ligne illisible : " + row.problem;
        case TableRow::Status::Running: return "En cours…";
        case TableRow::Status::Made: return "Fait";
        case TableRow::Status::Failed: {
            // Without a line break `end` is npos, and substr then takes the whole text.
            const std::size_t end = row.problem.find_first_of("\r\n");
            return "Échec : " + row.problem.substr(0, end) + (end == std::string::npos ? "" : " …");
        }
        case TableRow::Status::Cancelled: return "Annulé";
    }
    return {};
}

std::string ProblemReport(const TableRow& row, std::size_t index) {
    const std::string line = "Ligne " + std::to_string(RowLine(row, index));
    switch (row.status) {
        case TableRow::Status::Unreadable: return line + " illisible : " + row.problem + ".";
        case TableRow::Status::Failed: return line + ", " + RowName(ToListRow(row, index)) + " :\n" + row.problem;
        case TableRow::Status::Waiting:
            if (row.problem.empty()) return {};
            return line + ", " + RowName(ToListRow(row, index)) + " :\n" + row.problem;
        default: return {};
    }
}

std::size_t RowLine(const TableRow& row, std::size_t index) { return row.line != 0 ? row.line : index + 1; }

ListRow ToListRow(const TableRow& row, std::size_t index) {
    ListRow listRow;
    listRow.line = RowLine(row, index);
    listRow.cells = row.cells;
    return listRow;
}

void ApplyOutcome(TableRow& row, const RowOutcome& outcome) {
    row.problem.clear();
    const bool made = outcome.state == RowOutcome::State::Made;
    // Emptied unless the row was made, so the number and code of an earlier run do not outlive a
    // failed or stopped one.
    row.number = made ? outcome.number : std::string();
    row.code = made ? outcome.code : std::string();
    switch (outcome.state) {
        case RowOutcome::State::Made: row.status = TableRow::Status::Made; break;
        case RowOutcome::State::Failed:
            row.status = TableRow::Status::Failed;
            row.problem = outcome.problem;
            break;
        case RowOutcome::State::Cancelled:
        case RowOutcome::State::NotStarted: row.status = TableRow::Status::Cancelled; break;
    }
}

}  // namespace tamsel
