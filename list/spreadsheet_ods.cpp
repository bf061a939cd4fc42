// The tables of an OpenDocument spreadsheet (.ods): the text each cell
// shows is kept in its paragraphs, so nothing is formatted here; repeated
// rows and cells are written once with their count.

#include <charconv>
#include <optional>

#include "list/sheet_grid.h"
#include "list/xml_reader.h"

namespace tamsel {
namespace {

constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kContent = "content.xml";

// A count of repeats or a span, at least 1; a larger count than a sheet
// holds stands for the rest of the sheet.
std::size_t Count(const XmlAttributes& attributes, std::string_view name, std::size_t most,
                  std::string_view space = kTable) {
    // Whatever the attribute holds, the result lies from 1 to `most`: "0", "-3" or "12a" give 1,
    // and "2000000" rows give 1048576. The callers rely on the floor of 1 when they advance by the
    // count or compute row_ + rows - 1.
    const char* value = attributes.Find(space, name);
    if (value == nullptr) return 1;
    const std::string_view text(value);
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error == std::errc::result_out_of_range) return most;
    if (error != std::errc() || end != text.data() + text.size() || count == 0) return 1;
    return std::min(count, most);
}

// Lists the sheets: tables at depth 0 count, one nested in a cell does not. TableHandler numbers
// tables by the same rule, so an index into `names` picks the same table there; the two must
// change together.
class TableNamesHandler : public XmlHandler {
public:
    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        if (name.Is(kTable, "table")) {
            if (depth_++ == 0) {
                const char* tableName = attributes.Find(kTable, "name");
                // A table with no name still takes its place, or the indexes after it would shift.
                names.push_back(tableName == nullptr ? "" : tableName);
            }
        }
        return {};
    }
    Status End(const XmlName& name) override {
        if (name.Is(kTable, "table")) --depth_;
        return {};
    }
    Status Text(std::string_view) override { return {}; }

    std::vector<std::string> names;

private:
    int depth_ = 0;
};

