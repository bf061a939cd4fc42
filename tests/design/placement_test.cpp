// Where the name, the date and the extra boxes go: the defaults on pages of
// every shape, and what a placement must be to be used.

#include "design/placement.h"
#include "pdf/pdf_writing.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace tamsel::design {
namespace {

double Centre(double start, double length) { return start + length / 2; }

// All expectations are relative to the page, so the defaults have to scale with it. On the 100 ×
// 60 mm page the middle of the name must fall between 20 and 30 mm from the top and the date must
// start below 45 mm, yet still fit.
TEST(DefaultPlacement, NameAboveTheMiddleAndDateBottomLeftOnAnyPage) {
    const PageSize pages[] = {{210, 297}, {297, 210}, {215.9, 279.4}, {420, 297}, {100, 60}, {148, 420}};
    for (const PageSize page : pages) {
        const std::string label = MillimetresText(page.width) + " × " + MillimetresText(page.height);
        const Placement placement = DefaultPlacement(page);
        // An empty reason means the placement was accepted. The defaults must pass the same check
        // as a placement given by hand.
        EXPECT_EQ(test::ReasonOf(CheckPlacement(placement, page)), "") << label;
        const Box& name = placement.name.box;
        const Box& date = placement.date.box;
        // The middle comes out of divisions and sums of doubles, so it is compared with a tiny
        // tolerance and not for equality.
        EXPECT_NEAR(Centre(name.x, name.width), page.width / 2, 1e-9) << label;
        const double nameMiddle = Centre(name.y, name.height);
        // Y grows downwards from the top edge, so a smaller value is higher on the page.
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

// The comparisons are strict, so boxes that only share an edge do not overlap: a box from Y 80
// with height 20 and another from Y 100 give 100 < 100, which is false.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DefaultExtraPlacement, CentredBetweenTheNameAndTheDateEachUnderTheOneBefore) {
    const PageSize pages[] = {{210, 297}, {297, 210}, {215.9, 279.4}, {100, 60}, {148, 420}};
    for (const PageSize page : pages) {
        const std::string label = MillimetresText(page.width) + " × " + MillimetresText(page.height);
        Placement placement = DefaultPlacement(page);
        // Fills the page up to the limit, so that the check below also covers the last box on the
        // smallest page, where room is tightest.
        for (std::size_t i = 0; i < kMostExtraBoxes; ++i) {
            placement.extras.push_back({"Colonne " + std::to_string(i), DefaultExtraPlacement(page, i)});
        }
        EXPECT_EQ(test::ReasonOf(CheckPlacement(placement, page)), "") << label;
        const Box& first = placement.extras[0].placement.box;
        const Box& second = placement.extras[1].placement.box;
        EXPECT_NEAR(Centre(first.x, first.width), page.width / 2, 1e-9) << label;
        EXPECT_EQ(placement.extras[0].placement.alignment, Alignment::Centre);
        EXPECT_EQ(placement.extras[0].placement.fontSize, kAutomaticSize);
        EXPECT_GT(first.y, placement.name.box.y + placement.name.box.height) << label;
        // Only the first two extras are compared with each other. The later ones must stay on the
        // page and keep clear of the name and the date, but they may overlap one another.
        EXPECT_GT(second.y, first.y + first.height) << label;
        for (const ExtraBox& extra : placement.extras) {
            EXPECT_FALSE(Overlap(extra.placement.box, placement.name.box)) << label;
            EXPECT_FALSE(Overlap(extra.placement.box, placement.date.box)) << label;
        }
    }
}

// One row of the table: a name and a date placement, and the exact sentence expected from the
// check. The label becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct PlacementCase {
    const char* label;
    FieldPlacement name;
    FieldPlacement date;
    const char* problem;  // empty: fine
};

class CheckedPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(CheckedPlacement, IsRefusedWithItsReason) {
    const PlacementCase& c = GetParam();
    // The whole sentence is compared, so a change of wording in the check has to be made in the
    // table too. The page is always 297 × 210 mm, the size that the messages quote.
    EXPECT_EQ(test::ReasonOf(CheckPlacement({c.name, c.date}, {297, 210})), c.problem);
}

// Two placements that pass, used wherever a row spoils only the other field. The name ends at X
// 267 and Y 100, the date at X 110 and Y 183, both well inside the page.
const FieldPlacement kName{{30, 80, 237, 20}, kAutomaticSize, Alignment::Centre};
const FieldPlacement kDate{{30, 175, 80, 8}, 12.5, Alignment::Left};
// A comparison such as width <= 0 is false for this value, so a check has to be written with care
// to catch it. The message shows it as "?".
const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The limits themselves are allowed: EdgeToEdge covers the whole page with both boxes, which may
// overlap, and takes letters of 200 points. The refused rows mostly go just past a limit: 60.5 +
// 237 = 297.5 on a width of 297, 205 + 8 = 213 on a height of 210, and 3.9 or 201 points. A
// negative size is refused and not taken as automatic. The last row leaves the size automatic and
// spoils only the upper bound of it.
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
    {"LargestSizeTooSmall",
     kName,
     {{30, 175, 80, 8}, kAutomaticSize, Alignment::Left, InkColour::AsForm, 2.5},
     "la plus grande taille des lettres de la date doit être de 4 à 200 points, pas 2,5."},
};

