#pragma once

// What each text field of a form draws its value with, read from the form
// as the form filler reads it: each widget of the field, the font its
// default appearance names, the code pdftk gives each character through
// that font's encoding, and whether the glyph a viewer draws for that code
// has an outline in the embedded font program.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// One widget of a text field, and how the form filler draws a value in it.
struct WidgetFont {
    std::map<char16_t, std::uint8_t> codes;  // pdftk's code for a character; any other gets code 0
    std::array<int, 256> widths{};           // of each code, in thousandths of the font size
    std::bitset<256> outlined;               // the code's glyph has an outline
    std::bitset<256> present;                // the code's glyph is one of the font's, empty or not
    double size = 0;                         // of the default appearance; 0: automatic
    // What the automatic size is made from: the box, its border, the font's
    // bounding box (thousandths); fixed when the text is not on one line.
    double boxWidth = 0;
    double boxHeight = 0;
    double borderWidth = 1;
    bool doubleBorder = false;  // beveled or inset
    double boundsRight = 0;
    double boundsBottom = 0;
    bool oneLine = true;

    std::uint8_t Code(char16_t unit) const;
};

struct TextFieldFonts {
    std::string name;  // in full, as the form filler names it ("parent.kid")
    std::vector<WidgetFont> widgets;
};

struct FormFonts {
    std::vector<TextFieldFonts> fields;

    // The field of that name; none when the form has no such text field.
    const TextFieldFonts* Field(std::string_view name) const;
};

// The text fields of the PDF file `bytes` (a classic cross-reference
// table), or why they cannot be read.
Result<FormFonts> ReadFormFonts(std::string_view bytes);

// The characters of `value` (UTF-8, as the form data sends it) that no
// widget of the field draws: each once, in the order of the text. A space
// needs a glyph of the font, empty or not; any other character an outline.
std::vector<std::u32string> UndrawnCharacters(const TextFieldFonts& field, std::string_view value);

// The size the form filler gives `value` in a widget of automatic size (it
// never goes under 4 pt); none when the widget's size is fixed.
std::optional<double> AutomaticSize(const WidgetFont& widget, std::u16string_view value);

}  // namespace tamsel
