#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel {

// The code points of a UTF-8 text. Each byte that does not start a well-formed
// sequence (overlong forms and surrogates included) becomes U+FFFD, so any
// byte string decodes.
std::u32string DecodeUtf8(std::string_view text);

// The code point at `pos` of a UTF-8 text, as DecodeUtf8 reads it, and `pos`
// moved past it: to walk a text without decoding it whole.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// One code point appended to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes (what a French Windows system writes) as UTF-8. NUL stays
// NUL; the five bytes the code page leaves undefined become U+FFFD.
std::string Windows1252ToUtf8(std::string_view bytes);

// Code points as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

// Code points as UTF-16 units (surrogate pairs past U+FFFF).
std::u16string EncodeUtf16(std::u32string_view text);

// Code points as UTF-16BE (surrogate pairs past U+FFFF), without a
// byte-order mark: as PDF text strings hold them after theirs.
std::string EncodeUtf16BigEndian(std::u32string_view text);

// True when `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Bytes of unknown encoding made readable: kept when they are UTF-8, read as
// Windows-1252 otherwise (the encoding of a French Windows system). NUL bytes
// become U+FFFD so that no display cuts the text short.
std::string ToDisplayUtf8(std::string_view bytes);

}  // namespace tamsel