INSTANTIATE_TEST_SUITE_P(Placements, CheckedPlacement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& testInfo) { return testInfo.param.label; });

// The problem is a std::string here because the row for a name that is too long builds its message
// at run time.
struct ExtraBoxCase {
    const char* label;
    std::vector<ExtraBox> extras;
    std::string problem;  // empty: fine
};

class CheckedExtraBoxes : public testing::TestWithParam<ExtraBoxCase> {};

TEST_P(CheckedExtraBoxes, AreRefusedWithTheirReason) {
    const ExtraBoxCase& c = GetParam();
    const Placement placement{kName, kDate, c.extras};
    EXPECT_EQ(test::ReasonOf(CheckPlacement(placement, {297, 210})), c.problem);
    // Names can also be checked without any page. When that check fails, CheckPlacement must give
    // the very same reason. When the names are fine, as in ItsLettersTooLarge, the problem comes
    // from a box and this part is skipped.
    const Status byName = CheckExtraFieldNames(c.extras);
    if (!byName.ok()) {
        EXPECT_EQ(byName.reason(), c.problem) << "the names are checked before the boxes";
    }
}

// The box runs from Y 110 to 120, between kName, which ends at 100, and kDate, which starts at
// 175. It is valid on the test page, so only the field name can be at fault.
ExtraBox Named(std::string field) { return {std::move(field), {{30, 110, 237, 10}}}; }
// The numbered names differ, so a long list is refused for its count and not for a repeated name.
// The boxes all lie on top of each other, which the check accepts.
std::vector<ExtraBox> Many(std::size_t count) {
    std::vector<ExtraBox> extras;
    for (std::size_t i = 0; i < count; ++i) extras.push_back(Named("Colonne " + std::to_string(i)));
    return extras;
}

