#include "pdf/form_fonts.h"

#include <gtest/gtest.h>

#include "filler/print_check.h"
#include "generation/form_data.h"
#include "generation/name_text.h"
#include "pdf/font_program.h"
#include "tests/pdf/font_forms.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FixtureField;

FormFonts Read(const std::string& pdf) {
    Result<FormFonts> fonts = ReadFormFonts(pdf);
    EXPECT_TRUE(fonts.ok()) << (fonts.ok() ? "" : fonts.reason());
    return fonts.ok() ? std::move(fonts.value()) : FormFonts{};
}

std::vector<std::u32string> Undrawn(const FormFonts& fonts, const std::string& field, const std::string& value) {
    const TextFieldFonts* found = fonts.Field(field);
    EXPECT_NE(found, nullptr) << field;
    return found ? UndrawnCharacters(*found, value) : std::vector<std::u32string>{};
}

struct DrawCase {
    const char* label;
    std::vector<FixtureField> fields;
    std::string value;
    std::vector<std::u32string> undrawn;
};

class FixtureFonts : public testing::TestWithParam<DrawCase> {};

// Which characters a widget's font draws: by pdftk's code for the
// character (its glyph names, the base encoding), then by the glyph the
// code stands for in the embedded program.
TEST_P(FixtureFonts, TellTheCharactersNoWidgetDraws) {
    const DrawCase& c = GetParam();
    const std::string field = c.fields.back().name;
    EXPECT_EQ(Undrawn(Read(test::FontForm(c.fields)), field, c.value), c.undrawn);
    EXPECT_EQ(Undrawn(Read(test::FontForm(c.fields, true)), field, c.value), c.undrawn) << "compressed";
}

const std::vector<FixtureField> kAscii = {{"Nom", {{"Ascii"}}}};
const std::vector<FixtureField> kOnlyA = {{"Nom", {{"OnlyA"}}}};
const std::vector<FixtureField> kAandB = {{"Nom", {{"OnlyA"}, {"OnlyB"}}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureFonts,
    testing::Values(DrawCase{"UnicodeMapDrawsAscii", kAscii, "Dupont Marie-Ève", {U"È"}},
                    DrawCase{"EachUndrawnCharacterOnce", kAscii, "李 小龍 李", {U"李", U"小", U"龍"}},
                    DrawCase{"BeyondTheBasicPlane", kAscii, "Ann😀", {U"😀"}},
                    DrawCase{"DifferencesNameTheCodes", kOnlyA, "A A", {}},
                    DrawCase{"CodeZeroIsTheBox", kOnlyA, "AB", {U"B"}},
                    DrawCase{"AnEmptyGlyphDrawsOnlyASpace", kOnlyA, "Az", {U"z"}},
                    DrawCase{"AnyWidgetMayDrawACharacter", kAandB, "ABBA", {}},
                    DrawCase{"WhatNoWidgetDraws", kAandB, "ABC", {U"C"}},
                    DrawCase{"AWidgetsOwnResourcesComeFirst",
                             {{"Nom", {{"OnlyA", 12, "/DR << /Font << /OnlyA 9 0 R >> >>"}}}},
                             "AB",
                             {U"A"}},
                    DrawCase{"AFontMissingFromTheResourcesDrawsNothing", {{"Nom", {{"Absent"}}}}, "A", {U"A"}},
                    DrawCase{"AFieldOfAParentIsNamedInFull", {{"classe.nom", {{"OnlyA"}}}}, "AB", {U"B"}}),
    [](const testing::TestParamInfo<DrawCase>& param) { return std::string(param.param.label); });

// The built-in form: its four name widgets draw the scripts of Europe and
// Vietnamese between them (the letters pdftk cannot name through the
// characters they are borrowed under), and none draws an ideogram; the date
// field draws the stamp and a worded date in the same scripts.
TEST(CertificateFormFonts, DrawTheNamesAndTheStampButNoIdeogram) {
    const FormFonts fonts = Read(test::ReadFile(TAMSEL_TEMPLATE));
    ASSERT_NE(fonts.Field(kNameField), nullptr);
    EXPECT_EQ(fonts.Field(kNameField)->widgets.size(), 4u);
    for (const char* name :
         {"Dupont Marie-Ève", "Łukasz Żółkiewski", "Παπαδόπουλος Νίκος", "Ґонта Анастасія", "« O’Brien » – Åsa",
          "Δημήτρης Ωμέγα μ", "Nguyễn Thị Ánh", "Trần Văn Đức", "Țurcanu Ștefan", "Ѐрменко Ѝван"}) {
        EXPECT_EQ(Undrawn(fonts, kNameField, CleanName(name)), std::vector<std::u32string>{}) << name;
    }
    EXPECT_EQ(Undrawn(fonts, kNameField, "李 小龍"), (std::vector<std::u32string>{U"李", U"小", U"龍"}));
    EXPECT_EQ(Undrawn(fonts, kDateField, FormatDateStamp(1717236000)), std::vector<std::u32string>{});
    EXPECT_EQ(Undrawn(fonts, kDateField, WithBorrowedLetters("Saint-Étienne, le 4 janvier 2027")),
              std::vector<std::u32string>{});
    EXPECT_EQ(Undrawn(fonts, kDateField, "12 李"), std::vector<std::u32string>{U"李"});
}

TEST(FormFonts, AFileThatIsNoPdfIsRefusedWithTheReason) {
    const Result<FormFonts> fonts = ReadFormFonts("%PDF-1.4 not really");
    ASSERT_FALSE(fonts.ok());
    EXPECT_EQ(fonts.reason(), "le fichier PDF n’a pas de fin lisible");
}

std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A damaged program is read no further than its bytes: a character map
// whose segments give every code a glyph past its end maps nothing, and a
// program cut short is none.
TEST(FontProgram, ADamagedProgramIsReadNoFurtherThanItsBytes) {
    constexpr std::uint32_t kSegments = 4;
    std::string ends, starts, deltas, offsets;
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        ends += BigEndian(0xFFFF, 2);
        starts += BigEndian(0, 2);
        deltas += BigEndian(0, 2);
        offsets += BigEndian(0xFFFE, 2);
    }
    std::string map = BigEndian(4, 2) + BigEndian(0, 2) + BigEndian(0, 2) + BigEndian(2 * kSegments, 2) +
                      std::string(6, '\0') + ends + BigEndian(0, 2) + starts + deltas + offsets;
    const std::string cmap =
        BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(3, 2) + BigEndian(1, 2) + BigEndian(12, 4) + map;
    const std::string maxp = BigEndian(0x00005000, 4) + BigEndian(2, 2);
    const std::size_t start = 12 + 2 * 16;
    const std::string font = "OTTO" + BigEndian(2, 2) + std::string(6, '\0') + "cmap" + BigEndian(0, 4) +
                             BigEndian(static_cast<std::uint32_t>(start), 4) +
                             BigEndian(static_cast<std::uint32_t>(cmap.size()), 4) + "maxp" + BigEndian(0, 4) +
                             BigEndian(static_cast<std::uint32_t>(start + cmap.size()), 4) +
                             BigEndian(static_cast<std::uint32_t>(maxp.size()), 4) + cmap + maxp;
    const std::optional<FontProgram> program = FontProgram::Read(font);
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->HasMap(3, 1));
    EXPECT_FALSE(program->Glyph(3, 1, 0x41)) << "a glyph past the map's end";
    EXPECT_FALSE(FontProgram::Read(font.substr(0, 30))) << "cut short";
}

