/*
 * Turns the raw bytes of a font into lookups from character code to glyph number, with a mark for
 * each glyph that has an outline. FontProgram::Read walks the table directory first, then hands
 * each 'cmap' record to ReadMap, and for TrueType outlines ends by comparing neighbouring offsets
 * in 'loca'. The bytes are read through Bytes, whose bounds check turns a read past the end into
 * zero or none. The finished FontProgram keeps its own maps and marks and no view into the bytes,
 * so the input may go once Read has returned.
 */
#include "pdf/font_program.h"

namespace tamsel {
namespace {

// More codes than any font maps: a map claiming more is not read further,
// so that a damaged one does not keep the program reading for minutes.
constexpr std::size_t kMostMapped = std::size_t{1} << 18;

// Big-endian numbers of the font's bytes; reading past the end gives none.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    // The count is compared with what is left after `at`, not added to it, so that a huge offset
    // cannot wrap round and pass. The first test keeps the subtraction from going below zero.
    bool Has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    std::optional<std::uint32_t> Number(std::size_t at, std::size_t count) const {
        if (!Has(at, count)) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }
    // A missing number reads as 0 here, the same as a stored 0. Where the difference matters, the
    // caller asks Has or Number first.
    std::uint32_t U16(std::size_t at) const { return Number(at, 2).value_or(0); }
    std::uint32_t U32(std::size_t at) const { return Number(at, 4).value_or(0); }
    std::string_view Tag(std::size_t at) const { return Has(at, 4) ? bytes_.substr(at, 4) : std::string_view(); }

private:
    std::string_view bytes_;
};

struct Table {
    std::size_t offset = 0;
    std::size_t length = 0;
};

using CharacterMap = std::map<std::uint32_t, std::uint16_t>;

// Maps `code` to `glyph` (glyph 0 maps nothing); false once the map has
// been given kMostMapped codes.
bool Add(CharacterMap& map, std::size_t& given, std::uint32_t code, std::uint32_t glyph) {
    // emplace keeps the first glyph given for a code, so a later segment or group that overlaps an
    // earlier one changes nothing. Codes of glyph 0 are left out but still counted below, which
    // bounds the time spent as well as the size of the map.
    if (glyph != 0) map.emplace(code, static_cast<std::uint16_t>(glyph));
    return ++given < kMostMapped;
}

// Formats 0, 4, 6 and 12, those of fonts made for PDF files; other formats
// map nothing.
CharacterMap ReadMap(const Bytes& font, std::size_t at) {
    CharacterMap map;
    std::size_t given = 0;
    switch (font.U16(at)) {
        case 0:
            for (std::uint32_t code = 0; code < 256 && font.Has(at + 6 + code, 1); ++code) {
                // The result of Add can be ignored here and in format 6: 256 and 65535 codes at
                // most stay below the limit of 262144.
                Add(map, given, code, font.Number(at + 6 + code, 1).value_or(0));
            }
            break;
        case 4: {
            // The field holds twice the number of segments. Four arrays of 16-bit numbers follow,
            // with two bytes of padding after the first: for 2 segments the ends are at 14, the
            // starts at 20, the deltas at 24 and the range offsets at 28, counted from `at`.
            const std::size_t segments = font.U16(at + 6) / 2;
            const std::size_t ends = at + 14;
            const std::size_t starts = ends + 2 * segments + 2;
            const std::size_t deltas = starts + 2 * segments;
            const std::size_t offsets = deltas + 2 * segments;
            for (std::size_t s = 0; s < segments && font.Has(offsets + 2 * s, 2); ++s) {
                const std::uint32_t end = font.U16(ends + 2 * s);
                const std::uint32_t delta = font.U16(deltas + 2 * s);
                const std::uint32_t rangeOffset = font.U16(offsets + 2 * s);
                bool room = true;
                for (std::uint32_t code = font.U16(starts + 2 * s); code <= end && room; ++code) {
                    std::uint32_t glyph = 0;
                    if (rangeOffset == 0) {
                        // The sum is meant modulo 65536, which the mask below applies: code 0x41
                        // with delta 0xFFE3 gives 0x10024, so glyph 0x24.
                        glyph = code + delta;
                    } else {
                        // The range offset counts from its own place in the file, not from the
                        // start of the map. The fourth code of a segment reads 6 bytes beyond the
                        // segment's first glyph.
                        const std::size_t place = offsets + 2 * s + rangeOffset + 2 * (code - font.U16(starts + 2 * s));
                        glyph = font.U16(place);
                        if (glyph != 0) glyph += delta;
                    }
                    room = Add(map, given, code, glyph & 0xFFFF);
                }
                if (!room) break;
            }
            break;
        }
        case 6: {
            const std::uint32_t first = font.U16(at + 6);
            const std::uint32_t count = font.U16(at + 8);
            for (std::uint32_t i = 0; i < count && font.Has(at + 10 + 2 * i, 2); ++i) {
                Add(map, given, first + i, font.U16(at + 10 + 2 * i));
            }
            break;
        }
        case 12: {
            const std::uint32_t groups = font.U32(at + 12);
            bool room = true;
            for (std::uint32_t g = 0; g < groups && room && font.Has(at + 16 + 12 * std::size_t{g}, 12); ++g) {
                const std::size_t group = at + 16 + 12 * std::size_t{g};
                const std::uint32_t last = font.U32(group + 4);
                std::uint32_t glyph = font.U32(group + 8);
                for (std::uint32_t code = font.U32(group); code <= last && room; ++code) {
                    room = Add(map, given, code, glyph++ & 0xFFFF);
                    // Without this stop a group ending at the largest 32-bit number would wrap to
                    // code 0 and go on, since no code is greater than `last`.
                    if (code == 0xFFFFFFFF) break;
                }
            }
            break;
        }
        default: break;
    }
    return map;
}

}  // namespace