// Gathers the cells of the chosen table. Start notes the counts and spans, the text piles up in
// text_, the end of a cell copies it into rowCells_, and the end of a row writes rowCells_ to the
// grid. row_ and column_ stay on the first of the repeats until the element ends.
class TableHandler : public XmlHandler {
public:
    explicit TableHandler(std::size_t chosen) : chosen_(chosen) {}

    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        if (name.Is(kTable, "table")) {
            // Outermost tables alone advance tables_; a nested one raises tableDepth_ to 2, where
            // the tests below skip the elements it holds.
            if (tableDepth_ == 0) inChosen_ = tables_++ == chosen_;
            ++tableDepth_;
            return {};
        }
        if (!inChosen_ || tableDepth_ != 1) return {};
        // From an annotation or note on, each start adds one and each end takes one off, so the
        // count is back to 0 just when it closes. Its paragraphs would otherwise join the cell's
        // own text.
        if (annotation_ > 0 || name.Is(kOffice, "annotation") || name.Is(kText, "note")) {
            ++annotation_;
            return {};
        }
        if (name.Is(kTable, "table-row")) {
            rowRepeats_ = Count(attributes, "number-rows-repeated", kMostSheetRows);
            rowCells_.clear();
            column_ = 0;
        } else if (name.Is(kTable, "table-cell") || name.Is(kTable, "covered-table-cell")) {
            covered_ = name.local == "covered-table-cell";
            cellRepeats_ = Count(attributes, "number-columns-repeated", kMostSheetColumns);
            const std::size_t rows = Count(attributes, "number-rows-spanned", kMostSheetRows);
            const std::size_t columns = Count(attributes, "number-columns-spanned", kMostSheetColumns);
            // The cell's text is not known yet at this point; the grid looks it up when it applies
            // the area.
            if (!covered_ && (rows > 1 || columns > 1))
                grid_.Merge(row_, column_, row_ + rows - 1, column_ + columns - 1);
            text_.clear();
            paragraphs_ = 0;
            inCell_ = true;
        } else if (inCell_ && name.Is(kText, "p")) {
            ++inParagraph_;
            // Paragraphs "a" and "b" give "a\nb", with no line end before the first.
            if (paragraphs_++ > 0) return Append("\n");
        } else if (inParagraph_ > 0 && name.Is(kText, "s")) {
            return Append(std::string(Count(attributes, "c", 1000, kText), ' '));
        } else if (inParagraph_ > 0 && name.Is(kText, "line-break")) {
            return Append("\n");
        } else if (inParagraph_ > 0 && name.Is(kText, "tab")) {
            return Append("\t");
        }
        return {};
    }

    Status End(const XmlName& name) override {
        if (name.Is(kTable, "table")) {
            --tableDepth_;
            if (tableDepth_ == 0) inChosen_ = false;
            return {};
        }
        if (!inChosen_ || tableDepth_ != 1) return {};
        if (annotation_ > 0) {
            --annotation_;
            return {};
        }
        if (name.Is(kText, "p")) {
            --inParagraph_;
        } else if (name.Is(kTable, "table-cell") || name.Is(kTable, "covered-table-cell")) {
            inCell_ = false;
            // What a covered cell holds is hidden under the merged one.
            if (!covered_ && !text_.empty()) {
                // "x" at column 2, repeated 3 times, fills columns 2, 3 and 4, and column_ moves
                // on to 5. Empty and covered cells advance it too, or the cells after them would
                // slide to the left.
                for (std::size_t i = 0; i < cellRepeats_ && column_ + i < kMostSheetColumns; ++i) {
                    rowCells_.emplace_back(column_ + i, text_);
                }
            }
            column_ += cellRepeats_;
        } else if (name.Is(kTable, "table-row")) {
            // Repeated empty rows, as a sheet ends, cost nothing.
            for (std::size_t i = 0; !rowCells_.empty() && i < rowRepeats_; ++i) {
                // Each copy goes through Set, so the grid's limits stop a filled row with a huge
                // count. Row index 4 repeated twice fills 4 and 5, then row_ becomes 6.
                for (const auto& [column, text] : rowCells_) {
                    if (Status set = grid_.Set(row_ + i, column, text); !set.ok()) return set;
                }
            }
            row_ += rowRepeats_;
        }
        return {};
    }

    Status Text(std::string_view text) override {
        if (!inChosen_ || inParagraph_ == 0 || annotation_ > 0) return {};
        return Append(text);
    }

    std::vector<SheetRow> TakeRows() { return grid_.TakeRows(); }

private:
    Status Append(std::string_view text) {
        if (text_.size() + text.size() > kLongestSheetText)
            return Problem{"le classeur a une cellule de plus de 128 Kio de texte"};
        text_.append(text);
        return {};
    }

    std::size_t chosen_;
    std::size_t tables_ = 0;
    int tableDepth_ = 0;
    bool inChosen_ = false;
    int annotation_ = 0;
    SheetGrid grid_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t rowRepeats_ = 1;
    std::size_t cellRepeats_ = 1;
    std::vector<std::pair<std::size_t, std::string>> rowCells_;
    std::string text_;
    std::size_t paragraphs_ = 0;
    int inParagraph_ = 0;
    bool inCell_ = false;
    bool covered_ = false;
};

}  // namespace

Result<SheetTable> ReadOds(const ZipArchive& archive, std::string_view choice, bool namesOnly) {
    TableNamesHandler names;
    // The same entry is parsed twice: a choice by name or number needs the full list of sheets
    // first, and the second pass can then keep the cells of one sheet alone.
    if (Status read = ReadXmlEntry(archive, kContent, names); !read.ok()) return read.problem();
    SheetTable table;
    table.sheets = names.names;
    if (namesOnly) return table;
    Result<std::size_t> chosen = ChooseSheet(table.sheets, choice);
    if (!chosen.ok()) return chosen.problem();
    table.sheet = table.sheets[chosen.value()];
    TableHandler cells(chosen.value());
    if (Status read = ReadXmlEntry(archive, kContent, cells); !read.ok()) return read.problem();
    table.rows = cells.TakeRows();
    return table;
}

}  // namespace tamsel
