/*
 * Asks pdftk about a PDF through a ToolRunner and reads the line reports it gives. ForEachEntry
 * cuts a report into keys and values, and the readers built on it pick out the page count, the
 * form fields and the first page's geometry. CountedPages and ReadFormFields use the run's answer,
 * while ReportThroughFile has the report written to a temporary file. ReadPdfFacts runs nothing:
 * it combines two reports already fetched.
 */
#include "filler/pdftk_reports.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/french_text.h"
#include "folders/temporary_files.h"
#include "generation/form_data.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The numbers after "Key: " on a line, as pdftk writes them: a point
// whatever the locale, and thousands grouped by commas ("842 1,191").
std::vector<double> Numbers(std::string_view text) {
    // Reading stops at the first word that is not wholly a number and keeps what came before, so
    // callers check the size. "842 1,191" gives 842 and 1191: the comma is dropped, then
    // from_chars reads the digits without regard to the locale.
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string digits;
        for (const char c : text.substr(at, end - at)) {
            if (c != ',') digits += c;
        }
        double value = 0;
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || read.ec != std::errc() || read.ptr != digits.data() + digits.size()) break;
        numbers.push_back(value);
        at = end;
    }
    return numbers;
}

// Calls `line(key, value)` for each "Key: value" line.
template <typename Call>
void ForEachEntry(std::string_view report, const Call& line) {
    while (!report.empty()) {
        const std::size_t end = report.find('\n');
        std::string_view text = report.substr(0, end);
        report = end == std::string_view::npos ? std::string_view() : report.substr(end + 1);
        if (text.ends_with('\r')) text.remove_suffix(1);
        // A line without ": ", such as "---", becomes a key with an empty value. Only the first ":
        // " splits, so "FieldName: a: b" gives the value "a: b".
        const std::size_t colon = text.find(": ");
        line(text.substr(0, colon), colon == std::string_view::npos ? std::string_view() : text.substr(colon + 2));
    }
}

}  // namespace

std::optional<std::size_t> ReportedPages(std::string_view report) {
    std::optional<std::string_view> count;
    ForEachEntry(report, [&](std::string_view key, std::string_view value) {
        if (key == "NumberOfPages" && !count) count = value;
    });
    if (!count) return std::nullopt;
    std::size_t pages = 0;
    const auto read = std::from_chars(count->data(), count->data() + count->size(), pages);
    // The number must fill the value: "12" gives 12, while "12 x", an empty value or a number too
    // large gives none.
    if (read.ec == std::errc() && read.ptr == count->data() + count->size()) return pages;
    return std::nullopt;
}

std::optional<std::size_t> CountedPages(const ToolRunner& run, const std::string& formFiller, const std::string& file,
                                        const std::atomic<bool>& cancel) {
    const ToolResult result = run({formFiller, file, "dump_data"}, cancel);
    return result.answer ? ReportedPages(*result.answer) : std::nullopt;
}

std::string ReportThroughFile(const ToolRunner& run, const std::string& formFiller, const std::string& pdf,
                              const char* operation, const std::string& folder, std::size_t largest,
                              const std::atomic<bool>& cancel, std::string& said) {
    Temporary report(TemporaryNames().Next(folder, ".txt"));
    // `said` is set before the file is read, so the caller has the tool's words even when the
    // report cannot be read and the result is empty.
    said = run({formFiller, pdf, operation, "output", report.name()}, cancel).text;
    try {
        return platform::ReadFileStart(report.name(), largest).bytes;
    } catch (const platform::FileError&) {
        return {};
    }
}