std::optional<FontProgram> FontProgram::Read(std::string_view bytes) {
    const Bytes font(bytes);
    const std::string_view version = font.Tag(0);
    const bool outlinesOfCff = version == "OTTO";
    if (!outlinesOfCff && version != std::string_view("\0\1\0\0", 4) && version != "true") return std::nullopt;
    std::map<std::string_view, Table> tables;
    const std::size_t count = font.U16(4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16 * i;
        const Table table{font.U32(entry + 8), font.U32(entry + 12)};
        // One entry or table reaching past the end refuses the whole font, so later reads can rely
        // on each table's offset and length lying inside the bytes.
        if (!font.Has(entry, 16) || !font.Has(table.offset, table.length)) return std::nullopt;
        tables[font.Tag(entry)] = table;
    }
    if (!tables.count("cmap") || !tables.count("maxp")) return std::nullopt;

    FontProgram program;
    program.glyphs_ = font.U16(tables["maxp"].offset + 4);
    const std::size_t cmap = tables["cmap"].offset;
    for (std::size_t i = 0, maps = font.U16(cmap + 2); i < maps; ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        if (!font.Has(record, 8)) return std::nullopt;
        const std::uint32_t key = font.U16(record) << 16 | font.U16(record + 2);
        // The key packs both numbers: platform 3, encoding 1 is 0x00030001. When two records share
        // a key the first one counts.
        if (!program.maps_.count(key)) program.maps_[key] = ReadMap(font, cmap + font.U32(record + 4));
    }
    // outlined_ stays empty here, which is how Draws recognises a font with CFF outlines.
    if (outlinesOfCff) return program;

    // A glyph's outline is the bytes from its place in 'loca' to the next one's.
    if (!tables.count("loca") || !tables.count("glyf") || !tables.count("head")) return std::nullopt;
    const bool longOffsets = font.U16(tables["head"].offset + 50) != 0;
    const Table loca = tables["loca"];
    const auto place = [&](std::uint32_t glyph) -> std::optional<std::uint32_t> {
        const std::optional<std::uint32_t> value = longOffsets ? font.Number(loca.offset + 4 * std::size_t{glyph}, 4)
                                                               : font.Number(loca.offset + 2 * std::size_t{glyph}, 2);
        // The entry must lie inside 'loca' itself, not just inside the font. A font of 10 glyphs
        // needs 11 entries, so 22 bytes with short offsets, which are stored halved and doubled
        // again below.
        if (!value || (longOffsets ? 4 : 2) * (std::size_t{glyph} + 1) > loca.length) return std::nullopt;
        return longOffsets ? *value : *value * 2;
    };
    program.outlined_.assign(program.glyphs_, '\0');
    for (std::uint32_t glyph = 0; glyph < program.glyphs_; ++glyph) {
        const std::optional<std::uint32_t> start = place(glyph);
        const std::optional<std::uint32_t> end = place(glyph + 1);
        if (!start || !end) return std::nullopt;
        // Equal offsets mean a glyph without outline, such as a space.
        program.outlined_[glyph] = *end > *start && *end <= tables["glyf"].length ? '\1' : '\0';
    }
    return program;
}

std::optional<std::uint16_t> FontProgram::Glyph(std::uint16_t platform, std::uint16_t encoding,
                                                std::uint32_t code) const {
    const auto map = maps_.find(std::uint32_t{platform} << 16 | encoding);
    if (map == maps_.end()) return std::nullopt;
    const auto glyph = map->second.find(code);
    if (glyph == map->second.end()) return std::nullopt;
    return glyph->second;
}

// A map in a format that ReadMap does not read is still listed, but empty: this gives true while
// Glyph gives none for each code.
bool FontProgram::HasMap(std::uint16_t platform, std::uint16_t encoding) const {
    return maps_.count(std::uint32_t{platform} << 16 | encoding) != 0;
}

bool FontProgram::Draws(std::uint16_t glyph) const {
    // Holds comes first because it also keeps the index below inside outlined_, which has one byte
    // for each glyph.
    if (!Holds(glyph)) return false;
    return outlined_.empty() || outlined_[glyph] != '\0';
}

}  // namespace tamsel
