#pragma once

// What pdftk's reports say: the pages of dump_data, the fields of
// dump_data_fields (and its UTF-8 twin), read by one reader of their
// "Key: value" lines, for the list and the design alike.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "filler/tool_runner.h"

namespace tamsel {

// The pages a report of the form filler's dump_data gives on its line
// "NumberOfPages: N"; none when it has no such line.
std::optional<std::size_t> ReportedPages(std::string_view report);

// The pages of `file`, as the form filler's dump_data counts them; none when
// it cannot.
std::optional<std::size_t> CountedPages(const ToolRunner& run, const std::string& formFiller, const std::string& file,
                                        const std::atomic<bool>& cancel);

// What the form filler's `operation` (dump_data, dump_data_fields) reports
// on `pdf`, written to a temporary file of `folder` and read back, at most
// `largest` bytes: what the tool prints beside it is kept only as a problem
// to show, in `said`. Empty when it wrote no report.
std::string ReportThroughFile(const ToolRunner& run, const std::string& formFiller, const std::string& pdf,
                              const char* operation, const std::string& folder, std::size_t largest,
                              const std::atomic<bool>& cancel, std::string& said);

// The names of the form's text fields, in the form's order, as the form
// filler `formFiller` reads them (one run of its dump_data_fields_utf8); none
// when interrupted. A form without the two fields the certificates are
// filled through is refused: one whose fields were renamed, or a flattened
// copy, would give blank certificates without a word.
Result<std::vector<std::string>> ReadFormFields(const ToolRunner& run, const std::string& formFiller,
                                                const std::string& formName, const std::atomic<bool>& cancel);

struct PdfFacts {
    std::size_t pages = 0;
    // The first page as a viewer shows it, in points: its crop box (or
    // media box), turned by its rotation.
    double shownWidth = 0;
    double shownHeight = 0;
    std::size_t fields = 0;
    // It has the certificate's name and date fields: a Tamsel form.
    bool certificateFields = false;
    // The first page's rotation, and the lower left corner of the box it is
    // shown from, unturned.
    double rotation = 0;
    double shownLeft = 0;
    double shownBottom = 0;

    // Turned, and shown from a box away from the origin: what pdftk's
    // background step misplaces.
    bool TurnedAwayFromTheOrigin() const;
};

// From the reports of dump_data and dump_data_fields; no value when the
// first is not one.
std::optional<PdfFacts> ReadPdfFacts(std::string_view pageReport, std::string_view fieldsReport);

}  // namespace tamsel
