#pragma once

// Where the name and the date go on a design, as the user places them: in
// millimetres from the top-left corner of the page as it is shown.

#include <optional>
#include <string>

namespace tamsel::design {

inline constexpr double kPointsPerMillimetre = 72 / 25.4;

// The page as shown (its rotation applied), in millimetres.
struct PageSize {
    double width = 0;
    double height = 0;
};

// A rectangle on the page, in millimetres from its top-left corner.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The values of a text field's /Q.
enum class Alignment { Left = 0, Centre = 1, Right = 2 };

// What the form filler draws text by: 0 is automatic, as large as the box's
// height allows and smaller for a text too long for its width.
inline constexpr double kAutomaticSize = 0;
inline constexpr double kSmallestSize = 4;
inline constexpr double kLargestSize = 200;

struct FieldPlacement {
    Box box;
    double fontSize = kAutomaticSize;  // in points
    Alignment alignment = Alignment::Left;
};

struct Placement {
    FieldPlacement name;
    FieldPlacement date;
};

// What a first try gives on any page: the name centred a little above the
// middle, across most of the page's width, the date at the bottom left,
// both in automatic sizes.
Placement DefaultPlacement(PageSize page);

// Why the placement cannot be used on `page` (a box of no size, or not
// wholly on the page, a font size out of bounds), in French; no value when
// it can.
std::optional<std::string> CheckPlacement(const Placement& placement, PageSize page);

// A length in millimetres as the messages write it: "297", "12,5".
std::string MillimetresText(double millimetres);

// `value` with `decimals` decimals and a point, whatever the locale: as PDF
// writes numbers.
std::string DecimalText(double value, int decimals);

}  // namespace tamsel::design
