// A Tamsel form's own fields read back where they lie, so that a placement
// window opened on the form shows them there and leaves them be.

#include "design/form_placement.h"

#include <gtest/gtest.h>

#include "design/form_template.h"
#include "tests/test_support.h"

namespace tamsel::design {
namespace {

// Compares one field after a trip through the PDF. Boxes are allowed 0.01 mm because they are
// written in points with two decimals: half of the last decimal, 0.005 point, is about 0.002 mm.
// Sizes, alignment and colour must match exactly.
void ExpectSameField(const FieldPlacement& read, const FieldPlacement& placed, const std::string& what) {
    EXPECT_NEAR(read.box.x, placed.box.x, 0.01) << what;
    EXPECT_NEAR(read.box.y, placed.box.y, 0.01) << what;
    EXPECT_NEAR(read.box.width, placed.box.width, 0.01) << what;
    EXPECT_NEAR(read.box.height, placed.box.height, 0.01) << what;
    EXPECT_EQ(read.fontSize, placed.fontSize) << what;
    EXPECT_EQ(read.largestSize, placed.largestSize) << what;
    EXPECT_EQ(read.alignment, placed.alignment) << what;
    EXPECT_EQ(read.colour, placed.colour) << what;
}

// The page and its boxes are in millimetres, boxes being measured from the top left corner.
struct MadeFormCase {
    const char* label;
    PageSize page;
    Placement placement;
};

// A placement lists the name, the date, the extra boxes and then the pictures, which stay empty
// here as the test compares fields. In the last case the limit of 40 points exceeds what a box 3
// mm high, about 8.5 points, could hold; it must come back unchanged all the same. The third entry
// is also used by index further down.
const MadeFormCase kMadeForms[] = {
    {"DefaultsOnA4Landscape", {297, 210}, DefaultPlacement({297, 210})},
    {"FixedSizesAndAlignments",
     {210, 297},
     {{{20, 100, 170, 18}, 24, Alignment::Left}, {{120, 270, 70, 8}, 11, Alignment::Right}, {}, {}}},
    {"ExtraBoxesInOrder",
     {297, 210},
     {{{30, 80, 237, 20}, kAutomaticSize, Alignment::Centre},
      {{20, 190, 80, 8}, kAutomaticSize, Alignment::Left},
      {{"Classe", {{30, 120, 100, 10}, 14, Alignment::Left}}, {"Mention très bien", {{150, 120, 100, 10}}}},
      {}}},
    {"Colours",
     {297, 210},
     {{{30, 80, 237, 20}, kAutomaticSize, Alignment::Centre, InkColour::Burgundy},
      {{20, 190, 80, 8}, 12, Alignment::Left, InkColour::Navy},
      {{"Classe", {{30, 120, 100, 10}, 14, Alignment::Left, InkColour::DarkGrey}},
       {"Option", {{150, 120, 100, 10}, kAutomaticSize, Alignment::Right, InkColour::Black}}},
      {}}},
    {"LargestSizes",
     {297, 210},
     {{{30, 60, 237, 50}, kAutomaticSize, Alignment::Centre, InkColour::AsForm, 14},
      {{20, 180, 80, 20}, kAutomaticSize, Alignment::Left, InkColour::AsForm, 12.5},
      {{"Classe", {{30, 120, 100, 30}, kAutomaticSize, Alignment::Left, InkColour::Navy, 16}},
       {"Mention", {{150, 120, 100, 3}, kAutomaticSize, Alignment::Centre, InkColour::AsForm, 40}}},
      {}}},
};

class MadeForm : public testing::TestWithParam<MadeFormCase> {};

// A round trip: the template is filled with a placement, then the placement is recovered from the
// PDF's bytes alone.
TEST_P(MadeForm, GivesBackThePlacementItWasMadeWith) {
    const MadeFormCase& c = GetParam();
    const std::string form = FillFormTemplate(EmbeddedFormTemplate(), c.page, c.placement);
    const std::optional<Placement> read = ReadFormPlacement(form);
    ASSERT_TRUE(read);
    ExpectSameField(read->name, c.placement.name, "name");
    ExpectSameField(read->date, c.placement.date, "date");
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    // Order matters too: extras are compared by position.
    ASSERT_EQ(read->extras.size(), c.placement.extras.size());
    for (std::size_t i = 0; i < read->extras.size(); ++i) {
        EXPECT_EQ(read->extras[i].field, c.placement.extras[i].field);
        ExpectSameField(read->extras[i].placement, c.placement.extras[i].placement, c.placement.extras[i].field);
    }
    // Exact equality would be too strict after the rounding to points, so this also shows that
    // KeepsFields tolerates that rounding.
    EXPECT_TRUE(KeepsFields(c.placement, *read));
}

INSTANTIATE_TEST_SUITE_P(Forms, MadeForm, testing::ValuesIn(kMadeForms),
                         [](const testing::TestParamInfo<MadeFormCase>& param) { return param.param.label; });

TEST(FormPlacement, ReadsTheBuiltInFormsFields) {
    // The template is read from its file without being filled first. The name's expected box turns
    // PDF corners into a distance from the top: y is 595 − 376 = 219 points, the width 746 − 96 =
    // 650 and the height 376 − 318 = 58.
    const std::optional<Placement> read = ReadFormPlacement(test::ReadFile(TAMSEL_TEMPLATE));
    ASSERT_TRUE(read);
    // /Rect [96 318 746 376] on a page of 842 × 595 points.
    ExpectSameField(
        read->name,
        {{96 / kPointsPerMillimetre, 219 / kPointsPerMillimetre, 650 / kPointsPerMillimetre, 58 / kPointsPerMillimetre},
         kAutomaticSize,
         Alignment::Centre},
        "name");
    EXPECT_EQ(read->date.alignment, Alignment::Left);
    // The number's, the code's and the QR code's places come back as boxes.
    ASSERT_EQ(read->extras.size(), 3u);
    // The extras are expected in this order, after the name and date have been taken out into
    // members of their own.
    EXPECT_EQ(read->extras[0].field, "Numéro");
    EXPECT_EQ(read->extras[0].placement.fontSize, 11);
    EXPECT_EQ(read->extras[1].field, "Code");
    EXPECT_EQ(read->extras[1].placement.alignment, Alignment::Right);
    EXPECT_EQ(read->extras[2].field, "QR");
    // What was read must also pass the check made on placements, for a page of the template's own
    // size converted to millimetres.
    EXPECT_TRUE(CheckPlacement(*read, {842 / kPointsPerMillimetre, 595 / kPointsPerMillimetre}).ok());
}

TEST(FormPlacement, ReadsNoneOfAFileThatIsNoTamselForm) {
    // Input that cannot be parsed gives an empty result, not an exception.
    EXPECT_FALSE(ReadFormPlacement("not a PDF"));
    // The template with its name field renamed: no certificate's name to show.
    std::string form = FillFormTemplate(EmbeddedFormTemplate(), {297, 210}, DefaultPlacement({297, 210}));
    // The closing parenthesis keeps the search from stopping at TextBox1, the date's field.
    const std::size_t name = form.find("/T (TextBox) ");
    ASSERT_NE(name, std::string::npos);
    // The replacement has the same 13 bytes, so the offsets in the cross-reference table still
    // hold and the missing name is the one thing wrong with the file.
    form.replace(name, 13, "/T (TextBoy) ");
    EXPECT_FALSE(ReadFormPlacement(form));
}

TEST(FormPlacement, KeepsTheFieldsOnlyWhileNoneIsMovedResizedOrRestyled) {
    // This entry is chosen for its two extra boxes: the changes below need extras[1] and one to
    // remove. Reordering the table would break this test.
    const Placement asRead = kMadeForms[2].placement;
    EXPECT_TRUE(KeepsFields(asRead, asRead));
    Placement rounded = asRead;
    rounded.name.box.x += 0.04;  // as the window's numbers give it back
    // Pictures are not fields, so adding one must not count as a change to them.
    rounded.pictures.push_back({"signature.png", {{200, 160, 60, 25}}});
    EXPECT_TRUE(KeepsFields(rounded, asRead));

    // Every copy from here on differs from what was read in a single respect, so a comparison that
    // forgot one of them would be caught. The date moves by 1 mm, well beyond the 0.04 mm
    // tolerated above.
    Placement moved = asRead;
    moved.date.box.y += 1;
    Placement resized = asRead;
    resized.extras[1].placement.fontSize = 12;
    Placement realigned = asRead;
    realigned.name.alignment = Alignment::Right;
    Placement recoloured = asRead;
    recoloured.date.colour = InkColour::Burgundy;
    Placement removed = asRead;
    removed.extras.pop_back();
    Placement renamed = asRead;
    renamed.extras[0].field = "Groupe";
    // KeepsFields takes the placement as it stands now first, and the one read from the form
    // second.
    for (const Placement& changed : {moved, resized, realigned, recoloured, removed, renamed}) {
        EXPECT_FALSE(KeepsFields(changed, asRead));
    }
}

}  // namespace
}  // namespace tamsel::design
