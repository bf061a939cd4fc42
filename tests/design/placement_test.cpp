// Where the name and the date go: the defaults on pages of every shape, and
// what a placement must be to be used.

#include "design/placement.h"

#include <gtest/gtest.h>

namespace tamsel::design {
namespace {

double Centre(double start, double length) { return start + length / 2; }

TEST(DefaultPlacement, NameAboveTheMiddleAndDateBottomLeftOnAnyPage) {
    const PageSize pages[] = {{210, 297}, {297, 210}, {215.9, 279.4}, {420, 297}, {100, 60}, {148, 420}};
    for (const PageSize page : pages) {
        const std::string label = MillimetresText(page.width) + " × " + MillimetresText(page.height);
        const Placement placement = DefaultPlacement(page);
        EXPECT_FALSE(CheckPlacement(placement, page)) << label << ": " << *CheckPlacement(placement, page);
        const Box& name = placement.name.box;
        const Box& date = placement.date.box;
        EXPECT_NEAR(Centre(name.x, name.width), page.width / 2, 1e-9) << label;
        const double nameMiddle = Centre(name.y, name.height);
        EXPECT_LT(nameMiddle, page.height / 2) << label << ": the name is above the middle";
        EXPECT_GT(nameMiddle, page.height / 3) << label << ": a little above only";
        EXPECT_GE(name.width, page.width / 2) << label;
        EXPECT_LT(date.x + date.width, page.width / 2) << label << ": the date is on the left";
        EXPECT_GT(date.y, page.height * 3 / 4) << label << ": and at the bottom";
        EXPECT_GT(date.y, name.y + name.height) << label;
        EXPECT_EQ(placement.name.alignment, Alignment::Centre);
        EXPECT_EQ(placement.date.alignment, Alignment::Left);
        EXPECT_EQ(placement.name.fontSize, kAutomaticSize);
        EXPECT_EQ(placement.date.fontSize, kAutomaticSize);
    }
    // On an A4 page, boxes that an automatic size fills with letters of about
    // 28 and 13 points.
    const Placement a4 = DefaultPlacement({297, 210});
    EXPECT_DOUBLE_EQ(a4.name.box.height, 20);
    EXPECT_DOUBLE_EQ(a4.date.box.height, 8);
}

struct PlacementCase {
    const char* label;
    FieldPlacement name;
    FieldPlacement date;
    const char* problem;  // empty: fine
};

class CheckedPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(CheckedPlacement, IsRefusedWithItsReason) {
    const PlacementCase& c = GetParam();
    const std::optional<std::string> problem = CheckPlacement({c.name, c.date}, {297, 210});
    EXPECT_EQ(problem.value_or(""), c.problem);
}

const FieldPlacement kName{{30, 80, 237, 20}, kAutomaticSize, Alignment::Centre};
const FieldPlacement kDate{{30, 175, 80, 8}, 12.5, Alignment::Left};
const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

const PlacementCase kPlacements[] = {
    {"Fine", kName, kDate, ""},
    {"EdgeToEdge", {{0, 0, 297, 210}}, {{0, 0, 297, 210}, 200}, ""},
    {"NoWidth",
     {{30, 80, 0, 20}},
     kDate,
     "la case du nom (X 30, Y 80, L 0, H 20 mm) n’a pas de taille : sa largeur et "
     "sa hauteur doivent dépasser 0 mm."},
    {"NegativeHeight",
     kName,
     {{30, 175, 80, -8}},
     "la case de la date (X 30, Y 175, L 80, H -8 mm) n’a pas de taille : sa largeur et sa hauteur doivent dépasser "
     "0 mm."},
    {"NotANumber",
     {{kNotANumber, 80, 237, 20}},
     kDate,
     "la case du nom (X ?, Y 80, L 237, H 20 mm) n’a pas de taille : sa largeur et sa hauteur doivent dépasser 0 mm."},
    {"PastTheRight",
     {{60.5, 80, 237, 20}},
     kDate,
     "la case du nom (X 60,5, Y 80, L 237, H 20 mm) sort de la page, qui mesure 297 × 210 mm."},
    {"AboveTheTop",
     kName,
     {{30, -1, 80, 8}},
     "la case de la date (X 30, Y -1, L 80, H 8 mm) sort de la page, qui mesure 297 × 210 mm."},
    {"PastTheBottom",
     kName,
     {{30, 205, 80, 8}},
     "la case de la date (X 30, Y 205, L 80, H 8 mm) sort de la page, qui mesure 297 × 210 mm."},
    {"LettersTooSmall",
     {{30, 80, 237, 20}, 3.9},
     kDate,
     "la taille des lettres du nom doit être 0 (automatique) ou de 4 à 200 points, pas 3,9."},
    {"LettersTooLarge",
     kName,
     {{30, 175, 80, 8}, 201},
     "la taille des lettres de la date doit être 0 (automatique) ou de 4 à 200 points, pas 201."},
    {"NegativeLetters",
     {{30, 80, 237, 20}, -12},
     kDate,
     "la taille des lettres du nom doit être 0 (automatique) ou de 4 à 200 points, pas -12."},
};

INSTANTIATE_TEST_SUITE_P(Placements, CheckedPlacement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& testInfo) { return testInfo.param.label; });

TEST(MillimetresText, OneDecimalAtMostWithAComma) {
    EXPECT_EQ(MillimetresText(297), "297");
    EXPECT_EQ(MillimetresText(215.9), "215,9");
    EXPECT_EQ(MillimetresText(279.44), "279,4");
    EXPECT_EQ(MillimetresText(12.96), "13");
    EXPECT_EQ(MillimetresText(-0.01), "0");
    EXPECT_EQ(DecimalText(595.2756, 2), "595.28");
    EXPECT_EQ(DecimalText(0, 2), "0.00");
}

}  // namespace
}  // namespace tamsel::design
