// Every change made to a name on its way to the form: the table below, and
// the borrowed letters of the form's own table (borrowed_letters.h).

#include "generation/name_text.h"

#include <algorithm>

#include "generation/borrowed_letters.h"
#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// Characters are removed, or replaced, before the text is composed: so that
// a soft hyphen or a joiner between a letter and its accent does not keep
// them apart. The borrowed letters are sent after, because composing turns
// U+2126 back into U+03A9.

constexpr char32_t kRemoved = 0xFFFFFFFF;

struct Change {
    char32_t first;
    char32_t last;
    char32_t becomes;  // kRemoved: the character is dropped
};

constexpr Change kChanges[] = {
    {0x0000, 0x0008, kRemoved},  // C0 controls
    {0x0009, 0x0009, U' '},      // tab
    {0x000A, 0x000D, U' '},      // LF, VT, FF, CR: a line end is a word break
    {0x000E, 0x001F, kRemoved},  // C0 controls
    {0x007F, 0x0084, kRemoved},  // DEL, C1 controls
    {0x0085, 0x0085, U' '},      // NEL, the C1 line end
    {0x0086, 0x009F, kRemoved},  // C1 controls
    {0x00A0, 0x00A0, U' '},      // no-break space
    {0x00AD, 0x00AD, kRemoved},  // soft hyphen
    {0x2007, 0x2007, U' '},      // figure space
    {0x200B, 0x200D, kRemoved},  // zero-width space, non-joiner, joiner
    {0x2011, 0x2011, U'-'},      // non-breaking hyphen
    {0x202F, 0x202F, U' '},      // narrow no-break space
    {0x2060, 0x2060, kRemoved},  // word joiner
    {0xFEFF, 0xFEFF, kRemoved},  // byte-order mark, zero-width no-break space
};

std::u32string Tidied(const std::u32string& text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // CR LF is one line end, so one space.
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        char32_t becomes = c;
        for (const Change& change : kChanges) {
            if (c >= change.first && c <= change.last) becomes = change.becomes;
        }
        if (becomes != kRemoved) result.push_back(becomes);
    }
    return result;
}

bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Each borrowed letter as the character sent for it. A private-use character
// the form borrows, typed as it is, would print as the letter it stands for:
// it becomes the box.
std::u32string Borrowing(std::u32string text) {
    for (char32_t& c : text) {
        const auto* const found =
            std::lower_bound(std::begin(kBorrowedLetters), std::end(kBorrowedLetters), c,
                             [](const BorrowedLetter& borrowed, char32_t letter) { return borrowed.letter < letter; });
        if (found != std::end(kBorrowedLetters) && found->letter == c) {
            c = found->sent;
        } else if (IsPrivateUse(c) && std::any_of(std::begin(kBorrowedLetters), std::end(kBorrowedLetters),
                                                  [c](const BorrowedLetter& borrowed) { return borrowed.sent == c; })) {
            c = 0xFFFD;
        }
    }
    return text;
}

}  // namespace

std::string TidyName(std::string_view typed) { return platform::ComposeUnicode(EncodeUtf8(Tidied(DecodeUtf8(typed)))); }

std::string CleanName(std::string_view typed) { return WithBorrowedLetters(TidyName(typed)); }

std::string WithBorrowedLetters(std::string_view text) { return EncodeUtf8(Borrowing(DecodeUtf8(text))); }

}  // namespace tamsel
