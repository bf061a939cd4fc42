#pragma once

// Reads the first sheet, or the one asked for, of a workbook that a
// spreadsheet program saved (.xlsx, .ods): its cells as the program shows
// them, row by row, for the list reader.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// The bounds of what a workbook of names may hold: past them, it is refused
// rather than read into memory.
inline constexpr std::size_t kMostSheetCells = 1'000'000;  // cells that show something
inline constexpr std::size_t kMostSheetRows = 1'048'576;
inline constexpr std::size_t kMostSheetColumns = 16'384;
inline constexpr std::size_t kLongestSheetText = 128 * 1024;  // bytes of one cell or string

struct SheetRow {
    std::size_t line = 0;  // the row's number in the sheet, from 1
    std::vector<std::string> cells;
};

struct SheetTable {
    std::string sheet;                // the name of the sheet read
    std::vector<std::string> sheets;  // every sheet's name, in the workbook's order
    std::vector<SheetRow> rows;       // the rows that show something
};

// The file starts as a zip archive does (.xlsx, .ods and others).
bool IsZipArchive(std::string_view bytes);

// The sheet `choice` of the workbook `bytes`: the first when empty, else the
// one of that name, else the one of that number from 1. Or why it cannot be
// read, a phrase that reads after a colon.
Result<SheetTable> ReadSpreadsheet(std::string_view bytes, std::string_view choice);

// The names of the workbook's sheets, in its order, without reading them.
Result<std::vector<std::string>> ReadSheetNames(std::string_view bytes);

}  // namespace tamsel
