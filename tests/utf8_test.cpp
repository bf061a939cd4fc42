#include "generation/utf8.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

struct DisplayCase {
    std::string bytes;
    std::string shown;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    EXPECT_EQ(ToDisplayUtf8(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayText,
                         testing::Values(DisplayCase{"Error: Unexpected Exception\n", "Error: Unexpected Exception\n"},
                                         DisplayCase{"Hélène Œuvray 山田", "Hélène Œuvray 山田"},
                                         DisplayCase{"H\xE9l\xE8ne", "Hélène"},
                                         DisplayCase{"\x80 \x92 \x9C \x8A", "€ ’ œ Š"},
                                         DisplayCase{"\x81\xFF", "\uFFFDÿ"},
                                         DisplayCase{std::string("a\0b", 3), "a\uFFFDb"}));

struct DecodeCase {
    const char* label;
    std::string bytes;
    std::u32string codePoints;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

// A well-formed text decodes to its code points; in any other each byte that
// starts no well-formed sequence becomes one U+FFFD and decoding goes on with
// the next byte.
TEST_P(Decoding, ReplacesEachByteThatStartsNoWellFormedSequence) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeUtf8(c.bytes), c.codePoints);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.codePoints.find(U'\uFFFD') == std::u32string::npos);
}

constexpr char32_t R = U'\uFFFD';

INSTANTIATE_TEST_SUITE_P(
    Table, Decoding,
    testing::Values(
        // The edges of each sequence length, and the edges around the surrogates.
        DecodeCase{"OneByteEdges", std::string("\0\x7F", 2), {0x00, 0x7F}},
        DecodeCase{"TwoByteEdges", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        DecodeCase{"ThreeByteEdges", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
        DecodeCase{"FourByteEdges", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        DecodeCase{"BesideTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
        // Overlong forms of "/" and of NUL; C0 and C1 only ever start overlong ones.
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}}, DecodeCase{"OverlongC1", "\xC1\xBF", {R, R}},
        DecodeCase{"OverlongNul", "\xC0\x80", {R, R}}, DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
        DecodeCase{"OverlongFourBytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        DecodeCase{"LargestOverlongThreeBytes", "\xE0\x9F\xBF", {R, R, R}},
        // UTF-16 surrogates, alone and as a pair.
        DecodeCase{"FirstHighSurrogate", "\xED\xA0\x80", {R, R, R}},
        DecodeCase{"LastLowSurrogate", "\xED\xBF\xBF", {R, R, R}},
        DecodeCase{"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
        // Beyond U+10FFFF, and the lead bytes F5 to FF that could only start it.
        DecodeCase{"JustBeyondTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"LeadF5", "\xF5\x80\x80\x80", {R, R, R, R}},
        DecodeCase{"LeadsF8ToFF", "\xF8\xFB\xFC\xFD\xFE\xFF", {R, R, R, R, R, R}},
        DecodeCase{"FiveByteForm", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        // Sequences cut short, at the end or by another character.
        DecodeCase{"TruncatedTwoBytes", "a\xC3", {U'a', R}}, DecodeCase{"TruncatedThreeBytes", "\xE2\x82", {R, R}},
        DecodeCase{"TruncatedFourBytes", "\xF0\x9F\x98", {R, R, R}},
        DecodeCase{"CutByAnAsciiLetter",
                   "\xE2\x82"
                   "A\xC3\xA9",
                   {R, R, U'A', 0xE9}},
        DecodeCase{"CutByANewLead", "\xF0\x9F\xC3\xA9", {R, R, 0xE9}},
        // Continuation bytes with no lead.
        DecodeCase{"LoneContinuationBytes", "\x80\xBF", {R, R}},
        DecodeCase{"ContinuationAfterACompleteSequence", "\xC3\xA9\xA9", {0xE9, R}}),
    [](const testing::TestParamInfo<DecodeCase>& testInfo) { return testInfo.param.label; });

TEST(Utf16BigEndian, TwoBytesEachAndSurrogatePairsPastTheBasicPlane) {
    EXPECT_EQ(EncodeUtf16BigEndian(U"Aé"), std::string("\0A\0\xE9", 4));
    EXPECT_EQ(EncodeUtf16BigEndian(U"Τ("), std::string("\x03\xA4\0(", 4));
    EXPECT_EQ(EncodeUtf16BigEndian(U"\U0001D11E"), "\xD8\x34\xDD\x1E");
    EXPECT_EQ(EncodeUtf16BigEndian(U""), "");
}

}  // namespace
}  // namespace tamsel
