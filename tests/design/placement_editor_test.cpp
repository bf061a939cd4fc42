// The boxes as a placement window edits them: which box and side the
// pointer takes, drags and keys that keep the boxes on the page and of some
// size, the presets, the numbers typed.

#include "design/placement_editor.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace tamsel::design {
namespace {

constexpr PageSize kA4Landscape{297, 210};
// Two pixels a millimetre, handles of 10 pixels: an edge takes 2.5 mm on
// either side.
constexpr ViewScale kScale{2, 10};
// The name covers X 30 to 230 and Y 80 to 100, the date X 30 to 110 and Y 170 to 178, in
// millimetres from the top left of the page. The expected values of the tables below are worked
// out from these numbers, so changing one here means changing them there.
const Placement kPlacement{{{30, 80, 200, 20}, kAutomaticSize, Alignment::Centre},
                           {{30, 170, 80, 8}, kAutomaticSize, Alignment::Left}};

// Turns a place on the page into the pointer's pixels: 100 mm is at pixel 200.
ViewPoint AtMillimetres(double x, double y) { return {x * kScale.pixelsPerMillimetre, y * kScale.pixelsPerMillimetre}; }

// The tolerance takes in rounding errors of floating point and nothing more, so a result that is a
// tenth of a millimetre off still fails.
void ExpectBox(const Box& box, const Box& expected) {
    EXPECT_NEAR(box.x, expected.x, 1e-9);
    EXPECT_NEAR(box.y, expected.y, 1e-9);
    EXPECT_NEAR(box.width, expected.width, 1e-9);
    EXPECT_NEAR(box.height, expected.height, 1e-9);
}

// --- Hit testing ---

constexpr Grip kMove{true, true, true, true};
// The sides of a grip are given in the order left, top, right, bottom. A grip of one side or of
// two that meet resizes the box; all four together move it without changing its size.
constexpr Grip kLeft{true, false, false, false};

// A pointer position with the box and sides it must take. The selected box is part of the case
// because it wins where two boxes overlap.
struct HitCase {
    const char* label;
    std::size_t selected;
    double x, y;  // mm
    int box;      // -1: none
    Grip grip;
};

class HitTesting : public testing::TestWithParam<HitCase> {};

TEST_P(HitTesting, FindsTheBoxAndTheSidesThePointerTakes) {
    const HitCase& c = GetParam();
    // The date now covers X 200 to 260 and Y 95 to 101, which overlaps the name in X 200 to 230
    // and Y 95 to 100.
    Placement placement = kPlacement;
    // The date over the name's bottom right, to see which one is taken there.
    placement.date.box = {200, 95, 60, 6};
    PlacementEditor editor(kA4Landscape, placement);
    editor.Select(c.selected);
    const std::optional<BoxHit> hit = editor.HitTest(AtMillimetres(c.x, c.y), kScale);
    // The case of no hit has to be dealt with first: -1 cast to std::size_t would become a huge
    // index.
    if (c.box < 0) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->box, static_cast<std::size_t>(c.box));
    EXPECT_EQ(hit->grip.left, c.grip.left);
    EXPECT_EQ(hit->grip.top, c.grip.top);
    EXPECT_EQ(hit->grip.right, c.grip.right);
    EXPECT_EQ(hit->grip.bottom, c.grip.bottom);
}

// The name's left edge at 30 mm takes the pointer from 27.5 to 32.5, so 28 is a hit and 27 is not.
// At (210, 98) the selected name gives its bottom edge, 2 mm away at Y 100. With the date selected
// the same point moves the date: its thirds end at 97 and 99, and 98 lies between them.
INSTANTIATE_TEST_SUITE_P(
    Placement, HitTesting,
    testing::Values(HitCase{"Inside", 0, 100, 90, 0, kMove}, HitCase{"OnTheLeftEdge", 0, 30.5, 90, 0, kLeft},
                    HitCase{"JustOutsideTheLeftEdge", 0, 28, 90, 0, kLeft},
                    HitCase{"BeyondTheHandles", 0, 27, 90, -1, {}},
                    HitCase{"TopLeftCorner", 0, 30, 80, 0, {true, true, false, false}},
                    HitCase{"BottomEdge", 0, 100, 101, 0, {false, false, false, true}},
                    HitCase{"TopRightCorner", 0, 231, 79, 0, {false, true, true, false}},
                    // The date is 6 mm high: its edges take a third of it each, its middle moves it.
                    HitCase{"MiddleOfASmallBox", 1, 230, 97.2, 1, kMove},
                    HitCase{"OverlapTakesTheSelected", 0, 210, 98, 0, {false, false, false, true}},
                    HitCase{"OverlapTakesTheDateOnTopOtherwise", 1, 210, 98, 1, kMove},
                    HitCase{"OffEveryBox", 0, 150, 150, -1, {}}),
    [](const testing::TestParamInfo<HitCase>& testInfo) { return std::string(testInfo.param.label); });