// Reserved and repeated names are compared without regard to case, accented letters included, but
// the message quotes them as typed. The message for a blank at the end shows two spaces, the
// name's own and the one before the closing quote. In NotUtf8 the stray byte is shown as a letter,
// so the reason itself stays valid text. 61 letters is one more than allowed, and 200 + 100 = 300
// passes the right edge at 297. The last row spoils the second box, so the check must go beyond
// the first.
const ExtraBoxCase kExtraBoxes[] = {
    {"None", {}, ""},
    {"TitlesOfASchoolExport", {Named("Classe"), Named("Libellé classe"), Named("Date (naissance)"), Named("Τάξη")}, ""},
    {"AsManyAsAllowed", Many(kMostExtraBoxes), ""},
    {"TooMany", Many(kMostExtraBoxes + 1), "21 cases en plus, c’est trop : 20 au plus."},
    {"Empty",
     {Named("")},
     "une case en plus n’a pas de nom : donnez-lui le titre de la colonne de la liste qui la remplit (par exemple "
     "Classe ou Mention)."},
    {"TheNamesField",
     {Named("textbox")},
     "une case en plus ne peut pas s’appeler « textbox » : TextBox est le champ du nom et TextBox1 celui de la date."},
    {"TheDatesField",
     {Named("Classe"), Named("TEXTBOX1")},
     "une case en plus ne peut pas s’appeler « TEXTBOX1 » : TextBox est le champ du nom et TextBox1 celui de la "
     "date."},
    {"Twice",
     {Named("Classe"), Named("Mention"), Named("Classe")},
     "deux cases s’appellent « Classe » : donnez à "
     "chacune son nom."},
    {"TwiceButForTheCase",
     {Named("Élève"), Named("éLÈVE")},
     "les cases « Élève » et « éLÈVE » ont le même nom, les majuscules mises à part : donnez à chacune son nom."},
    {"ADot",
     {Named("Date.naissance")},
     "le nom de case « Date.naissance » ne peut pas contenir « . » : le point sépare les parties d’un nom de champ "
     "PDF."},
    {"ASemicolon",
     {Named("Classe;Groupe")},
     "le nom de case « Classe;Groupe » ne peut pas contenir « ; » : le point-virgule sépare les colonnes d’une "
     "liste."},
    {"ABrace",
     {Named("{Classe}")},
     "le nom de case « {Classe} » ne peut pas contenir « { » : les accolades entourent les titres de colonnes dans "
     "les noms de fichiers."},
    {"ATab",
     {Named("Classe\tGroupe")},
     "le nom de case « Classe\tGroupe » ne peut pas contenir de caractère de commande (tabulation, saut de ligne…)."},
    {"ABlankAtTheEnd", {Named("Classe ")}, "le nom de case « Classe  » commence ou finit par une espace : ôtez-la."},
    {"NotUtf8", {Named("Cl\xE9")}, "le nom de case « Clé » n’est pas du texte UTF-8 valable."},
    {"TooLong",
     {Named(std::string(61, 'x'))},
     "le nom de case « " + std::string(61, 'x') + " » est trop long : 60 caractères au plus."},
    {"ItsBoxOutsideThePage",
     {{"Mention", {{200, 110, 100, 10}}}},
     "la case « Mention » (X 200, Y 110, L 100, H 10 mm) sort de la page, qui mesure 297 × 210 mm."},
    {"ItsBoxWithoutSize",
     {{"Mention", {{200, 110, 0, 10}}}},
     "la case « Mention » (X 200, Y 110, L 0, H 10 mm) n’a pas de taille : sa largeur et sa hauteur doivent "
     "dépasser 0 mm."},
    {"ItsLettersTooLarge",
     {Named("Classe"), {"Mention", {{30, 110, 100, 10}, 250}}},
     "la taille des lettres de la case « Mention » doit être 0 (automatique) ou de 4 à 200 points, pas 250."},
};

// The rows run under their labels, so a failure names the row, for example TwiceButForTheCase, and
// not just its index.
INSTANTIATE_TEST_SUITE_P(ExtraBoxes, CheckedExtraBoxes, testing::ValuesIn(kExtraBoxes),
                         [](const testing::TestParamInfo<ExtraBoxCase>& testInfo) { return testInfo.param.label; });

// The value is rounded first and a zero decimal is dropped afterwards: 12.96 becomes 13,0 and then
// 13. For -0.01 the sign has to go as well, or the text would read -0.
TEST(MillimetresText, OneDecimalAtMostWithAComma) {
    EXPECT_EQ(MillimetresText(297), "297");
    EXPECT_EQ(MillimetresText(215.9), "215,9");
    EXPECT_EQ(MillimetresText(279.44), "279,4");
    EXPECT_EQ(MillimetresText(12.96), "13");
    EXPECT_EQ(MillimetresText(-0.01), "0");
    // DecimalText differs on purpose from the text for people: a point, and as many decimals as
    // asked for, even when they are zeros.
    EXPECT_EQ(DecimalText(595.2756, 2), "595.28");
    EXPECT_EQ(DecimalText(0, 2), "0.00");
}

}  // namespace
}  // namespace tamsel::design
