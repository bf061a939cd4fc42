#pragma once

// What a PDF draws, glyph by glyph, as MuPDF draws it (`mutool trace`): the
// check that a letter is really drawn, which text extraction cannot make,
// since it reads the letters from the fonts' encodings even where a font has
// no outline for them.

#include <string>
#include <vector>

namespace tamsel::test {

// A rectangle on a page, in points from its top left corner.
struct PageArea {
    double left, top, right, bottom;
};

// The built-in form's name and date fields on its page.
inline constexpr PageArea kNameFieldArea = {96, 219, 746, 277};
inline constexpr PageArea kDateFieldArea = {96, 441.05, 320, 472.94};
// Its number's field, top right, and its code's, bottom right.
inline constexpr PageArea kNumberFieldArea = {560, 43, 800, 61};
inline constexpr PageArea kCodeFieldArea = {560, 543, 800, 557};

// A character drawn, spaces left out.
struct DrawnGlyph {
    std::string character;  // UTF-8, as the font's /ToUnicode reads it
    // Its glyph in the font: 0 is the missing-glyph box. A simple font's
    // glyphs found by name (Helvetica's "zero") have no number: -1, and
    // .notdef, the box, is 0.
    int glyph = 0;
    std::string font;
    int page = 0;                  // from 1
    double size = 0;               // the font size, in points
    double left = 0, right = 0;    // its advance, on the page
    double baseline = 0, top = 0;  // its baseline and half an em above it
    bool clipped = false;          // within a clip, a field's rectangle
    PageArea clip{};               // the clips in force, intersected
};

// Every glyph that `pdf` draws but the spaces, in drawing order.
std::vector<DrawnGlyph> DrawnGlyphs(const std::string& pdf);

// What is wrong in what is drawn, one line a glyph: a glyph 0 (the box)
// and a character drawn outside the clip it is drawn in.
std::vector<std::string> GlyphFaults(const std::vector<DrawnGlyph>& glyphs);

// The characters drawn with a glyph of their own (not the box) on `page`
// whose baseline is within `area`, in reading order: by baseline, then from
// left to right. The widgets of a field draw one name together.
std::string DrawnText(const std::vector<DrawnGlyph>& glyphs, const PageArea& area, int page = 1);

// `text` without its spaces: what DrawnText gives of it.
std::string WithoutSpaces(const std::string& text);

}  // namespace tamsel::test