// --- Drags ---

struct DragCase {
    const char* label;
    Grip grip;
    // Given in pixels while the expected box is in millimetres: at kScale 20 pixels are 10 mm.
    double dx, dy;  // pixels
    Box expected;
};

class Dragging : public testing::TestWithParam<DragCase> {};

// Runs one whole drag on the name, from BeginDrag to EndDrag, and checks that the date stays put
// and that the result passes Check.
TEST_P(Dragging, MovesOrResizesTheBoxWithinThePage) {
    const DragCase& c = GetParam();
    PlacementEditor editor(kA4Landscape, kPlacement);
    const ViewPoint start{100, 100};
    editor.BeginDrag({0, c.grip}, start, kScale);
    EXPECT_TRUE(editor.dragging());
    // Every position counts from the start: one far away, then the last.
    editor.DragTo({start.x + 5000, start.y - 5000});
    // Were the steps added up instead, the far one would first push a moved box into the top right
    // corner, X 97 and Y 0, and the last would count from there. Measured from the start, the case
    // Move ends at 30 + 10 = 40 and 80 + 5.5 = 85.5.
    editor.DragTo({start.x + c.dx, start.y + c.dy});
    editor.EndDrag();
    EXPECT_FALSE(editor.dragging());
    ExpectBox(editor.placement().name.box, c.expected);
    ExpectBox(editor.placement().date.box, kPlacement.date.box);
    EXPECT_TRUE(editor.Check().ok());
}

// A moved box keeps its size and stops at X 297 - 200 = 97 and Y 210 - 20 = 190. A resized one
// keeps the opposite side: the right edge stays at 230, so the left one stops at 228, leaving 2
// mm. Results are rounded to a tenth of a millimetre: 0.32 pixels are 0.16 mm, and 30.16 becomes
// 30.2. A grip of the left edge alone ignores the movement down.
INSTANTIATE_TEST_SUITE_P(
    Placement, Dragging,
    testing::Values(DragCase{"Move", kMove, 20, 11, {40, 85.5, 200, 20}},
                    DragCase{"MoveStopsAtTheTopLeft", kMove, -200, -400, {0, 0, 200, 20}},
                    DragCase{"MoveStopsAtTheBottomRight", kMove, 400, 400, {97, 190, 200, 20}},
                    DragCase{"MoveOnTheTenthOfAMillimetre", kMove, 0.32, -0.14, {30.2, 79.9, 200, 20}},
                    DragCase{"LeftEdgeKeepsTheRight", kLeft, 20, 50, {40, 80, 190, 20}},
                    DragCase{"LeftEdgeStopsAtTheSmallestBox", kLeft, 1000, 0, {228, 80, 2, 20}},
                    DragCase{"LeftEdgeStopsAtThePage", kLeft, -1000, 0, {0, 80, 230, 20}},
                    DragCase{"RightEdgeStopsAtThePage", {false, false, true, false}, 1000, 0, {30, 80, 267, 20}},
                    DragCase{"RightEdgeStopsAtTheSmallestBox", {false, false, true, false}, -1000, 0, {30, 80, 2, 20}},
                    DragCase{"TopLeftCorner", {true, true, false, false}, -100, -100, {0, 30, 230, 70}},
                    DragCase{"BottomEdge", {false, false, false, true}, 3, 3, {30, 80, 200, 21.5}},
                    DragCase{
                        "BottomRightCornerPastThePage", {false, false, true, true}, 1000, 1000, {30, 80, 267, 130}}),
    [](const testing::TestParamInfo<DragCase>& testInfo) { return std::string(testInfo.param.label); });

