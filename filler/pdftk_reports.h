#pragma once

// What pdftk's reports say of a PDF design.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tamsel::design {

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

}  // namespace tamsel::design
