#include "generation/utf8.h"

#include <cstddef>

namespace tamsel {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Decodes the sequence at `pos`; on success advances `pos` past it.
bool DecodeOne(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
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
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        out = (out << 6) | (next & 0x3F);
    }
    if (out < minimum || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return false;
    pos += length;
    return true;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = 0;
        if (DecodeOne(text, pos, codePoint)) {
            result.push_back(codePoint);
        } else {
            result.push_back(kReplacement);
            ++pos;
        }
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

}  // namespace tamsel