// The box is put back before the movement counts: a width of 20 fits at X 297 - 20 = 277, and the
// 2 pixels to the left take off 1 mm, which gives 276. Moving first and correcting afterwards
// would turn 289 into 277. The height of 0 grows to the smallest side, and the drag selects the
// date although the name was selected before.
TEST(PlacementEditor, ADragSelectsItsBoxAndPutsABoxOffThePageBackOnIt) {
    Placement placement = kPlacement;
    placement.date.box = {290, -5, 20, 0};  // typed so: off the page, of no height
    PlacementEditor editor(kA4Landscape, placement);
    ASSERT_FALSE(editor.Check().ok());
    editor.BeginDrag({1, kMove}, {0, 0}, kScale);
    EXPECT_EQ(editor.selected(), 1u);
    editor.DragTo({-2, 0});
    ExpectBox(editor.placement().date.box, {276, 0, 20, kSmallestBoxSide});
    EXPECT_TRUE(editor.Check().ok());
}

// --- Keys ---

struct NudgeCase {
    // One press of an arrow key on the date box, starting from a box of the case's own so that it
    // can lie close to a limit.
    const char* label;
    Box from;
    // Steps with their sign: positive is right or down, negative left or up.
    int across, down;
    // A large step is 10 mm instead of 1. With resize the step goes to the width or height and the
    // top left corner stays where it is.
    bool large, resize;
    Box expected;
};

class Nudging : public testing::TestWithParam<NudgeCase> {};

TEST_P(Nudging, MovesOrGrowsTheSelectedBoxByAStep) {
    const NudgeCase& c = GetParam();
    Placement placement = kPlacement;
    placement.date.box = c.from;
    PlacementEditor editor(kA4Landscape, placement);
    // The date is selected here because a key press acts on the selected box and a new editor
    // starts on the name.
    editor.Select(1);
    editor.Nudge(c.across, c.down, c.large, c.resize);
    ExpectBox(editor.placement().date.box, c.expected);
    ExpectBox(editor.placement().name.box, kPlacement.name.box);
}

// A step that goes too far is cut short rather than refused: from Y 197 a large step would reach
// 207, but a height of 8 on a page of 210 ends at 202. When resizing, 8 - 10 would be negative and
// stops at the smallest side, and a box at X 250 can widen to 297 - 250 = 47 and no further.
INSTANTIATE_TEST_SUITE_P(
    Placement, Nudging,
    testing::Values(
        NudgeCase{"Right", {30, 170, 80, 8}, 1, 0, false, false, {31, 170, 80, 8}},
        NudgeCase{"UpLarge", {30, 170, 80, 8}, 0, -1, true, false, {30, 160, 80, 8}},
        NudgeCase{"LeftStopsAtTheEdge", {0.5, 170, 80, 8}, -1, 0, false, false, {0, 170, 80, 8}},
        NudgeCase{"DownLargeStopsAtTheEdge", {30, 197, 80, 8}, 0, 1, true, false, {30, 202, 80, 8}},
        NudgeCase{"Wider", {30, 170, 80, 8}, 1, 0, false, true, {30, 170, 81, 8}},
        NudgeCase{"ShorterStopsAtTheSmallestBox", {30, 170, 80, 8}, 0, -1, true, true, {30, 170, 80, kSmallestBoxSide}},
        NudgeCase{"WiderStopsAtThePage", {250, 170, 40, 8}, 1, 0, true, true, {250, 170, 47, 8}}),
    [](const testing::TestParamInfo<NudgeCase>& testInfo) { return std::string(testInfo.param.label); });

// --- Presets ---

class Presets : public testing::TestWithParam<PageSize> {};

