#include "list/certificate_register.h"

#include <array>

#include "base/french_text.h"
#include "folders/paths.h"
#include "list/list_checks.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeading = "Numéro;Code;Nom;Prénom;Autres colonnes;Date;Fichier;SHA-256;Fait le;État";
constexpr std::size_t kCells = 10;
// Far more lines than a school makes; a longer file is not a register.
constexpr std::size_t kLargestRegister = std::size_t{256} << 20;

std::array<std::string*, kCells> CellsOf(RegisterLine& line) {
    return {&line.number,   &line.code, &line.familyName, &line.firstName, &line.otherColumns,
            &line.dateText, &line.file, &line.sha256,     &line.madeAt,    &line.state};
}

// True when a spreadsheet would run `text` as a formula ("=HYPERLINK(…)",
// "+1", "-2", "@SUM(…)", or one of those after a tab or a carriage return),
// or when it is such a text behind apostrophes, so that the apostrophe
// Cell adds is told from one the text began with.
bool LooksLikeFormula(std::string_view text) {
    const std::size_t start = text.find_first_not_of('\'');
    return start < text.size() && std::string_view("=+-@\t\r").find(text[start]) != std::string_view::npos;
}

// A cell as a spreadsheet reads it back: behind an apostrophe when it looks
// like a formula, which the spreadsheet then shows as text; quoted when it
// holds a separator, a quote or a line end.
std::string Cell(const std::string& value) {
    const std::string text = LooksLikeFormula(value) ? "'" + value : value;
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The cells of the records of `text`, quotes read as Cell writes them.
std::vector<std::vector<std::string>> Records(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                cells.back() += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            cells.emplace_back();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            records.push_back(std::move(cells));
            cells.assign(1, {});
        } else {
            cells.back() += c;
        }
    }
    if (cells.size() > 1 || !cells.front().empty()) records.push_back(std::move(cells));
    return records;
}

// What Cell wrote `cell` for.
std::string ValueOf(const std::string& cell) {
    const bool escaped = cell.starts_with('\'') && LooksLikeFormula(std::string_view(cell).substr(1));
    return escaped ? cell.substr(1) : cell;
}

// The lines of the register `name`, `notRegisterEnd` ending the problem
// when it is some other file.
Result<std::vector<RegisterLine>> ReadRegisterSaying(const std::string& name, std::string_view notRegisterEnd) {
    platform::FileStart start;
    try {
        start = platform::ReadRegularFileStart(name, kLargestRegister);
    } catch (const platform::FileError& error) {
        return Problem{"le registre " + Quoted(name) + " ne peut pas être lu : " + error.reason() + "."};
    }
    Result<std::vector<RegisterLine>> lines =
        start.whole ? ReadRegisterText(start.bytes) : Result<std::vector<RegisterLine>>(Problem{"il est trop long"});
    if (!lines.ok()) {
        return Problem{"le fichier " + Quoted(name) + " n’est pas un registre de Tamsel (" + lines.reason() + ")" +
                       std::string(notRegisterEnd)};
    }
    return lines;
}

std::string TwoDigits(int value) {
    std::string digits = value >= 0 && value < 10 ? "0" : "";
    return digits.append(std::to_string(value));
}

}  // namespace

std::string RegisterText(const std::vector<RegisterLine>& lines) {
    std::string text(kByteOrderMark);
    text.append(kHeading).append("\r\n");
    for (RegisterLine line : lines) {
        const std::array<std::string*, kCells> cells = CellsOf(line);
        for (std::size_t i = 0; i < kCells; ++i) text.append(i == 0 ? "" : ";").append(Cell(*cells[i]));
        text += "\r\n";
    }
    return text;
}

Result<std::vector<RegisterLine>> ReadRegisterText(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::size_t headingEnd = text.find_first_of("\r\n");
    if (text.substr(0, headingEnd) != kHeading) {
        return Problem{"il ne commence pas par la ligne de titres d’un registre de Tamsel"};
    }
    std::vector<RegisterLine> lines;
    for (const std::vector<std::string>& record :
         Records(headingEnd == std::string_view::npos ? std::string_view() : text.substr(headingEnd))) {
        if (record.size() == 1 && record.front().empty()) continue;
        RegisterLine line;
        const std::array<std::string*, kCells> cells = CellsOf(line);
        for (std::size_t i = 0; i < kCells && i < record.size(); ++i) *cells[i] = ValueOf(record[i]);
        lines.push_back(std::move(line));
    }
    return lines;
}

Result<std::vector<RegisterLine>> ReadRegisterFile(const std::string& name) { return ReadRegisterSaying(name, "."); }

Result<std::vector<RegisterLine>> ReadRegister(const std::string& folder) {
    const std::string name = InFolder(folder, kRegisterName);
    // A folder not made yet has none (Windows tells a missing folder apart).
    if (platform::FileIsMissing(name) || platform::KindOf(folder) == platform::FileKind::Missing) {
        return std::vector<RegisterLine>{};
    }
    return ReadRegisterSaying(name,
                              " ; il est gardé tel quel : renommez-le ou choisissez un autre dossier des diplômes.");
}

Status WriteRegister(const std::string& folder, const std::vector<RegisterLine>& lines, const std::string& temporary) {
    try {
        platform::NewFile file(temporary);
        file.Write(RegisterText(lines));
        file.Close();
        platform::RenameReplacing(temporary, InFolder(folder, kRegisterName));
    } catch (const platform::FileError& error) {
        platform::DeleteFileIgnoringResult(temporary);
        return Problem{error.reason()};
    }
    return {};
}

std::string IsoLocalTime(std::int64_t secondsSinceEpoch) {
    const std::optional<platform::CalendarTime> t = platform::ToLocalTime(secondsSinceEpoch);
    if (!t) return {};
    return std::to_string(t->year) + "-" + TwoDigits(t->month) + "-" + TwoDigits(t->day) + "T" + TwoDigits(t->hour) +
           ":" + TwoDigits(t->minute) + ":" + TwoDigits(t->second);
}

}  // namespace tamsel