Result<std::vector<std::string>> ReadFormFields(const ToolRunner& run, const std::string& formFiller,
                                                const std::string& formName, const std::atomic<bool>& cancel) {
    const ToolResult result = run({formFiller, formName, "dump_data_fields_utf8"}, cancel);
    // Cancelling is not reported as a problem: the caller gets an empty list and must check for
    // the cancel itself.
    if (result.cancelled || cancel.load()) return std::vector<std::string>();
    if (!result.answer) {
        std::string why = result.text;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ')) why.pop_back();
        const std::string reading = "impossible de lire les champs du modèle " + Quoted(formName);
        // A reason of one line follows the colon, a longer one starts below it. Without the
        // trimming above, a single line with its line feed would count as longer.
        return Problem{why.find('\n') == std::string::npos ? reading + " : " + why + "." : reading + " :\n" + why};
    }
    // A block of "Key: value" lines per field, each block opened by "---".
    std::vector<std::string> textFields;
    bool hasName = false;
    bool hasDate = false;
    std::string fieldName;
    bool text = false;
    // Decides at the end of a block, because a field's name and type come on separate lines, in
    // either order. The first "---" finds no name and adds nothing; the call after the walk closes
    // the last block, which no "---" follows.
    const auto endField = [&] {
        if (text && !fieldName.empty()) textFields.push_back(fieldName);
        fieldName.clear();
        text = false;
    };
    ForEachEntry(*result.answer, [&](std::string_view key, std::string_view value) {
        if (key == "---") endField();
        if (key != "FieldName" && key != "FieldType") return;
        if (key == "FieldName") fieldName = value;
        text = text || (key == "FieldType" && value == "Text");
        // The type is not asked here: a name field that is not of type Text counts as present, yet
        // stays out of `textFields`.
        hasName = hasName || (key == "FieldName" && value == kNameField);
        hasDate = hasDate || (key == "FieldName" && value == kDateField);
    });
    endField();
    if (hasName && hasDate) return textFields;
    const std::string name = Quoted(kNameField) + " (le nom)";
    const std::string date = Quoted(kDateField) + " (la date)";
    const std::string missing = !hasName && !hasDate ? "ni le champ " + name + " ni le champ " + date
                                                     : "pas le champ " + (hasName ? date : name);
    return Problem{"le modèle " + Quoted(formName) + " n’a " + missing +
                   " : les diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, ne "
                   "convient pas."};
}

bool PdfFacts::TurnedAwayFromTheOrigin() const {
    // fmod makes a full turn count as none: 360 gives 0, while 90 and -90 do not.
    return std::fmod(rotation, 360) != 0 && (shownLeft != 0 || shownBottom != 0);
}

std::optional<PdfFacts> ReadPdfFacts(std::string_view pageReport, std::string_view fieldsReport) {
    const std::optional<std::size_t> pages = ReportedPages(pageReport);
    if (!pages) return std::nullopt;
    PdfFacts facts;
    facts.pages = *pages;
    int pageBlocks = 0;
    double rotation = 0;
    std::vector<double> size, crop, media;
    ForEachEntry(pageReport, [&](std::string_view key, std::string_view value) {
        // Still 0 before the first PageMediaBegin, so entries ahead of it are skipped like those
        // of later pages.
        if (key == "PageMediaBegin") ++pageBlocks;
        if (pageBlocks != 1) return;  // the first page's only
        if (key == "PageMediaRotation" && !Numbers(value).empty()) rotation = Numbers(value)[0];
        if (key == "PageMediaDimensions") size = Numbers(value);
        if (key == "PageMediaRect") media = Numbers(value);
        if (key == "PageMediaCropRect") crop = Numbers(value);
    });
    // A complete crop box overrides the reported dimensions, and abs accepts its corners in either
    // order: 10 20 605 862 gives 595 by 842.
    if (crop.size() == 4) size = {std::abs(crop[2] - crop[0]), std::abs(crop[3] - crop[1])};
    const std::vector<double>& shown = crop.size() == 4 ? crop : media;
    if (shown.size() == 4) {
        facts.shownLeft = std::min(shown[0], shown[2]);
        facts.shownBottom = std::min(shown[1], shown[3]);
    }
    facts.rotation = rotation;
    if (facts.pages > 0) {
        if (size.size() != 2) return std::nullopt;
        // 90, 270 and -90 all come out as 90 and swap the sides, so 595 by 842 is shown as 842 by
        // 595; 0 and 180 leave them.
        const bool quarterTurn = std::fmod(std::abs(rotation), 180) == 90;
        facts.shownWidth = quarterTurn ? size[1] : size[0];
        facts.shownHeight = quarterTurn ? size[0] : size[1];
    }
    bool name = false, date = false;
    ForEachEntry(fieldsReport, [&](std::string_view key, std::string_view value) {
        if (key != "FieldName") return;
        ++facts.fields;
        name = name || value == kNameField;
        date = date || value == kDateField;
    });
    facts.certificateFields = name && date;
    return facts;
}

}  // namespace tamsel
