#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// A family name or first name, typed or pasted (UTF-8 of any quality), as it
// goes into the form: letters and visible signs exactly as given, composed
// (Unicode NFC), with only these changes:
// - controls (C0, DEL, C1, NUL included) and the invisible U+00AD, U+FEFF,
//   U+200B to U+200D and U+2060 are removed;
// - a line end (CR LF, LF, CR, VT, FF, NEL) and the spacing variants tab,
//   U+00A0, U+2007 and U+202F become one plain space;
// - the non-breaking hyphen U+2011 becomes "-";
// - letters that the form filler has no glyph name for become the character
//   the form borrows for each (generation/borrowed_letters.h): Δ → ∆
//   (U+2206), μ → µ (U+00B5), Ω → Ω (U+2126), Ț ț, Ѐ Ѝ ѐ ѝ and most
//   Vietnamese letters → private-use characters, which the form's fonts draw
//   and read back as the letters;
// - a private-use character that the form borrows, typed as it is, becomes
//   U+FFFD (the box), never the letter it stands for.
// Bytes that are not UTF-8 become U+FFFD.
std::string CleanName(std::string_view typed);

// `text` (a date text) as given, with only the borrowed letters and the
// typed borrowed characters changed as above, so that it prints as a name
// does.
std::string WithBorrowedLetters(std::string_view text);

// The same name as a person reads it, for a file name: every change above but
// the borrowed letters, which only the form's fonts need.
std::string TidyName(std::string_view typed);

}  // namespace tamsel
