/*
 * Turns a list's bytes into rows of names and a list of bad rows. ReadListBytes sends a workbook
 * to the spreadsheet reader and the rest to ReadList, which refuses what is not text, decodes to
 * UTF-8, finds the separator and splits the text into records. Text, pasted cells and sheet rows
 * all end in ReadRecords, so headers, blank rows and bad rows follow the same rules whatever the
 * source. A fault in one row goes to badRows and reading continues; a fault of the whole list
 * returns a Problem instead. Reasons are phrases without a final period, because the callers build
 * the sentence around them.
 */
#include "list/list_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/french_text.h"
#include "generation/utf8.h"
#include "list/list_header.h"
#include "platform/folders.h"

namespace tamsel {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Expects the byte-order mark already removed. A surrogate pair makes one character: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // A two-byte unit makes at most three bytes of UTF-8, hence half as much again.
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // The bound on i + 3 makes sure that both bytes of the low unit exist before they are
        // read.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low unit; the loop's own step then passes the high one.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    // Half a unit at the end: a cut character, unless a line has just ended
    // (a byte some tool added), where it would make a row of its own.
    const bool afterLine = out.empty() || out.back() == '\n' || out.back() == '\r';
    if (i < bytes.size() && !afterLine) AppendUtf8(out, kReplacement);
    return out;
}

// Line ends are not blanks, so Trimmed keeps an LF at the edge of a quoted cell.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& cell) {
    std::size_t begin = 0;
    std::size_t end = cell.size();
    while (begin < end && IsBlank(cell[begin])) ++begin;
    while (end > begin && IsBlank(cell[end - 1])) --end;
    return cell.substr(begin, end - begin);
}

// Counts the bytes that do not continue a character (10xxxxxx), so "é", two bytes long, counts
// once. The input must be valid UTF-8 for the count to mean characters.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The separator the first non-blank line uses most, outside quotes; on a tie
// the one French spreadsheets write.
char FindSeparator(std::string_view text) {
    // The order settles ties, since only a strictly greater count replaces the best so far: one
    // `;` and one `,` give `;`, and so does a line with no separator at all.
    constexpr std::array<char, 3> kSeparators = {';', '\t', ','};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    bool seenText = false;
    for (const char c : text) {
        // A doubled quote flips the flag twice and so leaves the state as it was.
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\r' || c == '\n')) {
            if (seenText) break;
            continue;
        }
        if (c != ' ') seenText = true;
        for (std::size_t i = 0; i < kSeparators.size(); ++i) counts[i] += !quoted && c == kSeparators[i];
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kSeparators.size(); ++i) {
        if (counts[i] > counts[best]) best = i;
    }
    return kSeparators[best];
}

// One row before its columns are known. `line` is where it starts, since a quoted cell may run
// over several lines; `unclosedQuote` is set only when the text ends inside quotes.
struct Record {
    std::size_t line = 0;
    std::vector<std::string> cells;
    bool unclosedQuote = false;
};

// Splits the text into records of cells. Line ends inside quotes belong to
// the cell (as LF) and still count as lines.
class RecordSplitter {
public:
    // Keeps a view, not a copy: the text must outlive the splitter.
    RecordSplitter(std::string_view text, char separator, std::size_t firstLine)
        : text_(text), separator_(separator), line_(firstLine) {}

    // Reads up to a line end or the end of the text. A final line end gives no extra record,
    // because the next call finds nothing left. For example `Durand; "Le ""Petit"""` gives the
    // cells `Durand` and `Le "Petit"`.
    std::optional<Record> Next() {
        if (pos_ >= text_.size()) return std::nullopt;
        Record record;
        record.line = line_;
        std::string cell;
        bool cellStarted = false;  // past the blanks before a possible opening quote
        bool quoted = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (quoted) {
                // Must be tested before the closing quote, or `""` would end the cell.
                if (c == '"' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                } else if (c == '"') {
                    // cellStarted stays true, so what follows the closing quote joins the cell and
                    // a further quote is plain text: `"Le"x"` gives `Lex"`.
                    quoted = false;
                    ++pos_;
                } else if (c == '\r' || c == '\n') {
                    SkipLineEnd();
                    cell += '\n';
                } else {
                    cell += c;
                    ++pos_;
                }
            } else if (c == '\r' || c == '\n') {
                SkipLineEnd();
                record.cells.push_back(Trimmed(cell));
                return record;
            } else if (c == separator_) {
                record.cells.push_back(Trimmed(cell));
                cell.clear();
                cellStarted = false;
                ++pos_;
            } else if (c == '"' && !cellStarted) {
                quoted = true;
                cellStarted = true;
                // Drops the blanks read before the opening quote.
                cell.clear();
                ++pos_;
            } else {
                if (!IsBlank(c)) cellStarted = true;
                cell += c;
                ++pos_;
            }
        }
        // Only the end of the text leads here. If a quote is still open, this record has taken in
        // everything after it, and CheckRecord turns it into a bad row.
        record.unclosedQuote = quoted;
        record.cells.push_back(Trimmed(cell));
        return record;
    }

