// Numbers shown as a French spreadsheet shows them under a format code.

#include "list/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

// Feeds numbers and format codes to FormatNumber and compares the text with what a French
// spreadsheet displays. One parameterised test serves two tables, one of plain numbers and one of
// dates, where the value is a count of days with the time as its fraction. Most date cases take
// their code from BuiltInNumberFormat, which the last test checks by itself.
struct FormatCase {
    const char* label;
    double value;
    std::string code;
    std::string shown;
    // Left out by the cases that count from 1900. The one that sets it uses 43844 where the others
    // have 45306: the two origins lie 1462 days apart, and both values mean 15/01/2024.
    bool date1904 = false;
};

class NumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, ShowsTheValueAsTheSpreadsheetDoes) {
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().code, GetParam().date1904), GetParam().shown);
}

const std::string kDate(BuiltInNumberFormat(14));

// A comma after the last digit divides by a thousand, so 1234567 under "0.0," is 1234.567 and
// shows as "1234,6". Sections are split by semicolons into positive, negative and zero: -4 under
// "0;(0)" takes the second, which replaces the minus sign with its brackets. Ten zeros in the
// phone code bring back the leading 0 of a nine-digit value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberFormat,
    testing::Values(
        FormatCase{"general_integer", 20240101, "General", "20240101"},
        FormatCase{"general_long_identifier", 123456789012, "General", "123456789012"},
        FormatCase{"general_huge", 1.5e20, "General", "1,5E+20"},
        FormatCase{"general_decimal_comma", 12.5, "General", "12,5"},
        FormatCase{"general_rounding_noise", 0.1 + 0.2, "General", "0,3"},
        FormatCase{"general_negative", -3.25, "General", "-3,25"},
        FormatCase{"fixed_decimals", 15.256, "0.00", "15,26"}, FormatCase{"padded_integer", 7, "000", "007"},
        FormatCase{"optional_decimals", 12.5, "0.##", "12,5"},
        FormatCase{"grouped_thousands", 1234567.891, "#,##0.00", "1\u00A0234\u00A0567,89"},
        FormatCase{"scaled_by_thousands", 1234567, "0.0,", "1234,6"}, FormatCase{"percent", 0.175, "0.0%", "17,5%"},
        FormatCase{"scientific", 12345, "0.00E+00", "1,23E+04"},
        FormatCase{"quoted_text_and_escapes", 14.5, "0.0\" /20\"", "14,5 /20"},
        FormatCase{"phone_number_groups", 612345678, "00\" \"00\" \"00\" \"00\" \"00", "06 12 34 56 78"},
        FormatCase{"negative_section", -4, "0;(0)", "(4)"}, FormatCase{"zero_section", 0, "0;-0;\"néant\"", "néant"},
        FormatCase{"colour_and_currency", -12.5, "#,##0.00\\ [$€-40C];[Red]-#,##0.00\\ [$€-40C]", "-12,50 €"},
        FormatCase{"text_section_ignored", 3, "0.0;-0.0;0.0;@", "3,0"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// "mm" is a month in a date but minutes after an hour: 0.5 is noon and 7/1440 adds seven minutes,
// giving "12:07". In brackets the hours are not cut at 24, so 1.5 days make "36:00". Day 60 is
// shown as 29/02/1900, a date the calendar lacks, which is why 61 has to be the first of March. A
// negative value has no date and is shown as a number.
INSTANTIATE_TEST_SUITE_P(Dates, NumberFormat,
                         testing::Values(FormatCase{"built_in_date_day_first", 45306, kDate, "15/01/2024"},
                                         FormatCase{"date_and_time", 45306.75, "dd/mm/yyyy hh:mm", "15/01/2024 18:00"},
                                         FormatCase{"french_month_names", 45306, "d mmmm yyyy", "15 janvier 2024"},
                                         FormatCase{"french_day_names", 45306, "dddd d mmm", "lundi 15 janv."},
                                         FormatCase{"short_year", 45306, "dd/mm/yy", "15/01/24"},
                                         FormatCase{"minutes_after_hours", 0.5 + 7.0 / 1440, "h:mm", "12:07"},
                                         FormatCase{"twelve_hours", 0.75, "h:mm AM/PM", "6:00 PM"},
                                         FormatCase{"elapsed_hours", 1.5, "[h]:mm", "36:00"},
                                         FormatCase{"first_of_march_1900", 61, kDate, "01/03/1900"},
                                         FormatCase{"the_day_1900_did_not_have", 60, kDate, "29/02/1900"},
                                         FormatCase{"before_the_missing_day", 59, kDate, "28/02/1900"},
                                         FormatCase{"first_day_of_1900", 1, kDate, "01/01/1900"},
                                         FormatCase{"counted_from_1904", 43844, kDate, "15/01/2024", true},
                                         FormatCase{"locale_prefix_of_a_date", 45306, "[$-40C]dd/mm/yyyy",
                                                    "15/01/2024"},
                                         FormatCase{"negative_is_no_date", -1, kDate, "-1"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// An id without a known code, such as 163, falls back on "General" and is not an error.
TEST(BuiltInNumberFormat, KnownIdsHaveTheirFrenchCodeAndOthersAreGeneral) {
    EXPECT_EQ(BuiltInNumberFormat(14), "dd/mm/yyyy");
    EXPECT_EQ(BuiltInNumberFormat(2), "0.00");
    EXPECT_EQ(BuiltInNumberFormat(0), "General");
    EXPECT_EQ(BuiltInNumberFormat(163), "General");
}

}  // namespace
}  // namespace tamsel