// A field of automatic size is sized as the form filler sizes it: the
// box's height against the font box, less the border (15 pt here), and the
// text's width from the font's widths (600 thousandths a letter), inside a
// padding of 2 pt on each side.
TEST(FormFonts, AutomaticSizeFollowsTheHeightThenTheWidth) {
    const FormFonts fonts = Read(test::FontForm({{"Date", {{"Ascii", 0}}}}));
    const WidgetFont& widget = fonts.Field("Date")->widgets.at(0);
    EXPECT_DOUBLE_EQ(*AutomaticSize(widget, u"AAAAA"), 15.0);
    EXPECT_DOUBLE_EQ(*AutomaticSize(widget, std::u16string(20, u'A')), 8.0);
    EXPECT_DOUBLE_EQ(*AutomaticSize(widget, std::u16string(80, u'A')), 4.0) << "never under 4 pt";
    const FormFonts fixed = Read(test::FontForm({{"Date", {{"Ascii", 12}}}}));
    EXPECT_FALSE(AutomaticSize(fixed.Field("Date")->widgets.at(0), u"AAAAA"));
}

// The reasons a value is not printed, as the list and the dialog give them.
TEST(PrintCheck, SaysWhichLettersAndHowMuchRoomThereIs) {
    const FormFonts fonts = Read(test::FontForm({{"TextBox", {{"Ascii"}}}, {"Date", {{"Ascii", 0}}}}));
    EXPECT_EQ(UnprintableReason(fonts, {{"TextBox", "Dupont Jean"}, {"Date", "le 4 mars"}}), std::nullopt);
    EXPECT_EQ(UnprintableReason(fonts, {{"TextBox", "李 小龍"}}),
              "le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »");
    EXPECT_EQ(UnprintableReason(fonts, {{"Date", "Zoé"}}),
              "le formulaire ne sait pas imprimer « é » dans le champ « Date »");
    EXPECT_EQ(UnprintableReason(fonts, {{"Absent", "x"}}),
              "le formulaire ne sait pas imprimer « x » dans le champ « Absent »");
    // 96 pt of room for 600 thousandths a letter: 26 letters at 6 pt.
    EXPECT_EQ(UnprintableReason(fonts, {{"Date", std::string(40, 'A')}}),
              "le texte est trop long pour la case du champ « Date » : il y serait écrit en 4 points, moins que les 6 "
              "points qui se lisent encore ; elle en tient 26 caractères, « " +
                  std::string(26, 'A') + " »");
}

}  // namespace
}  // namespace tamsel
