#pragma once

// Small forms whose fields' fonts draw known letters, made here from a
// TrueType program of three glyphs: 0 the box, 1 an outline, 2 an empty
// glyph. The fonts, by their key in the form's resources:
// - Ascii: WinAnsi, draws every printable ASCII character (a Unicode map);
// - OnlyA: symbolic, draws "A" at code 1 and has an empty glyph for the
//   space (code 2) and for "z" (code 3), through its /Differences;
// - OnlyB: symbolic, draws "B" at code 1.
// Every code is 600 thousandths wide; the font box is [0 -200 1000 800].

#include <string>
#include <vector>

namespace tamsel::test {

// A widget of a field: its font key and size, and what else its dictionary holds.
struct FixtureWidget {
    std::string font;
    int size = 12;
    std::string more = "";  // e.g. "/DR << … >>"
};

struct FixtureField {
    std::string name;
    std::vector<FixtureWidget> widgets;  // one: the field is its own widget
    std::string rect = "[0 0 100 20]";
};

// `bytes` deflated, with zlib's header, as a /FlateDecode stream holds them.
std::string Compressed(const std::string& bytes);

// A one-page form of `fields`; the fonts' program compressed when `compressed`.
std::string FontForm(const std::vector<FixtureField>& fields, bool compressed = false);

// The certificate's two fields, TextBox and TextBox1, drawn with these fonts
// and sizes.
std::string CertificateForm(const std::string& nameFont, const std::string& dateFont, int dateSize = 12);

}  // namespace tamsel::test
