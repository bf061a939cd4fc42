/*
 * Feeds byte strings and message texts through two functions and compares the results with tables
 * of expected answers. ReportText must give back a tool's output readable and cut at a limit, with
 * a French sentence telling how many bytes were left out. FitsPlainMessageBox must say whether a
 * text is small enough for a plain box. The helpers build inputs that land exactly on a bound or
 * one step past it, so a change of either bound shows up here.
 */
#include "generation/message_text.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

// `count` is a number of pieces, not of bytes: "ligne\n" takes six bytes a time and "é" two.
std::string Repeat(const std::string& piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// The last line ends with a line feed too, so Lines(20, 100) holds 20 × 101 = 2020 bytes.
std::string Lines(std::size_t count, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(length, 'x') + "\n";
    return text;
}

// The number comes as text because thousands are parted by a no-break space. The sentence is
// plural, so the case of one byte left out spells its own.
std::string Note(const std::string& leftOut) {
    return "\n\n[…] Texte trop long : les " + leftOut + " octets suivants ne sont pas affichés.";
}

// The megabyte case fixes this at 1000000 − 934464 = 65536 bytes. That is 6 × 10922 + 4, which is
// why "abcd" completes the text that ends at the limit.
constexpr std::size_t kLimit = kReportLimitBytes;

struct ReportCase {
    const char* label;
    std::string bytes;
    std::string shown;
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, IsShownWholeUpToTheLimitAndCutAtACharacterPastIt) {
    EXPECT_EQ(ReportText(GetParam().bytes), GetParam().shown);
}

// The limit counts the bytes as the tool wrote them, before they are made readable.
INSTANTIATE_TEST_SUITE_P(
    Table, Report,
    testing::Values(
        ReportCase{"Empty", "", ""},
        ReportCase{"AtTheLimit", Repeat("ligne\n", kLimit / 6) + "abcd", Repeat("ligne\n", kLimit / 6) + "abcd"},
        ReportCase{"AtTheLimitInWindows1252", Repeat("\xE9", kLimit), Repeat("é", kLimit)},
        ReportCase{"OneByteTooMany", Repeat("a", kLimit + 1),
                   Repeat("a", kLimit) + "\n\n[…] Texte trop long : l’octet suivant n’est pas affiché."},
        ReportCase{"TwoByteCharacterAcrossTheLimit", Repeat("a", kLimit - 1) + "é" + Repeat("b", 9),
                   Repeat("a", kLimit - 1) + Note("11")},
        ReportCase{"FourByteCharacterAcrossTheLimit", Repeat("a", kLimit - 2) + "😀b",
                   Repeat("a", kLimit - 2) + Note("5")},
        ReportCase{"Windows1252IsCutAtTheLimit", Repeat("\xA9", kLimit + 2), Repeat("©", kLimit) + Note("2")},
        ReportCase{"OneMegabyteOnOneLine", Repeat("x", 1000000), Repeat("x", kLimit) + Note("934\u00A0464")}),
    [](const testing::TestParamInfo<ReportCase>& testInfo) { return testInfo.param.label; });

struct FitCase {
    const char* label;
    std::string text;
    bool fits;
};

class PlainBox : public testing::TestWithParam<FitCase> {};

TEST_P(PlainBox, TakesAFewShortLinesOnly) { EXPECT_EQ(FitsPlainMessageBox(GetParam().text), GetParam().fits); }

// The bounds are 20 lines and 100 characters a line: a final line feed opens no 21st line, and a
// carriage return before it is not counted as a character.
INSTANTIATE_TEST_SUITE_P(Table, PlainBox,
                         testing::Values(FitCase{"Empty", "", true},
                                         FitCase{"AllLinesWithAFinalLineFeed", Lines(20, 100), true},
                                         FitCase{"OneLineTooMany", Lines(21, 1), false},
                                         FitCase{"CrLfLines", Repeat(std::string(100, 'x') + "\r\n", 20), true},
                                         FitCase{"OneCharacterTooMany", Lines(3, 10) + std::string(101, 'x'), false},
                                         FitCase{"CharactersNotBytes", Repeat("é", 100), true}),
                         [](const testing::TestParamInfo<FitCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
