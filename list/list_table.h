#pragma once

// The rows of the list window, as both windows show and edit them: the
// names, whether the row is ticked, and what became of it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "list/certificate_names.h"
#include "list/list_job.h"
#include "list/list_reader.h"

namespace tamsel {

struct TableRow {
    enum class Status {
        Waiting,     // nothing made yet; `problem` says why the form would not print it
        Unreadable,  // the list's line could not be read: `problem` says why, the names are empty
        Running,
        Made,
        Failed,     // `problem` holds the form filler's text
        Cancelled,  // the run was stopped before it was made
    };
    std::size_t line = 0;  // in the list file; 0 for a row pasted or typed
    ColumnTexts cells;     // as ListRow holds them
    bool ticked = true;
    Status status = Status::Waiting;
    // Why the line could not be read, the form filler's text, or, while the
    // row waits, why the form would not print it.
    std::string problem;
    // Of the certificate made, in a numbered or coded run.
    std::string number = {};
    std::string code = {};
};

// A list's rows and bad rows together, in the order of the file. Bad rows
// come unticked, so a run skips them until their names are typed in.
std::vector<TableRow> TableRowsOf(const ListContent& list);

// Gives the row's column `column` (kFamilyColumn, kFirstColumn or another
// title) the text typed: the row was not made with it, so it waits again,
// ticked when it was unreadable. The same text again changes nothing.
void EditCell(TableRow& row, std::string_view column, std::string_view text);

// A ticked row with at least one name goes into the next run.
bool WillBeMade(const TableRow& row);

// The status column's text: "", "Ne s’imprime pas : <why>", "Ligne
// illisible : …", "En cours…", "Fait", "Échec : <first line of the tool's
// text>", "Annulé".
std::string StatusText(const TableRow& row);

// The whole of what went wrong with the row at `index`, for a report box:
// "Ligne 3, Martin Paul :\n<the tool's text>", or why its line could not be
// read; empty when nothing went wrong.
std::string ProblemReport(const TableRow& row, std::size_t index);

// The row as the engine takes it; a row without a line of the file is
// numbered by its place in the table, from 1 (RowLine).
ListRow ToListRow(const TableRow& row, std::size_t index);
std::size_t RowLine(const TableRow& row, std::size_t index);

// Records what the engine did with a row.
void ApplyOutcome(TableRow& row, const RowOutcome& outcome);

}  // namespace tamsel
