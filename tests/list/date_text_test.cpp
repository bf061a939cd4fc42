// The date field written out in French words.

#include "list/date_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generation/form_data.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// Noon UTC of the day: the same day in every time zone the tests run in.
std::int64_t Noon(int year, int month, int day) {
    // Days from 1970-01-01 to the date (Howard Hinnant's days_from_civil).
    const int y = year - (month <= 2);
    // The year is counted from March and cut into eras of 400 years. Division in C++ rounds
    // towards zero, so a negative year is first moved down by 399 to land in the right era.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // With March as month 0, the leap day falls at the end of the year and shifts no other month.
    // For 1 June, month 3 gives (153 * 3 + 2) / 5 = 92, the days of March, April and May.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 400 * 365 + 97 = 146097 days, and 719468 moves the origin from 1 March of year 0
    // to 1970. The cast makes the product with 86400 a 64-bit one, which dates after January 2038
    // need.
    return (static_cast<std::int64_t>(era) * 146097 + doe - 719468) * 86400 + 12 * 3600;
}

TEST(DateText, NamesEveryMonthAndTheFirstOfTheMonth) {
    const char* const months[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(FormatDateText("Lyon, le {jour} {mois} {année}", Noon(2026, month, 20)),
                  "Lyon, le 20 " + std::string(months[month - 1]) + " 2026");
        // {jour} writes the first of the month as "1er"; the 20th above shows the plain form.
        EXPECT_EQ(FormatDateText("le {jour} {mois}", Noon(2026, month, 1)), "le 1er " + std::string(months[month - 1]));
    }
}

TEST(DateText, WritesTheNumbersAsTheirPlaceholdersSay) {
    // {jj} and {mm} keep two digits, so 5 March gives 05 and 03.
    EXPECT_EQ(FormatDateText("{jj}/{mm}/{année}", Noon(2027, 3, 5)), "05/03/2027");
    const std::int64_t moment = Noon(2027, 1, 5) + 7 * 60;  // 12:07 UTC, whatever hour that is here
    EXPECT_EQ(FormatDateText("à {heure} h {minute}", moment),
              "à " + std::to_string(platform::ToLocalTime(moment)->hour) + " h 07");
    // The formatter copies an unclosed brace as it stands and reports nothing. Refusing it is the
    // work of CheckDateText, which has to run before.
    EXPECT_EQ(FormatDateText("le 20 décembre, {sans fin", 0), "le 20 décembre, {sans fin");
    EXPECT_EQ(DateFieldText(std::nullopt, moment), FormatDateStamp(moment)) << "the stamp without a text";
}

struct CheckCase {
    const char* label;
    const char* text;
    std::string problem;  // empty when the text is good
};

class DateTextCheck : public testing::TestWithParam<CheckCase> {};

// What would print otherwise than meant is refused before any certificate.
TEST_P(DateTextCheck, RefusesWhatIsNoPlaceholder) {
    // A good text is turned into an empty string, so one comparison covers both outcomes and
    // checks the whole reason.
    const Status checked = CheckDateText(GetParam().text);
    EXPECT_EQ(checked.ok() ? std::string() : checked.reason(), GetParam().problem);
}

// Each refusal ends with this list of placeholders. It must stay defined before kUnclosed, which
// is built from it when the program starts.
const std::string kMayHold = " (le texte de la date peut contenir {jour} {jj} {mois} {mm} {année} {heure} {minute})";
const std::string kUnclosed = "une accolade « { » n’est pas fermée" + kMayHold;

// A closing brace alone is ordinary text, whereas an opening one must start a known placeholder:
// {annee} without its accent is refused.
INSTANTIATE_TEST_SUITE_P(Table, DateTextCheck,
                         testing::Values(CheckCase{"Placeholders", "Lyon, le {jour} {mois} {année}", ""},
                                         CheckCase{"AClosingBraceAlone", "le 20 } mai", ""},
                                         CheckCase{"AnUnknownPlaceholder", "le {jour} {annee}",
                                                   "« {annee} » n’est pas un élément de date connu" + kMayHold},
                                         CheckCase{"AnUnclosedBrace", "{année", kUnclosed},
                                         CheckCase{"AnUnclosedBraceAfterPlaceholders", "le {jour} {mois} {année",
                                                   kUnclosed}),
                         [](const testing::TestParamInfo<CheckCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
