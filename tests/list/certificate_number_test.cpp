// The numbers of a numbered run: the pattern read, written out, and the
// sequence going on after the numbers a register holds.

#include "list/certificate_number.h"

#include <gtest/gtest.h>

#include "tests/list/list_engine_fixture.h"

namespace tamsel {
namespace {

using test::FixedTime;  // 1 June 2024 in Paris

// Each row is read both ways: n written under the pattern must give number, and number read back
// must give n.
struct Written {
    const char* name;
    const char* pattern;
    std::uint64_t n;
    const char* number;
};

class NumberWritten : public testing::TestWithParam<Written> {};

TEST_P(NumberWritten, AsThePatternSays) {
    const Result<NumberPattern> pattern = NumberPattern::Read(GetParam().pattern);
    // Stops here on a refused pattern, because the lines below dereference the result.
    ASSERT_TRUE(pattern.ok()) << pattern.reason();
    const std::string number = pattern->Number(GetParam().n, FixedTime());
    EXPECT_EQ(number, GetParam().number);
    // Reading back needs the same date as writing, since a date placeholder stands for that
    // moment's year or month. "{année}/{mm}-{n:3}" with 5 gives "2024/06-005", and the 5 is found
    // again behind "2024/06-".
    EXPECT_EQ(pattern->SequenceOf(number, FixedTime()), GetParam().n) << "read back";
}

// The width in {n:4} is a minimum and pads with zeros, so 6 becomes 0006, but it never cuts: 123
// under {n:2} stays 123.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberWritten,
                         testing::Values(Written{"Bare", "{n}", 7, "7"},
                                         Written{"Padded", "2027-{n:4}", 6, "2027-0006"},
                                         Written{"LongerThanItsPadding", "A{n:2}", 123, "A123"},
                                         Written{"WithTheDate", "{année}/{mm}-{n:3}", 5, "2024/06-005"},
                                         Written{"TextAfter", "N° {n} bis", 12, "N° 12 bis"}),
                         [](const testing::TestParamInfo<Written>& param) { return param.param.name; });

// says is a fragment of the reason, so the rest of the sentence can be reworded without touching
// the table.
struct Refused {
    const char* name;
    const char* pattern;
    const char* says;
};

class NumberPatternRefused : public testing::TestWithParam<Refused> {};

TEST_P(NumberPatternRefused, SaysWhy) {
    const Result<NumberPattern> pattern = NumberPattern::Read(GetParam().pattern);
    ASSERT_FALSE(pattern.ok());
    EXPECT_NE(pattern.reason().find(GetParam().says), std::string::npos) << pattern.reason();
    // Whatever the cause, the reason must also quote the whole pattern between guillemets, so that
    // the user sees which text was refused.
    EXPECT_NE(pattern.reason().find(std::string("« ") + GetParam().pattern + " »"), std::string::npos);
}

// A width of 0 makes {n:0} no sequence at all, hence the same reason as a pattern without {n}. Two
// sequences are refused even when their widths differ.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberPatternRefused,
                         testing::Values(Refused{"NoSequence", "2027-", "ne contient pas {n}"},
                                         Refused{"WidthOutOfRange", "{n:0}", "ne contient pas {n}"},
                                         Refused{"TwoSequences", "{n}-{n:2}", "deux fois {n}"},
                                         Refused{"UnknownPlaceholder", "{classe}-{n}", "{classe}"},
                                         Refused{"Unclosed", "{n}-{année", "{"}),
                         [](const testing::TestParamInfo<Refused>& param) { return param.param.name; });

// registered holds the numbers in the order of the register, blanks included, and first is the
// sequence that the next certificate must take.
struct GoingOn {
    const char* name;
    const char* pattern;
    std::vector<std::string> registered;
    std::uint64_t first;
};

class NumbersGoOn : public testing::TestWithParam<GoingOn> {};

TEST_P(NumbersGoOn, AfterTheHighestOfThePattern) {
    const Result<NumberPattern> pattern = NumberPattern::Read(GetParam().pattern);
    ASSERT_TRUE(pattern.ok());
    EXPECT_EQ(FirstNewSequence(pattern.value(), GetParam().registered, FixedTime()), GetParam().first);
}

// A registered number counts when the pattern could have written it at this date. "2027-12" is too
// short for {n:4}, so 3 is the highest and 4 comes next, while "2027-10000" has outgrown its
// padding and does count. {année} is 2024 here, so "2023-41" belongs to another sequence. The
// number of 22 digits does not fit in 64 bits and is passed over instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Registers, NumbersGoOn,
    testing::Values(GoingOn{"EmptyRegister", "2027-{n:4}", {}, 1},
                    GoingOn{"AfterTheHighestNotTheLast", "2027-{n:4}", {"2027-0005", "2027-0002", ""}, 6},
                    GoingOn{
                        "OtherPatternsIgnored", "2027-{n:4}", {"2026-0040", "2027-0003", "X2027-0099", "2027-12"}, 4},
                    GoingOn{"PastItsPadding", "2027-{n:4}", {"2027-9999", "2027-10000"}, 10001},
                    GoingOn{"ANewYearStartsAgain", "{année}-{n}", {"2023-41"}, 1},
                    GoingOn{"ThisYearGoesOn", "{année}-{n}", {"2023-41", "2024-3"}, 4},
                    GoingOn{"DigitsBeyondTheCounterIgnored", "{n}", {"1234567890123456789012", "8"}, 9}),
    [](const testing::TestParamInfo<GoingOn>& param) { return param.param.name; });

}  // namespace
}  // namespace tamsel
