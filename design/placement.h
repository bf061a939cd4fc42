#pragma once

// Where the name, the date and the school's own fields go on a design, as
// the user places them: in millimetres from the top-left corner of the page
// as it is shown.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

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

// The colour a box's text is drawn in: the form's own, or one of a few
// that print well on any design.
enum class InkColour { AsForm, Black, Navy, Burgundy, DarkGrey };
inline constexpr InkColour kInkColours[] = {InkColour::AsForm, InkColour::Black, InkColour::Navy, InkColour::Burgundy,
                                            InkColour::DarkGrey};
// « noir », « bleu marine »…: as the options and the windows name them; « » for AsForm.
const char* InkColourName(InkColour colour);
// The PDF operator that sets it, "0.11 0.20 0.42 rg", each number of four
// characters; empty for AsForm.
std::string InkColourOperator(InkColour colour);

struct FieldPlacement {
    Box box;
    double fontSize = kAutomaticSize;  // in points
    Alignment alignment = Alignment::Left;
    InkColour colour = InkColour::AsForm;
    // With an automatic size, the largest it may grow to, in points; none
    // when kAutomaticSize.
    double largestSize = kAutomaticSize;
};

// A box of the school's own: a text field named after the list column that
// fills it ("Classe", "Mention"), drawn in the name's fonts.
struct ExtraBox {
    std::string field;  // UTF-8
    // Centred unless told: a FieldPlacement of its own is on the left.
    FieldPlacement placement{{}, kAutomaticSize, Alignment::Centre};
};

// More would crowd any certificate; the bound keeps a form's size in reason.
inline constexpr std::size_t kMostExtraBoxes = 20;
// As long as a list's longest column titles.
inline constexpr std::size_t kLongestFieldName = 60;

// A picture drawn into the form once, on every certificate: the head's
// signature, the school's stamp. It is fitted into its box, its proportions
// kept, and centred.
struct PictureBox {
    std::string file;  // a JPEG or PNG file, as the user named it
    // Its box; edited as a field's is, its font size and alignment unused.
    FieldPlacement placement{{}, kAutomaticSize, Alignment::Centre};
};

struct Placement {
    FieldPlacement name;
    FieldPlacement date;
    std::vector<ExtraBox> extras{};      // in the order the form lists them
    std::vector<PictureBox> pictures{};  // drawn in this order, each over the ones before
};

// Where the form prints: over the design, or on paper that already has it
// printed, where only the fields' text is wanted.
enum class Backdrop { Design, PrintedPaper };

// How far every box is moved, in millimetres, to the right and down: the
// correction of a printer that does not put its ink where the page says.
struct Offset {
    double x = 0;
    double y = 0;
};

// `placement` with every box moved by `offset`.
Placement Moved(Placement placement, Offset offset);

// What a first try gives on any page: the name centred a little above the
// middle, across most of the page's width, the date at the bottom left,
// both in automatic sizes.
Placement DefaultPlacement(PageSize page);

// A box for one more field, the `index`-th one added: centred under the
// name's default box, each under the one before.
FieldPlacement DefaultExtraPlacement(PageSize page, std::size_t index);

// Why the extra boxes' names cannot be the names of their fields, in French:
// one empty, too long, not UTF-8, with a blank at an end or a character that
// a PDF field name or a list's column title cannot carry (. , ; " = { } or a
// control), one of the name's and the date's (TextBox, TextBox1), two alike
// but for their case; or too many boxes. No value when they can.
Status CheckExtraFieldNames(const std::vector<ExtraBox>& extras);

// Why the placement cannot be used on `page` (a box of no size, or not
// wholly on the page, a picture's box included, a font size or a largest size out of bounds, an extra box's name as
// CheckExtraFieldNames says), in French; no value when it can.
Status CheckPlacement(const Placement& placement, PageSize page);

// Why the pictures' boxes cannot be used on `page`, as CheckPlacement says.
Status CheckPictureBoxes(const std::vector<PictureBox>& pictures, PageSize page);

// A length in millimetres as the messages write it: "297", "12,5".
std::string MillimetresText(double millimetres);

}  // namespace tamsel::design
