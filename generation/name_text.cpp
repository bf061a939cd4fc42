// Every change made to a name on its way to the form, in one table.

#include "generation/name_text.h"

#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// Characters are removed, or replaced, before the text is composed or after:
// before, so that a soft hyphen or a joiner between a letter and its accent
// does not keep them apart; after, for the look-alikes, because composing
// turns U+2126 back into U+03A9.
enum class Stage { kBeforeComposing, kAfterComposing };

constexpr char32_t kRemoved = 0xFFFFFFFF;

struct Change {
    Stage stage;
    char32_t first;
    char32_t last;
    char32_t becomes;  // kRemoved: the character is dropped
};

constexpr Change kChanges[] = {
    {Stage::kBeforeComposing, 0x0000, 0x0008, kRemoved},  // C0 controls
    {Stage::kBeforeComposing, 0x0009, 0x0009, U' '},      // tab
    {Stage::kBeforeComposing, 0x000A, 0x000D, U' '},      // LF, VT, FF, CR: a line end is a word break
    {Stage::kBeforeComposing, 0x000E, 0x001F, kRemoved},  // C0 controls
    {Stage::kBeforeComposing, 0x007F, 0x0084, kRemoved},  // DEL, C1 controls
    {Stage::kBeforeComposing, 0x0085, 0x0085, U' '},      // NEL, the C1 line end
    {Stage::kBeforeComposing, 0x0086, 0x009F, kRemoved},  // C1 controls
    {Stage::kBeforeComposing, 0x00A0, 0x00A0, U' '},      // no-break space
    {Stage::kBeforeComposing, 0x00AD, 0x00AD, kRemoved},  // soft hyphen
    {Stage::kBeforeComposing, 0x2007, 0x2007, U' '},      // figure space
    {Stage::kBeforeComposing, 0x200B, 0x200D, kRemoved},  // zero-width space, non-joiner, joiner
    {Stage::kBeforeComposing, 0x2011, 0x2011, U'-'},      // non-breaking hyphen
    {Stage::kBeforeComposing, 0x202F, 0x202F, U' '},      // narrow no-break space
    {Stage::kBeforeComposing, 0x2060, 0x2060, kRemoved},  // word joiner
    {Stage::kBeforeComposing, 0xFEFF, 0xFEFF, kRemoved},  // byte-order mark, zero-width no-break space
    // The form filler finds these letters' glyphs only under the code of
    // their look-alike.
    {Stage::kAfterComposing, 0x0394, 0x0394, 0x2206},  // Δ → increment sign
    {Stage::kAfterComposing, 0x03A9, 0x03A9, 0x2126},  // Ω → ohm sign
    {Stage::kAfterComposing, 0x03BC, 0x03BC, 0x00B5},  // μ → micro sign
    {Stage::kAfterComposing, 0x021A, 0x021A, 0x0162},  // Ț → Ţ
    {Stage::kAfterComposing, 0x021B, 0x021B, 0x0163},  // ț → ţ
};

std::u32string Apply(Stage stage, const std::u32string& text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // CR LF is one line end, so one space.
        if (stage == Stage::kBeforeComposing && c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        char32_t becomes = c;
        for (const Change& change : kChanges) {
            if (change.stage == stage && c >= change.first && c <= change.last) becomes = change.becomes;
        }
        if (becomes != kRemoved) result.push_back(becomes);
    }
    return result;
}

}  // namespace

std::string TidyName(std::string_view typed) {
    return platform::ComposeUnicode(EncodeUtf8(Apply(Stage::kBeforeComposing, DecodeUtf8(typed))));
}

std::string CleanName(std::string_view typed) {
    return EncodeUtf8(Apply(Stage::kAfterComposing, DecodeUtf8(TidyName(typed))));
}

}  // namespace tamsel
