// Names made from a row's columns.

#include "list/name_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/certificate_names.h"

namespace tamsel {
namespace {

// Turns patterns with column titles in braces into certificate stems and print file names, and
// checks the text that comes out. Patterns meant to be valid are read against the columns below
// and then filled from a row. Those meant to be refused go straight to NamePattern::Read, whose
// reason is compared. The last test works on finished stems, where folders differing only in case
// are brought to one spelling.
const std::vector<std::string> kColumns = {"Classe", "Date de naissance", "Option"};

// Only for patterns that must be readable: it takes the value at once and leaves no way to look at
// a refusal.
NamePattern Pattern(const char* text) { return NamePattern::Read(text, kColumns).value(); }

// The default names every row as before: "Nom Prénom", a missing name
// without its space, nothing left "diplome-<line>".
TEST(NamePattern, TheDefaultNamesEveryRowAsTheNamesAlwaysDid) {
    const NamePattern pattern = Pattern(kDefaultFileNames);
    // The awkward rows matter most here: a name missing on either side, separators inside a name,
    // a reserved device name, trailing spaces and dots, nothing but blanks, and a name too long to
    // keep whole.
    const std::vector<ListRow> rows = {
        {2, "Dupont", "Jean"},   {3, "Martin", ""},
        {4, "", "Zoé"},          {5, "", ""},
        {6, "A/B", "C:D"},       {7, "con", ""},
        {8, "Dupont ", "Jean."}, {9, "  ", "\t"},
        {10, "Ω μ", "ț"},        {11, std::string(300, 'x'), "y"},
    };
    // The expected stem comes from CertificateFileStem and not from literals, so the two ways of
    // naming a row cannot drift apart unnoticed.
    for (const ListRow& row : rows) EXPECT_EQ(pattern.Stem(row), CertificateFileStem(row)) << row.line;
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct StemCase {
    const char* label;
    const char* pattern;
    ListRow row;
    std::string stem;
};

class PatternStem : public testing::TestWithParam<StemCase> {};

// Separators in the pattern make folders, but those in a cell do not: "{Classe}/{Nom}" with the
// class "3/B\C" gives "3_B_C/Dupont", one folder deep.
TEST_P(PatternStem, IsCleanedPartByPart) {
    EXPECT_EQ(Pattern(GetParam().pattern).Stem(GetParam().row), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatternStem,
    testing::Values(
        StemCase{
            "folder_by_class", "{Classe}/{Nom} {Prénom}", {2, "Dupont", "Jean", {{"Classe", "3B"}}}, "3B/Dupont Jean"},
        StemCase{"titles_read_by_their_words",
                 "{CLASSE}\\{nom} {PRENOM} {date_de_naissance}",
                 {2, "Dupont", "Jean", {{"Classe", "3B"}, {"Date de naissance", "01/02/2011"}}},
                 "3B/Dupont Jean 01_02_2011"},
        StemCase{"empty_class_no_folder", "{Classe}/{Nom} {Prénom}", {2, "Dupont", "Jean"}, "Dupont Jean"},
        StemCase{"empty_middle_column_takes_the_text_after_it",
                 "{Classe} - {Option} - {Nom}",
                 {2, "Dupont", "Jean", {{"Classe", "3B"}}},
                 "3B - Dupont"},
        StemCase{"empty_last_column_takes_the_text_before_it", "{Nom} - {Option}", {2, "Dupont", "Jean"}, "Dupont"},
        StemCase{"no_name_at_all", "{Classe}/{Nom} {Prénom}", {7, "", "", {{"Classe", "3B"}}}, "3B/diplome-7"},
        StemCase{"dot_dot_parts_vanish", "../{Classe}/./{Nom}", {2, "Dupont", "", {{"Classe", ".."}}}, "Dupont"},
        StemCase{"absolute_becomes_relative", "/tmp/{Nom}", {2, "Dupont", ""}, "tmp/Dupont"},
        StemCase{"a_drive_is_a_plain_folder", "C:\\{Nom}", {2, "Dupont", ""}, "C_/Dupont"},
        StemCase{"a_cell_makes_no_folder", "{Classe}/{Nom}", {2, "Dupont", "", {{"Classe", "3/B\\C"}}}, "3_B_C/Dupont"},
        StemCase{"a_device_name_folder", "{Classe}/{Nom}", {2, "Dupont", "", {{"Classe", "NUL"}}}, "_NUL/Dupont"},
        StemCase{"a_typed_extension_is_not_doubled", "{Nom}.pdf", {2, "Dupont", "Jean"}, "Dupont"},
        StemCase{"a_typed_extension_in_capitals",
                 "{Classe}/{Nom} {Prénom}.PDF",
                 {2, "Dupont", "Jean", {{"Classe", "3B"}}},
                 "3B/Dupont Jean"},
        StemCase{"an_extension_alone", ".pdf", {4, "Dupont", "Jean"}, "diplome-4"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Unlike Stem, Filled keeps the leading "../" and the extension. The cell is still cleaned, "3/B"
// becoming "3_B", and an empty Option is written out as "sans Option" instead of vanishing.
TEST(NamePattern, PrintFileNamesKeepTheirTextAndNameAnEmptyCell) {
    const NamePattern pattern = Pattern("../À imprimer/{Classe} {Option}.pdf");
    EXPECT_TRUE(pattern.NamesColumns());
    EXPECT_EQ(pattern.Filled({2, "Dupont", "Jean", {{"Classe", "3/B"}}}), "../À imprimer/3_B sans Option.pdf");
    EXPECT_FALSE(Pattern("Diplômes à imprimer.pdf").NamesColumns());
}

// The refusal lists what may be used: the two name columns first, then the list's own in their
// order.
TEST(NamePattern, RefusesAnUnknownColumnAndAnUnclosedBrace) {
    EXPECT_EQ(NamePattern::Read("{Classe}/{Groupe}", kColumns).reason(),
              "« {Groupe} » ne nomme aucune colonne de la liste (on peut y mettre « {Nom} », « {Prénom} », "
              "« {Classe} », « {Date de naissance} », « {Option} »)");
    EXPECT_EQ(NamePattern::Read("{Nom", kColumns).reason(), "une accolade « { » n’est pas fermée");
}

// The stems are changed in place and the distinct folders returned in order of first appearance.
// "Petit" has no folder and adds none, while "3A/x" is listed apart from "3A".
TEST(NamePattern, FoldersAreSpelledAsTheirFirstRowSpellsThem) {
    std::vector<std::string> stems = {"3A/Dupont", "3a/Martin", "Petit", "3B/Durand", "3A/x/Roux"};
    EXPECT_EQ(SpellFoldersAlike(stems), (std::vector<std::string>{"3A", "3B", "3A/x"}));
    EXPECT_EQ(stems, (std::vector<std::string>{"3A/Dupont", "3A/Martin", "Petit", "3B/Durand", "3A/x/Roux"}));
}

}  // namespace
}  // namespace tamsel
