/*
 * Recognises a workbook by the entries in its zip archive, hands it to the .xlsx or .ods reader,
 * and holds what the two readers share. A reader streams an XML part through ReadXmlEntry into its
 * handler, which fills a SheetGrid with Set and Merge in the order the file gives them. TakeRows
 * then applies the merges and empties the grid, so it comes last. Failures travel back as a phrase
 * in French for the user.
 */
#include "list/spreadsheet.h"

#include <algorithm>

#include "list/sheet_grid.h"
#include "list/xml_reader.h"

namespace tamsel {
namespace {

std::string QuotedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "« " : ", « ") + name + " »";
    return text;
}

}  // namespace

Status SheetGrid::Set(std::size_t row, std::size_t column, std::string text) {
    // Empty text leaves before the bounds and the count, so a formatted but empty cell costs
    // nothing and cannot get a workbook refused.
    if (text.empty()) return {};
    if (row >= kMostSheetRows || column >= kMostSheetColumns) {
        return Problem{"le classeur a une cellule au-delà de la dernière ligne ou colonne d’une feuille"};
    }
    if (text.size() > kLongestSheetText) return Problem{"le classeur a une cellule de plus de 128 Kio de texte"};
    if (++cells_ > kMostSheetCells) return Problem{"le classeur a plus d’un million de cellules remplies"};
    std::vector<std::string>& cells = rows_[row];
    if (cells.size() <= column) cells.resize(column + 1);
    cells[column] = std::move(text);
    return {};
}

void SheetGrid::Merge(std::size_t firstRow, std::size_t firstColumn, std::size_t lastRow, std::size_t lastColumn) {
    if (lastRow < firstRow || lastColumn < firstColumn) return;
    // Only noted here: a merge may come before the text of its cells (.ods) or after it (.xlsx),
    // so its effect waits for TakeRows.
    merged_.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

std::vector<SheetRow> SheetGrid::TakeRows() {
    for (const Area& area : merged_) {
        const auto first = rows_.find(area.firstRow);
        // Copied before the loop, which clears this cell along with the others of the area. With
        // A1:A3 merged over "6A" and pupils in B1 to B3, each of the three rows ends up with "6A"
        // in column 0; a row absent from the map stays absent.
        const std::string shown =
            first != rows_.end() && area.firstColumn < first->second.size() ? first->second[area.firstColumn] : "";
        for (auto row = rows_.lower_bound(area.firstRow); row != rows_.end() && row->first <= area.lastRow; ++row) {
            std::vector<std::string>& cells = row->second;
            for (std::size_t column = area.firstColumn; column <= area.lastColumn && column < cells.size(); ++column) {
                cells[column].clear();
            }
            if (shown.empty()) continue;
            if (cells.size() <= area.firstColumn) cells.resize(area.firstColumn + 1);
            cells[area.firstColumn] = shown;
        }
    }
    std::vector<SheetRow> rows;
    for (auto& [row, cells] : rows_) {
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        if (!cells.empty()) rows.push_back({row + 1, std::move(cells)});
    }
    rows_.clear();
    merged_.clear();
    return rows;
}

Problem DamagedPart(std::string_view part, const std::string& why) {
    return Problem{"le classeur est abîmé ou incomplet (« " + std::string(part) + " » : " + why + ")"};
}

Status ReadXmlEntry(const ZipArchive& archive, std::string_view name, XmlHandler& handler) {
    const ZipEntry* entry = archive.Find(name);
    if (entry == nullptr) return DamagedPart(name, "cet élément manque");
    XmlReader reader(handler);
    Status read = archive.Read(*entry, [&](std::string_view piece) { return reader.Feed(piece, false); });
    if (read.ok()) read = reader.Feed({}, true);
    // A reason that starts with "le classeur", as the limit messages do, already reads on its own;
    // another is wrapped with the part's name. Rewording such a message changes which way it goes.
    if (read.ok() || read.reason().starts_with("le classeur")) return read;
    return DamagedPart(name, read.reason());
}

Result<std::size_t> ChooseSheet(const std::vector<std::string>& names, std::string_view choice) {
    if (names.empty()) return Problem{"le classeur n’a aucune feuille"};
    if (choice.empty()) return std::size_t{0};
    // A name wins over a number: with the sheets "6A", "2" and "6B", the choice "2" gives index 1
    // by name, and "3" gives index 2 by number.
    const auto named = std::find(names.begin(), names.end(), choice);
    if (named != names.end()) return static_cast<std::size_t>(named - names.begin());
    // At most five digits, so that stoul cannot throw on a number too large.
    if (choice.find_first_not_of("0123456789") == std::string_view::npos && choice.size() < 6) {
        const std::size_t number = std::stoul(std::string(choice));
        if (number >= 1 && number <= names.size()) return number - 1;
    }
    return Problem{"le classeur n’a pas de feuille « " + std::string(choice) + " » ; ses feuilles : " +
                   QuotedNames(names) + " (ou leur numéro, de 1 à " + std::to_string(names.size()) + ")"};
}

bool IsZipArchive(std::string_view bytes) { return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"); }

namespace {

Result<SheetTable> ReadWorkbook(std::string_view bytes, std::string_view choice, bool namesOnly) {
    Result<ZipArchive> archive = ZipArchive::Open(bytes);
    if (!archive.ok()) return archive.problem();
    if (archive->Find("xl/workbook.xml") != nullptr || archive->Find("[Content_Types].xml") != nullptr) {
        return ReadXlsx(archive.value(), choice, namesOnly);
    }
    if (const ZipEntry* type = archive->Find("mimetype")) {
        Result<std::string> mimeType = archive->ReadAll(*type, 200);
        if (mimeType.ok() && mimeType.value() == "application/vnd.oasis.opendocument.spreadsheet") {
            return ReadOds(archive.value(), choice, namesOnly);
        }
        // Has to come before the content.xml test below: an OpenDocument text has that entry too,
        // and would be read as a workbook.
        if (mimeType.ok() && mimeType->starts_with("application/vnd.oasis.opendocument.")) {
            return Problem{
                "c’est un document OpenDocument qui n’est pas un classeur : donnez la feuille du tableur "
                "(.ods) ou la liste au format CSV"};
        }
    }
    if (archive->Find("content.xml") != nullptr) return ReadOds(archive.value(), choice, namesOnly);
    return Problem{"c’est une archive zip, pas un classeur de tableur (.xlsx ou .ods) ni une liste CSV"};
}

}  // namespace

Result<SheetTable> ReadSpreadsheet(std::string_view bytes, std::string_view choice) {
    return ReadWorkbook(bytes, choice, false);
}

Result<std::vector<std::string>> ReadSheetNames(std::string_view bytes) {
    Result<SheetTable> table = ReadWorkbook(bytes, {}, true);
    if (!table.ok()) return table.problem();
    return std::move(table->sheets);
}

}  // namespace tamsel
