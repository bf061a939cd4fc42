#pragma once

// The QR code of each certificate of a run given an address pattern: the
// address of the row, made from the pattern's {code} and {numéro}, drawn as
// filled squares (vectors, no picture) in the form's « QR » place, the
// rectangle of its empty field of that name, so that a built-in form and a
// design carry the place alike.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tamsel {

// The field whose rectangle is the place; it is never filled.
inline constexpr const char* kQrField = "QR";

// A square of the page, in points from its lower left corner.
struct QrPlace {
    double x = 0;
    double y = 0;
    double side = 0;
};

// The modules a 150-dpi scan still reads: a module no smaller than this, in
// points (two dots of the scan).
inline constexpr double kSmallestModule = 1.0;

class QrPattern {
public:
    // The pattern "https://…/verif?c={code}", checked against what the run
    // gives: {code} only with codes, {numéro} only with numbers; the problem,
    // in French, names the pattern.
    static Result<QrPattern> Read(std::string_view pattern, bool numbered, bool coded);

    // The row's address: each placeholder replaced by the value, its
    // characters other than letters, digits and - . _ ~ percent-encoded.
    std::string Address(std::string_view number, std::string_view code) const;

private:
    std::string pattern_;
};

// The place of the form `formBytes` (plain objects, classic cross-references):
// the largest square centred in the rectangle of its field kQrField; none
// when it has no such field, or is not of that shape.
std::optional<QrPlace> ReadQrPlace(std::string_view formBytes);

// The operators that draw the QR code of `text` in black squares in `place`,
// its margin of four modules inside; the problem, in French, when the text
// is too long for a QR code or for the place (its modules would be smaller
// than kSmallestModule).
Result<std::string> QrDrawing(std::string_view text, const QrPlace& place);

// `pdfBytes`, a one-page certificate, with `drawing` over its page, as an
// incremental update; the problem when the file is not of the shape read here.
Result<std::string> WithPageDrawing(std::string_view pdfBytes, const std::string& drawing);

}  // namespace tamsel