private:
    // Call only with pos_ on a CR or LF. CR LF is passed as one line end, so line_ grows by one
    // and row numbers stay those of the file.
    void SkipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_;
};

Status CheckRecord(const Record& record) {
    if (record.unclosedQuote) return Problem{"un guillemet ouvert n’est jamais fermé"};
    for (const std::string& cell : record.cells) {
        // Null characters can still get this far, for instance from UTF-16 text, which
        // NotAListReason does not search for them.
        if (cell.find('\0') != std::string::npos) return Problem{"la ligne contient un caractère nul"};
        if (CodePoints(cell) > kLongestCell) return Problem{"une cellule dépasse 1 000 caractères"};
    }
    return {};
}

// Cells are trimmed before they come here, so a row such as `; ;` is blank too.
bool IsBlankRecord(const Record& record) {
    for (const std::string& cell : record.cells) {
        if (!cell.empty()) return false;
    }
    return true;
}

// Positions in Record::cells. Without `first`, the cell at `family` holds the whole name.
struct Columns {
    std::optional<std::size_t> family;  // or the whole name
    std::optional<std::size_t> first;
    std::vector<std::pair<std::size_t, std::string>> others;  // the header's other titles, by cell
};

// The header's titled cells that are not the names', the first of two alike.
std::vector<std::pair<std::size_t, std::string>> OtherColumns(const Record& header, const Columns& names) {
    std::vector<std::pair<std::size_t, std::string>> others;
    // Starting with the names' own keys keeps another column from taking the title under which
    // ListRow stores a name.
    std::vector<std::string> keys = {TitleKey(kFamilyColumn), TitleKey(kFirstColumn)};
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        std::string key = TitleKey(header.cells[i]);
        if (i == names.family || i == names.first || key.empty()) continue;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        others.emplace_back(i, header.cells[i]);
    }
    return others;
}

// A row may be shorter than the header: the columns it lacks read as empty.
std::string CellAt(const Record& record, std::optional<std::size_t> column) {
    return column && *column < record.cells.size() ? record.cells[*column] : std::string();
}

// The cells up to the last one that holds something.
std::size_t ColumnsUsed(const Record& record) {
    // Spreadsheets may pad rows with separators: `Durand;;;` has four cells but uses one column,
    // so it does not make the list look wider than it is.
    std::size_t used = record.cells.size();
    while (used > 0 && record.cells[used - 1].empty()) --used;
    return used;
}

// « Classe », « Nom », as a refusal quotes a header.
std::string QuotedCells(const Record& record) {
    constexpr std::size_t kMostQuoted = 8;
    std::string text;
    for (std::size_t i = 0; i < ColumnsUsed(record) && i < kMostQuoted; ++i) {
        text += (i == 0 ? "« " : ", « ") + record.cells[i] + " »";
    }
    return ColumnsUsed(record) > kMostQuoted ? text + "…" : text;
}

// Why a header that names one of the columns, not the other, cannot be read.
std::string HalfHeaderReason(const Record& header, const HeaderColumns& named) {
    // Expects exactly one of the two columns to be named; the text then asks for the other.
    const bool family = named.family.has_value();
    return std::string("l’en-tête (") + QuotedCells(header) + ") nomme la colonne " +
           (family ? "du nom" : "du prénom") + " mais aucune colonne " + (family ? "du prénom" : "du nom") +
           " : titrez celle-ci « " + (family ? "Prénom" : "Nom") + " », ou gardez une seule colonne, de noms complets";
}

// Files that are not lists, by how they start, and what to do instead.
const char* NotAListReason(std::string_view bytes) {
    constexpr const char* kSpreadsheet =
        "c’est un classeur de tableur (xlsx, ods ou xls), pas un fichier texte : enregistrez la feuille au format "
        "CSV (« Enregistrer sous », type CSV) et donnez ce fichier";
    struct Start {
        std::string_view bytes;
        const char* reason;
    };
    static constexpr Start kStarts[] = {
        {"%PDF-",
         "c’est un fichier PDF, sans doute le modèle du diplôme, pas la liste des noms : donnez la liste enregistrée "
         "au format CSV par le tableur"},
        {"PK\x03\x04", kSpreadsheet},                         // a zip archive: xlsx, ods
        {"PK\x05\x06", kSpreadsheet},                         // the same, empty
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", kSpreadsheet}};  // a compound file: xls
    for (const Start& start : kStarts) {
        if (bytes.starts_with(start.bytes)) return start.reason;
    }
    // UTF-16 writes each ASCII character with a null byte, so the search for nulls applies only to
    // bytes without its mark.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16 && bytes.find('\0') != std::string_view::npos) {
        return "ce n’est pas un fichier texte (il contient des octets nuls) : enregistrez la liste au format CSV "
               "depuis le tableur";
    }
    return nullptr;
}