// Applies each preset to an editor of its own, so that none starts from what the one before left.
// The expected places come from DefaultPlacement and the page's size instead of fixed numbers,
// which lets the same checks serve pages of very different shapes.
TEST_P(Presets, PlaceTheirBoxWhereTheySayAndKeepTheOther) {
    const PageSize page = GetParam();
    const Placement start = DefaultPlacement(page);
    // The left margin of the default date serves for both sides: the preset at the right must
    // leave the same distance to the page's right edge.
    const double margin = start.date.box.x;
    const double dateBottom = start.date.box.y + start.date.box.height;
    for (const Preset preset : kPresets) {
        PlacementEditor editor(page, start);
        editor.Select(1);
        // The large step moves the date 10 mm to the right and up. Without it a preset that forgot
        // to place the date, or moved it when it should not, would go unnoticed. Selecting the
        // date also means that a preset for the name has to change the selection itself.
        editor.Nudge(1, -1, true, false);  // the date moved, to see a preset put it back or leave it
        const Placement before = editor.placement();
        editor.Apply(preset);
        const std::string label = PresetLabel(preset);
        const Placement& after = editor.placement();
        EXPECT_TRUE(editor.Check().ok()) << label;
        const Box& name = after.name.box;
        const Box& date = after.date.box;
        switch (preset) {
            // The default puts both boxes back, including the date moved above.
            case Preset::Default:
                ExpectBox(date, start.date.box);
                ExpectBox(name, start.name.box);
                break;
            case Preset::NameCentred:
            case Preset::NameHigh:
                // A preset for the name selects the name, box 0, so that keys and numbers
                // afterwards act on the box just placed.
                EXPECT_EQ(editor.selected(), 0u) << label;
                EXPECT_NEAR(name.x + name.width / 2, page.width / 2, 0.1) << label;
                // The middle of the box is compared, not its top: on a page 210 mm high it is at
                // 52.5 for NameHigh and at 105 for NameCentred.
                EXPECT_NEAR(name.y + name.height / 2, page.height / (preset == Preset::NameHigh ? 4 : 2), 0.1) << label;
                ExpectBox(date, before.date.box);
                break;
            case Preset::DateBottomLeft:
            case Preset::DateBottomCentre:
            case Preset::DateBottomRight: {
                EXPECT_EQ(editor.selected(), 1u) << label;
                // The bottom edge is back at its default height although the box was moved up
                // before, so these presets set Y as well as X.
                EXPECT_NEAR(date.y + date.height, dateBottom, 0.1) << label;
                EXPECT_NEAR(date.width, before.date.box.width, 0.05) << label;
                // On a page 297 mm wide, a date of width w and a margin m, X is m, (297 - w) / 2
                // or 297 - m - w.
                const double expectedX = preset == Preset::DateBottomLeft     ? margin
                                         : preset == Preset::DateBottomCentre ? (page.width - date.width) / 2
                                                                              : page.width - margin - date.width;
                EXPECT_NEAR(date.x, expectedX, 0.1) << label;
                // The text is aligned to the side where the box stands, so that it starts or ends
                // at the margin and not somewhere inside the box.
                const Alignment alignment = preset == Preset::DateBottomLeft     ? Alignment::Left
                                            : preset == Preset::DateBottomCentre ? Alignment::Centre
                                                                                 : Alignment::Right;
                EXPECT_EQ(after.date.alignment, alignment) << label;
                ExpectBox(name, before.name.box);
                break;
            }
        }
    }
}

// A4 lying and standing, US Letter, and a small card of 100 x 60 mm, where the boxes have the
// least room.
INSTANTIATE_TEST_SUITE_P(Placement, Presets,
                         testing::Values(PageSize{297, 210}, PageSize{210, 297}, PageSize{215.9, 279.4},
                                         PageSize{100, 60}));

// --- Numbers ---

struct EditCase {
    // A text typed for one number of the name box, with the reason it is refused, if it is, and
    // the state afterwards.
    const char* label;
    BoxNumber number;
    const char* text;
    const char* problem;  // empty: taken
    // The test compares the box, the font size and the largest size. Alignment and colour are
    // repeated in some cases just because they stand before the largest size in the initialiser. A
    // refused text must leave the field as it was, hence kName there.
    FieldPlacement expected;
};

class Editing : public testing::TestWithParam<EditCase> {};

TEST_P(Editing, TakesANumberTypedWithACommaOrAPoint) {
    const EditCase& c = GetParam();
    // Nothing is selected by hand: a new editor starts on box 0, the name, and Edit changes the
    // selected box.
    PlacementEditor editor(kA4Landscape, kPlacement);
    // ReasonOf gives an empty string for a text that is taken, which is what problem holds in
    // those cases.
    EXPECT_EQ(test::ReasonOf(editor.Edit(c.number, c.text)), c.problem);
    ExpectBox(editor.placement().name.box, c.expected.box);
    EXPECT_EQ(editor.placement().name.fontSize, c.expected.fontSize);
    EXPECT_EQ(editor.placement().name.largestSize, c.expected.largestSize);
    ExpectBox(editor.placement().date.box, kPlacement.date.box);
}

