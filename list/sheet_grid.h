#pragma once

// The cells a workbook's reader has found so far, bounded, and the merged
// areas to apply once they are all known. Shared by the .xlsx and .ods
// readers.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "list/spreadsheet.h"
#include "list/zip_archive.h"

namespace tamsel {

class XmlHandler;

class SheetGrid {
public:
    // The cell at `row`, `column` (from 0) shows `text`; an empty one is
    // left out. Refused past the bounds of kMostSheetCells and the others.
    Status Set(std::size_t row, std::size_t column, std::string text);

    // The cells from `firstRow`, `firstColumn` to `lastRow`, `lastColumn`
    // are one: the rows under the first that hold something take its text
    // in the first column; what the other cells hide is dropped.
    void Merge(std::size_t firstRow, std::size_t firstColumn, std::size_t lastRow, std::size_t lastColumn);

    // The rows that show something, the merged areas applied, each without
    // its empty cells at the end.
    std::vector<SheetRow> TakeRows();

private:
    struct Area {
        std::size_t firstRow, firstColumn, lastRow, lastColumn;
    };
    std::map<std::size_t, std::vector<std::string>> rows_;
    std::vector<Area> merged_;
    std::size_t cells_ = 0;
};

// Why a workbook is refused, for its part `part`.
Problem DamagedPart(std::string_view part, const std::string& why);

// Reads the XML entry `name` of `archive` into `handler`.
Status ReadXmlEntry(const ZipArchive& archive, std::string_view name, XmlHandler& handler);

// The sheet `choice` among `names`, as ReadSpreadsheet picks it, or why
// there is none.
Result<std::size_t> ChooseSheet(const std::vector<std::string>& names, std::string_view choice);

// One reader a kind of workbook; with `namesOnly`, the sheets' names alone.
Result<SheetTable> ReadXlsx(const ZipArchive& archive, std::string_view choice, bool namesOnly);
Result<SheetTable> ReadOds(const ZipArchive& archive, std::string_view choice, bool namesOnly);

}  // namespace tamsel