// The separator a first line "sep=;" names, as spreadsheets write it for one
// another (some quote it: "sep=;";;), and where the list starts after that
// line.
struct NamedSeparator {
    char separator;
    std::size_t listStart;
};

// With `sep=;` and CR LF, the separator is at 4 and the list starts at 7. With `"sep=;";;` and CR
// LF, it is at 5, the closing quote at 6, the two empty cells are skipped and the list starts at
// 11.
std::optional<NamedSeparator> FindNamedSeparator(std::string_view text) {
    const std::size_t quote = text.starts_with('"') ? 1 : 0;
    const std::string_view key = text.substr(quote, 4);
    // The length test also covers the reads at quote + 4 and at 6 below.
    if (text.size() < quote * 2 + 5 || !(key == "sep=" || key == "SEP=")) return std::nullopt;
    const char separator = text[quote + 4];
    // A quote or a line end already has a meaning for RecordSplitter and cannot separate cells.
    if (separator == '"' || separator == '\r' || separator == '\n') return std::nullopt;
    if (quote == 1 && text[6] != '"') return std::nullopt;
    std::size_t end = quote * 2 + 5;  // past the empty cells and blanks a spreadsheet may add
    while (end < text.size() && (text[end] == ' ' || text[end] == separator)) ++end;
    // Anything else on the line makes it an ordinary row, as in `sep=;Nom`.
    if (end < text.size() && text[end] != '\r' && text[end] != '\n') return std::nullopt;
    if (text.substr(end, 2) == "\r\n") return NamedSeparator{separator, end + 2};
    // The bound matters when the text ends right after this line: the list is then empty, and
    // listStart stays within the text.
    return NamedSeparator{separator, std::min(end + 1, text.size())};
}

}  // namespace

// The names are written last and replace any cell that `others` holds under the same titles.
ListRow::ListRow(std::size_t lineInFile, std::string familyName, std::string firstName, ColumnTexts others)
    : line(lineInFile), cells(std::move(others)) {
    cells.insert_or_assign(kFamilyColumn, std::move(familyName));
    cells.insert_or_assign(kFirstColumn, std::move(firstName));
}

// Returns a reference into `cells`, valid as long as that cell is; a missing title gives a static
// empty string, which outlives the call.
const std::string& CellIn(const ColumnTexts& cells, std::string_view title) {
    static const std::string kEmpty;
    const auto found = cells.find(title);
    return found == cells.end() ? kEmpty : found->second;
}

// Without a mark, validity decides: a lone byte E9 is not UTF-8, so the text is read as
// Windows-1252, where it is "é".
std::string DecodeListText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    if (marked) bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    if (!marked) return Windows1252ToUtf8(bytes);
    return EncodeUtf8(DecodeUtf8(bytes));  // marked as UTF-8 but not quite: the broken bytes become U+FFFD
}

namespace {

// The rows of the records `next` gives, one after the other, until none.
template <typename NextRecord>
ListReading ReadRecords(NextRecord next) {
    ListContent content;
    std::optional<Columns> columns;         // known after the first row that is neither blank nor bad
    std::optional<std::string> halfHeader;  // why, if the list turns out to have more than one column
    std::size_t mostColumns = 0;
    while (std::optional<Record> record = next()) {
        if (IsBlankRecord(*record)) continue;
        // Bad rows are set aside before the columns are looked for, so a bad first row is never
        // taken as the header and does not count in mostColumns.
        if (const Status readable = CheckRecord(*record); !readable.ok()) {
            content.badRows.push_back({record->line, readable.reason()});
            continue;
        }
        mostColumns = std::max(mostColumns, ColumnsUsed(*record));
        if (!columns) {
            const HeaderColumns named = ReadHeader(record->cells);
            if (named.family && named.first) {
                columns = Columns{named.family, named.first, {}};
            } else if (named.whole) {
                columns = Columns{named.whole, std::nullopt, {}};
            } else if (named.family || named.first) {
                // One column named alone is read as whole names for now. `Nom` over single cells
                // is fine, but `Nom;Classe` uses two columns and is refused at the end, when the
                // widest row is known.
                columns = Columns{named.family ? named.family : named.first, std::nullopt, {}};
                halfHeader = HalfHeaderReason(*record, named);
            }
            if (columns) {
                columns->others = OtherColumns(*record, *columns);
                for (const auto& [cell, title] : columns->others) content.columns.push_back(title);
                continue;
            }
            // No header: this record is itself the first row of names, so it goes on below instead
            // of being skipped.
            columns = Columns{0, 1, {}};
        }
        ColumnTexts others;
        for (const auto& [cell, title] : columns->others) {
            // Empty cells are not stored, since CellIn reads a missing title as empty anyway.
            if (std::string cellText = CellAt(*record, cell); !cellText.empty())
                others.emplace(title, std::move(cellText));
        }
        content.rows.emplace_back(record->line, CellAt(*record, columns->family), CellAt(*record, columns->first),
                                  std::move(others));
    }
    // Refuses the list whole, dropping the rows gathered so far.
    if (halfHeader && mostColumns > 1) return Problem{*halfHeader};
    return content;
}

ListReading ReadText(std::string_view text, char separator, std::size_t firstLine = 1) {
    RecordSplitter splitter(text, separator, firstLine);
    return ReadRecords([&] { return splitter.Next(); });
}

}  // namespace