// Copied from kPlacement when the program starts, so it must stay below it and above the cases
// that use it.
const FieldPlacement kName = kPlacement.name;

// A typed number is kept as it is, 7.25 included, and not rounded to a tenth as a drag is. Spaces
// around it are ignored, but a unit after it is refused, and so are inf and 0x10, which the C
// library's strtod would accept. An empty text means the automatic size for the font and is an
// error for a length. A text with "au plus" or "max" keeps the size automatic and sets its upper
// limit.
INSTANTIATE_TEST_SUITE_P(
    Placement, Editing,
    testing::Values(
        EditCase{"Comma", BoxNumber::X, "12,5", "", {{12.5, 80, 200, 20}}},
        EditCase{"PointAndSpaces", BoxNumber::Width, " 7.25 ", "", {{30, 80, 7.25, 20}}},
        EditCase{"Height", BoxNumber::Height, "30", "", {{30, 80, 200, 30}}},
        EditCase{"Y", BoxNumber::Y, "0", "", {{30, 0, 200, 20}}},
        EditCase{"Size", BoxNumber::FontSize, "14", "", {kName.box, 14}},
        EditCase{"EmptySizeIsAutomatic", BoxNumber::FontSize, "", "", {kName.box, kAutomaticSize}},
        EditCase{"LargestSize",
                 BoxNumber::FontSize,
                 " au plus 14,5",
                 "",
                 {kName.box, kAutomaticSize, kName.alignment, kName.colour, 14.5}},
        EditCase{"LargestSizeAsTheCommandLineWritesIt",
                 BoxNumber::FontSize,
                 "max16",
                 "",
                 {kName.box, kAutomaticSize, kName.alignment, kName.colour, 16}},
        EditCase{"LargestSizeWithoutItsNumber", BoxNumber::FontSize, "au plus",
                 "« au plus » n’est pas un nombre de points (laissez vide pour la taille automatique, « au plus 14 » "
                 "pour une taille automatique de 14 points au plus).",
                 kName},
        EditCase{"Letters", BoxNumber::X, "douze", "« douze » n’est pas un nombre de millimètres.", kName},
        EditCase{"Trailing", BoxNumber::Width, "12 mm", "« 12 mm » n’est pas un nombre de millimètres.", kName},
        EditCase{"Empty", BoxNumber::Height, "", "«  » n’est pas un nombre de millimètres.", kName},
        EditCase{"Infinite", BoxNumber::Y, "inf", "« inf » n’est pas un nombre de millimètres.", kName},
        EditCase{"Hexadecimal", BoxNumber::X, "0x10", "« 0x10 » n’est pas un nombre de millimètres.", kName},
        EditCase{"SizeLetters", BoxNumber::FontSize, "grand",
                 "« grand » n’est pas un nombre de points (laissez vide pour la taille automatique, « au plus 14 » "
                 "pour une taille automatique de 14 points au plus).",
                 kName}),
    [](const testing::TestParamInfo<EditCase>& testInfo) { return std::string(testInfo.param.label); });

// Edit judges the text and Check the placement. The first takes 250 although 250 + 80 = 330 lies
// beyond the page, so that someone can type X first and the width next without being stopped
// halfway.
TEST(PlacementEditor, ANumberThatLeavesThePageIsKeptAndTheReasonSaid) {
    PlacementEditor editor(kA4Landscape, kPlacement);
    editor.Select(1);
    ASSERT_TRUE(editor.Edit(BoxNumber::X, "250").ok());
    EXPECT_EQ(editor.placement().date.box.x, 250);
    EXPECT_EQ(test::ReasonOf(editor.Check()),
              "la case de la date (X 250, Y 170, L 80, H 8 mm) sort de la page, qui mesure 297 × 210 mm.");
    EXPECT_EQ(editor.NumberText(BoxNumber::X), "250");
    // 250 + 47 is 297, exactly the page's width: a box may touch the edge.
    ASSERT_TRUE(editor.Edit(BoxNumber::Width, "47").ok());
    EXPECT_TRUE(editor.Check().ok());
    // Like Edit, this changes the selected box alone: the date turns right while the name stays
    // centred.
    editor.SetAlignment(Alignment::Right);
    EXPECT_EQ(editor.placement().date.alignment, Alignment::Right);
    EXPECT_EQ(editor.placement().name.alignment, Alignment::Centre);
}

