#pragma once

// What an embedded TrueType (or OpenType) font program holds: the glyphs its
// character maps give, and whether a glyph has an outline to draw.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

class FontProgram {
public:
    // Reads the program's 'cmap' and, when it has them, 'loca' and 'glyf';
    // none when the bytes are not such a font.
    static std::optional<FontProgram> Read(std::string_view bytes);

    // The glyph that the character map (platform, encoding) gives `code`;
    // none when the font has no such map or the map no such code.
    std::optional<std::uint16_t> Glyph(std::uint16_t platform, std::uint16_t encoding, std::uint32_t code) const;
    bool HasMap(std::uint16_t platform, std::uint16_t encoding) const;

    // The glyph has an outline (false for glyph 0, the missing-glyph box,
    // and for an empty glyph such as a space's). A font of CFF outlines is
    // taken to draw every glyph but glyph 0.
    bool Draws(std::uint16_t glyph) const;
    // The glyph is one of the font's, glyph 0 aside.
    bool Holds(std::uint16_t glyph) const { return glyph != 0 && glyph < glyphs_; }

private:
    using CharacterMap = std::map<std::uint32_t, std::uint16_t>;
    std::map<std::uint32_t, CharacterMap> maps_;  // by platform << 16 | encoding
    std::string outlined_;                        // a byte per glyph: 1 when it has an outline; empty: CFF
    std::uint32_t glyphs_ = 0;
};

}  // namespace tamsel