ListReading ReadList(std::string_view bytes) {
    // Looks at the raw bytes: after decoding, even a binary file would be text of some kind.
    if (const char* reason = NotAListReason(bytes)) return Problem{reason};
    const std::string text = DecodeListText(bytes);
    if (const std::optional<NamedSeparator> named = FindNamedSeparator(text)) {
        return ReadText(std::string_view(text).substr(named->listStart), named->separator, 2);
    }
    return ReadText(text, FindSeparator(text));
}

// The separator is fixed, so commas and semicolons stay part of the cells. The temporary string
// lives until ReadText returns, and the rows hold copies.
ListReading ReadPastedCells(std::string_view text) {
    return ReadText(IsValidUtf8(text) ? std::string(text) : EncodeUtf8(DecodeUtf8(text)), '\t');
}

ListReading ReadSheetRows(const std::vector<SheetRow>& rows) {
    std::size_t next = 0;
    return ReadRecords([&]() -> std::optional<Record> {
        if (next == rows.size()) return std::nullopt;
        const SheetRow& row = rows[next++];
        Record record{row.line, {}, false};
        // Trimmed as RecordSplitter does, because IsBlankRecord and ColumnsUsed test for empty
        // cells.
        for (const std::string& cell : row.cells) record.cells.push_back(Trimmed(cell));
        return record;
    });
}

ListReading ReadListFile(const std::string& name, std::string_view sheet) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(name, kLargestList);
    } catch (const platform::FileError& error) {
        return Problem{"impossible de lire la liste " + Quoted(name) + " : " + error.reason() + "."};
    }
    return ReadListBytes(bytes, Quoted(name), sheet);
}

std::vector<std::string> WorkbookSheets(const std::string& name) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(name, kLargestList);
    } catch (const platform::FileError&) {
        return {};
    }
    // A file cut at kLargestList gives no sheets here; ReadListBytes then refuses it with a
    // reason.
    if (!bytes.whole || !IsZipArchive(bytes.bytes)) return {};
    Result<std::vector<std::string>> sheets = ReadSheetNames(bytes.bytes);
    return sheets.ok() ? std::move(sheets.value()) : std::vector<std::string>();
}

namespace {

ListReading ReadWorkbook(std::string_view bytes, std::string_view sheet) {
    Result<SheetTable> table = ReadSpreadsheet(bytes, sheet);
    if (!table.ok()) return table.problem();
    ListReading read = ReadSheetRows(table->rows);
    // Takes the name from the table read, not from the one asked for, so the sheet is known even
    // when the caller named none.
    if (read.ok()) read->sheet = table->sheet;
    return read;
}

}  // namespace

// The size comes first, since a cut file would be read as a shorter list without a word. `sheet`
// matters only for a workbook.
ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label, std::string_view sheet) {
    if (!bytes.whole) return Problem{"la liste " + label + " dépasse 16 Mio : ce n’est pas une liste de noms."};
    ListReading read = IsZipArchive(bytes.bytes) ? ReadWorkbook(bytes.bytes, sheet) : ReadList(bytes.bytes);
    if (!read.ok()) return Problem{"la liste " + label + " n’a pas été lue : " + read.reason() + "."};
    // A list with only bad rows passes, so that the caller can show why each was refused; a header
    // alone does not.
    if (read->rows.empty() && read->badRows.empty()) {
        const std::string where = read->sheet.empty() ? "" : " (feuille " + Quoted(read->sheet) + ")";
        return Problem{"la liste " + label + where + " ne contient aucun nom."};
    }
    return read;
}

std::string PasteRefusal(const std::string& reason) {
    return "Les cellules collées n’ont pas été reprises : " + reason + ".";
}

}  // namespace tamsel
