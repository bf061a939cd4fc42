#pragma once

// Reads the lists that spreadsheets and address books write: the encoding,
// the separator and the columns are found from the text itself.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "generation/form_data.h"
#include "list/spreadsheet.h"
#include "platform/folders.h"

namespace tamsel {

// Longer cells are refused: no name is that long, and it keeps a stray quote
// from turning the rest of a file into one name.
inline constexpr std::size_t kLongestCell = 1000;

// The titles under which a row holds the two names, whatever the list
// calls their columns.
inline constexpr const char* kFamilyColumn = "Nom";
inline constexpr const char* kFirstColumn = "Prénom";

// The cell of the column `title` in `cells`, empty when there is none.
const std::string& CellIn(const ColumnTexts& cells, std::string_view title);

struct ListRow {
    std::size_t line = 0;  // where the row starts in the file, from 1
    // The cells by column title: the names under kFamilyColumn and
    // kFirstColumn, every other titled column under its own title.
    ColumnTexts cells;

    ListRow() = default;
    ListRow(std::size_t line, std::string familyName, std::string firstName, ColumnTexts others = {});

    const std::string& Cell(std::string_view title) const { return CellIn(cells, title); }
    const std::string& familyName() const { return Cell(kFamilyColumn); }
    const std::string& firstName() const { return Cell(kFirstColumn); }
};

struct BadRow {
    std::size_t line;
    std::string reason;  // French, for the user
};

struct ListContent {
    std::vector<ListRow> rows;
    std::vector<BadRow> badRows;
    // The titles of the columns besides the names, in the list's order.
    std::vector<std::string> columns;
    // The sheet read, when the list is a spreadsheet's workbook.
    std::string sheet;
};

// A list read, or the problem why it is refused whole, before any row: it
// is not a list (a PDF, a spreadsheet's own file, bytes that are not text),
// or its header names one of the two columns and not the other. The reason
// is a phrase that reads after "la liste « … » n’a pas été lue : ".
using ListReading = Result<ListContent>;

// The rows of a whole list file, its bytes as read. UTF-8 with or without a
// byte-order mark, UTF-16 with one, anything else read as Windows-1252.
// Separators `;`, `,` or tab, whichever the first line uses most, unless a
// first line "sep=X" (which spreadsheets write, some quoted) names it; quoted cells with
// "" for a quote; CR LF, LF or CR line ends. A first row that names its
// columns says where the names are: its cells are read by their words
// (Nom, Prénom 1, Nom de famille, NOM ÉLÈVE, Last name, Vorname …), a cell
// that names both (Nom et prénom) a column of whole names. Otherwise the first
// column is the family name and the second the first name; a list of one
// column is one of whole names. The header's other titled columns are kept
// by their titles (the first of two alike). Blank rows are skipped; cells
// lose their surrounding blanks.
ListReading ReadList(std::string_view bytes);

// Cells copied from a spreadsheet: rows of tab-separated cells, in UTF-8 (a
// broken sequence reads as U+FFFD). The header and the bad rows are found as
// in a list file.
ListReading ReadPastedCells(std::string_view text);

// The rows of a spreadsheet's sheet, their cells as shown: the header and
// the bad rows are found as in a list file, each row's line its number.
ListReading ReadSheetRows(const std::vector<SheetRow>& rows);

// The list's text as UTF-8, its byte-order mark dropped.
std::string DecodeListText(std::string_view bytes);

// A list longer than this is surely not a list of names.
inline constexpr std::size_t kLargestList = std::size_t{16} << 20;

// The rows of the list file `name`, or why it cannot be read: unreadable,
// too long, not a list (ReadList), no name. A spreadsheet's workbook gives
// its sheet `sheet` (ReadSpreadsheet).
ListReading ReadListFile(const std::string& name, std::string_view sheet = {});

// The sheets of the workbook `name`; none for a file that is not one, or a
// workbook ReadListFile will refuse.
std::vector<std::string> WorkbookSheets(const std::string& name);

// The rows of a list's bytes, `label` naming the list in the reasons
// ("« classe.csv »", "l’entrée standard").
ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label, std::string_view sheet = {});

// What a window says of cells pasted that ReadPastedCells refused.
std::string PasteRefusal(const std::string& reason);

}  // namespace tamsel