// The text shown uses the decimal comma, leaves out decimals that are not needed and has one at
// most: 237.25 shows as 237,3. The stored value is not changed by showing it.
TEST(PlacementEditor, ShowsTheNumbersAsTheyAreTyped) {
    Placement placement = kPlacement;
    placement.name.box = {12.5, 0, 237.25, 20};
    placement.name.fontSize = 12.5;
    PlacementEditor editor(kA4Landscape, placement);
    EXPECT_EQ(editor.NumberText(BoxNumber::X), "12,5");
    EXPECT_EQ(editor.NumberText(BoxNumber::Y), "0");
    EXPECT_EQ(editor.NumberText(BoxNumber::Width), "237,3");
    EXPECT_EQ(editor.NumberText(BoxNumber::FontSize), "12,5");
    editor.Select(1);
    EXPECT_EQ(editor.NumberText(BoxNumber::FontSize), "auto");
    // What NumberText shows must be accepted by Edit, since a user can leave a field with its text
    // untouched. For an automatic size that text is "auto", not an empty one.
    ASSERT_TRUE(editor.Edit(BoxNumber::FontSize, editor.NumberText(BoxNumber::FontSize)).ok());
    EXPECT_EQ(editor.placement().date.fontSize, kAutomaticSize);
    ASSERT_TRUE(editor.Edit(BoxNumber::FontSize, "au plus 12,5").ok());
    EXPECT_EQ(editor.NumberText(BoxNumber::FontSize), "au plus 12,5");
    ASSERT_TRUE(editor.Edit(BoxNumber::FontSize, "11").ok());
    EXPECT_EQ(editor.placement().date.largestSize, kAutomaticSize) << "a fixed size has no largest one";
    // A limit is set again first, so that the next line shows "auto" taking it away and not just
    // finding none.
    ASSERT_TRUE(editor.Edit(BoxNumber::FontSize, "au plus 12").ok());
    ASSERT_TRUE(editor.Edit(BoxNumber::FontSize, "auto").ok());
    EXPECT_EQ(editor.placement().date.largestSize, kAutomaticSize);
    // The count is one past the last index, the smallest number that is not a box.
    editor.Select(BoxCount(placement));  // no such box: the selection stays
    EXPECT_EQ(editor.selected(), 1u);
    EXPECT_EQ(BoxLabel(placement, 0), "Nom");
    EXPECT_EQ(BoxLabel(placement, 1), "Date");
}

// Boxes are numbered the name first, then the date, then the extra boxes in the order they were
// added: Classe is box 2 and Mention box 3. Adding one selects it.
TEST(PlacementEditor, ExtraBoxesAreAddedUnderTheOthersEditedAndRemoved) {
    PlacementEditor editor(kA4Landscape, kPlacement);
    ASSERT_TRUE(editor.AddExtra("Classe").ok());
    ASSERT_TRUE(editor.AddExtra("Mention").ok());
    EXPECT_EQ(BoxCount(editor.placement()), 4u);
    EXPECT_EQ(editor.selected(), 3u);
    EXPECT_EQ(BoxLabel(editor.placement(), 2), "Classe");
    // The second argument counts among the extra boxes, so box 3 has index 1 there.
    ExpectBox(FieldAt(editor.placement(), 3).box, DefaultExtraPlacement(kA4Landscape, 1).box);
    // A name a field cannot have is refused with its reason, and nothing added.
    EXPECT_FALSE(editor.AddExtra("TextBox").ok());
    // Upper and lower case do not make two names different: Classe is there already, so classe is
    // refused.
    EXPECT_FALSE(editor.AddExtra("classe").ok());
    EXPECT_EQ(BoxCount(editor.placement()), 4u);

    // The extra box on top takes the pointer, moves and takes numbers as the others do.
    const Box mention = FieldAt(editor.placement(), 3).box;
    // Selecting the name keeps Mention from winning just because it was selected; it has to be
    // found as the box on top.
    editor.Select(0);
    const auto hit =
        editor.HitTest(AtMillimetres(mention.x + mention.width / 2, mention.y + mention.height / 2), kScale);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->box, 3u);
    editor.Select(2);
    editor.Nudge(0, 1, false, false);
    ASSERT_TRUE(editor.Edit(BoxNumber::X, "20").ok());
    EXPECT_EQ(editor.placement().extras[0].placement.box.x, 20);

    // Only an extra box can go; the selection stays on a box.
    editor.Select(1);
    // With the date selected this does nothing: the name and the date belong to every placement.
    editor.RemoveSelectedExtra();
    EXPECT_EQ(BoxCount(editor.placement()), 4u);
    editor.Select(3);
    // Box 3 goes first and box 2 next. Removing the last box leaves the selection one past the
    // end, so it has to step back, here to the date, box 1.
    editor.RemoveSelectedExtra();
    editor.Select(2);
    editor.RemoveSelectedExtra();
    ASSERT_EQ(BoxCount(editor.placement()), 2u);
    EXPECT_EQ(editor.selected(), 1u);
    ExpectBox(editor.placement().date.box, kPlacement.date.box);
}

