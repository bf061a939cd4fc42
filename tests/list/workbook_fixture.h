#pragma once

// Small workbooks made in memory, as spreadsheet programs lay them out: a
// zip archive of XML parts.

#include <string>
#include <vector>

namespace tamsel::test {

struct ZipPart {
    std::string name;
    std::string bytes;
};

enum class Packing {
    Stored,
    Deflated,
    // Deflated with the sizes and check sum left out of the local headers
    // (flag 0x808), as LibreOffice writes.
    DeflatedSizesAfter,
};

std::string MakeZip(const std::vector<ZipPart>& parts, Packing packing = Packing::Deflated);

// A raw deflate stream of `bytes`.
std::string Deflated(const std::string& bytes);

struct Sheet {
    std::string name;
    std::string inside;  // the XML inside the sheet: <sheetData> and more, or a table's rows
};

// An .xlsx: `styles` is the inside of <styleSheet>, `sharedStrings` the <si>
// items, `workbookProperties` the attributes of <workbookPr>.
std::string MakeXlsx(const std::vector<Sheet>& sheets, const std::string& sharedStrings = "",
                     const std::string& styles = "", const std::string& workbookProperties = "");

// An .ods of the tables `sheets`.
std::string MakeOds(const std::vector<Sheet>& sheets);

// A table row of an .ods, one text cell a value.
std::string OdsRow(const std::vector<std::string>& cells);

}  // namespace tamsel::test
