/*
 * Converts text between UTF-8, code points, UTF-16 and Windows-1252. Decoding rests on one strict
 * step, DecodeOne: NextCodePoint turns its refusal into U+FFFD and moves on, while IsValidUtf8
 * stops there. Encoding to UTF-8 goes through AppendUtf8. ToDisplayUtf8 joins the two sides,
 * choosing by validity how to read bytes of unknown encoding. No state is kept between calls.
 */
#include "generation/utf8.h"

#include <cstddef>

namespace tamsel {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined become U+FFFD.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                           0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The code point of one Windows-1252 byte.
char32_t Windows1252CodePoint(unsigned char byte) {
    // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point: 0xE9 is é as it stands, but
    // 0x80 needs the table to become U+20AC.
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

// Decodes the sequence at `pos`; on success advances `pos` past it.
bool DecodeOne(std::string_view text, std::size_t& pos, char32_t& out) {
    // `pos` must be inside the text. On failure it stays where it was, and `out` may hold a
    // half-built value that callers must not use.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
    // 0xC0 and 0xC1 could start only overlong forms, and 0xF5 and above only values past U+10FFFF;
    // like stray continuation bytes, they are refused below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, out = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, out = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, out = lead & 0x07;
    } else {
        return false;
    }
    if (pos + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        out = (out << 6) | (next & 0x3F);
    }
    // The smallest value for each length catches overlong forms: E0 80 AF has the right bit
    // pattern but gives 0x2F, below 0x800.
    if (out < minimum || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return false;
    pos += length;
    return true;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) AppendUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    char32_t codePoint = 0;
    if (DecodeOne(text, pos, codePoint)) return codePoint;
    // Skipping one byte, not the length the lead promised, keeps a good character that follows: E2
    // 82 41 reads as U+FFFD, U+FFFD, A. It also makes every loop over `pos` end.
    ++pos;
    return kReplacement;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) result.push_back(NextCodePoint(text, pos));
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(result, c);
    return result;
}

std::u16string EncodeUtf16(std::u32string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char32_t c : text) {
        if (c >= 0x10000) {
            // The 20 bits left after subtracting 0x10000 are split in two halves: U+1F600 leaves
            // 0xF600, which gives D83D then DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::string EncodeUtf16BigEndian(std::u32string_view text) {
    std::string result;
    result.reserve(2 * text.size());
    for (const char16_t unit : EncodeUtf16(text)) {
        result += static_cast<char>((unit >> 8) & 0xFF);
        result += static_cast<char>(unit & 0xFF);
    }
    return result;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = 0;
        if (!DecodeOne(text, pos, codePoint)) return false;
    }
    return true;
}

std::string ToDisplayUtf8(std::string_view bytes) {
    // The whole text is judged at once: a single ill-formed byte makes the bytes C3 A9 elsewhere
    // show as Ã© instead of é.
    const bool utf8 = IsValidUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // NUL is well-formed UTF-8, so it has to be caught before the branch that keeps bytes as
        // they are.
        if (byte == 0) {
            AppendUtf8(out, kReplacement);
        } else if (utf8 || byte < 0x80) {
            out += c;
        } else {
            AppendUtf8(out, Windows1252CodePoint(byte));
        }
    }
    return out;
}

}  // namespace tamsel
