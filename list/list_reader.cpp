#include "list/list_reader.h"

#include <array>
#include <optional>

#include "generation/utf8.h"

namespace tamsel {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);  // half a unit at the end
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& cell) {
    std::size_t begin = 0;
    std::size_t end = cell.size();
    while (begin < end && IsBlank(cell[begin])) ++begin;
    while (end > begin && IsBlank(cell[end - 1])) --end;
    return cell.substr(begin, end - begin);
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The separator the first non-blank line uses most, outside quotes; on a tie
// the one French spreadsheets write.
char FindSeparator(std::string_view text) {
    constexpr std::array<char, 3> kSeparators = {';', '\t', ','};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    bool seenText = false;
    for (const char c : text) {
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

struct Record {
    std::size_t line = 0;
    std::vector<std::string> cells;
    bool unclosedQuote = false;
};

// Splits the text into records of cells. Line ends inside quotes belong to
// the cell (as LF) and still count as lines.
class RecordSplitter {
public:
    RecordSplitter(std::string_view text, char separator) : text_(text), separator_(separator) {}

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
                if (c == '"' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                } else if (c == '"') {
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
                cell.clear();
                ++pos_;
            } else {
                if (!IsBlank(c)) cellStarted = true;
                cell += c;
                ++pos_;
            }
        }
        record.unclosedQuote = quoted;
        record.cells.push_back(Trimmed(cell));
        return record;
    }

private:
    void SkipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

std::optional<std::string> WhatIsWrong(const Record& record) {
    if (record.unclosedQuote) return "un guillemet ouvert n’est jamais fermé";
    for (const std::string& cell : record.cells) {
        if (cell.find('\0') != std::string::npos) return "la ligne contient un caractère nul";
        if (CodePoints(cell) > kLongestCell) return "une cellule dépasse 1 000 caractères";
    }
    return std::nullopt;
}

bool IsBlankRecord(const Record& record) {
    for (const std::string& cell : record.cells) {
        if (!cell.empty()) return false;
    }
    return true;
}

// A header cell reduced to its plain lowercase letters and its digits:
// "Prénom" and "PRENOM" both become "prenom", "Last name" becomes
// "lastname"; the digits stay so that a first row of numbered stand-in names
// such as "Nom1" is read as a row, not as a header.
std::string HeaderKey(std::string_view cell) {
    constexpr std::string_view kLatin1Letters =  // U+00C0 to U+00FF without their accents
        "aaaaaaaceeeeiiiidnooooo_ouuuuyts"
        "aaaaaaaceeeeiiiidnooooo_ouuuuyty";
    std::string key;
    for (const char32_t c : DecodeUtf8(cell)) {
        if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            key += static_cast<char>(c);
        } else if (c >= 0xC0 && c <= 0xFF && kLatin1Letters[c - 0xC0] != '_') {
            key += kLatin1Letters[c - 0xC0];
        } else if (c == 0x152 || c == 0x153) {
            key += "oe";
        }
    }
    return key;
}

bool IsOneOf(const std::string& key, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (key == name) return true;
    }
    return false;
}

struct Columns {
    std::optional<std::size_t> family;
    std::optional<std::size_t> first;
};

Columns HeaderColumns(const Record& record) {
    Columns columns;
    for (std::size_t i = 0; i < record.cells.size(); ++i) {
        const std::string key = HeaderKey(record.cells[i]);
        if (!columns.family && IsOneOf(key, {"nom", "noms", "nomdefamille", "nomfamille", "nomdusage", "nomdenaissance",
                                             "lastname", "familyname", "surname", "name"})) {
            columns.family = i;
        } else if (!columns.first &&
                   IsOneOf(key, {"prenom", "prenoms", "premierprenom", "firstname", "givenname", "forename"})) {
            columns.first = i;
        }
    }
    return columns;
}

std::string CellAt(const Record& record, std::optional<std::size_t> column) {
    return column && *column < record.cells.size() ? record.cells[*column] : std::string();
}

}  // namespace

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

ListContent ReadRecords(const std::string& text, char separator) {
    RecordSplitter splitter(text, separator);
    ListContent content;
    std::optional<Columns> columns;  // known after the first row that is neither blank nor bad
    while (std::optional<Record> record = splitter.Next()) {
        if (IsBlankRecord(*record)) continue;
        if (const std::optional<std::string> problem = WhatIsWrong(*record)) {
            content.badRows.push_back({record->line, *problem});
            continue;
        }
        if (!columns) {
            const Columns named = HeaderColumns(*record);
            if (named.family || named.first) {
                columns = named;
                if (!columns->family) columns->family = columns->first == std::size_t{0} ? 1 : 0;
                continue;
            }
            columns = Columns{0, 1};
        }
        content.rows.push_back({record->line, CellAt(*record, columns->family), CellAt(*record, columns->first)});
    }
    return content;
}

}  // namespace

ListContent ReadList(std::string_view bytes) {
    const std::string text = DecodeListText(bytes);
    return ReadRecords(text, FindSeparator(text));
}

ListContent ReadPastedCells(std::string_view text) {
    return ReadRecords(IsValidUtf8(text) ? std::string(text) : EncodeUtf8(DecodeUtf8(text)), '\t');
}

}  // namespace tamsel