// Pictures are numbered after the extra boxes, whatever the order of adding: Classe, added after
// the signature, becomes box 2 and moves the signature from 2 to 3. An index held from before such
// a call may therefore mean another box.
TEST(PlacementEditor, PicturesAreAddedOverTheOthersMovedSizedAndRemoved) {
    PlacementEditor editor(kA4Landscape, kPlacement);
    editor.AddPicture("scans/signature.png", 3);
    ASSERT_TRUE(editor.AddExtra("Classe").ok()) << "an extra box comes before the pictures";
    EXPECT_EQ(editor.selected(), 2u);
    editor.AddPicture("tampon.jpg", 0.5);
    ASSERT_EQ(BoxCount(editor.placement()), 5u);
    EXPECT_EQ(editor.selected(), 4u);
    EXPECT_TRUE(editor.PictureSelected());
    EXPECT_EQ(BoxLabel(editor.placement(), 2), "Classe");
    // The label shows the file's name without its folder.
    EXPECT_EQ(BoxLabel(editor.placement(), 3), "Image signature.png");
    EXPECT_EQ(BoxLabel(editor.placement(), 4), "Image tampon.jpg");
    // Each box has its picture's proportions, on the page, and the placement can be used.
    const Box signature = FieldAt(editor.placement(), 3).box, stamp = FieldAt(editor.placement(), 4).box;
    // Width over height must match the second argument of AddPicture, 3 for the signature; the
    // tolerance leaves room for sides that are rounded.
    EXPECT_NEAR(signature.width / signature.height, 3, 0.05);
    EXPECT_NEAR(stamp.width / stamp.height, 0.5, 0.05);
    EXPECT_EQ(test::ReasonOf(editor.Check()), "");

    // It takes the pointer, moves and takes numbers as the others do, but a font size.
    editor.Select(0);
    const auto hit =
        editor.HitTest(AtMillimetres(signature.x + signature.width / 2, signature.y + signature.height / 2), kScale);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->box, 3u);
    // The drag starts at the box's corner and not at the point of the hit. That makes no
    // difference, as the distance to the start is what counts: 100 mm to the left and 50 up.
    editor.BeginDrag(*hit, AtMillimetres(signature.x, signature.y), kScale);
    editor.DragTo(AtMillimetres(signature.x - 100, signature.y - 50));
    editor.EndDrag();
    EXPECT_NEAR(editor.placement().pictures[0].placement.box.x, signature.x - 100, 0.5);
    ASSERT_TRUE(editor.Edit(BoxNumber::Width, "80").ok());
    EXPECT_EQ(editor.placement().pictures[0].placement.box.width, 80);
    // The same text is taken for a box with letters, so the refusal depends on the kind of box
    // selected and not on the number.
    EXPECT_EQ(test::ReasonOf(editor.Edit(BoxNumber::FontSize, "12")),
              "une image n’a pas de taille de lettres : elle remplit sa case, ses proportions gardées.");

    // The signature is still selected, so despite its name this method removes pictures too. The
    // stamp moves up to index 0 of the pictures, and the extra box Classe stays.
    editor.RemoveSelectedExtra();
    ASSERT_EQ(editor.placement().pictures.size(), 1u);
    EXPECT_EQ(editor.placement().pictures[0].file, "tampon.jpg");
    EXPECT_EQ(editor.placement().extras.size(), 1u);
}

// A box to add is offered the list's columns, those no box prints yet
// first, titles compared as the run compares them.
}  // namespace
}  // namespace tamsel::design
