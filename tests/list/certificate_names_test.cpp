// The certificates' file names: valid on Windows and Linux, never two alike.

#include "list/certificate_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

struct NameCase {
    const char* label;
    ListRow row;
    std::string expected;
};

class CertificateFileName : public testing::TestWithParam<NameCase> {};

TEST_P(CertificateFileName, FollowsTheRules) {
    CertificateNames names;
    EXPECT_EQ(names.Assign(GetParam().row), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CertificateFileName,
    testing::Values(NameCase{"both_names", {3, "Dupont", "Hélène"}, "Dupont Hélène.pdf"},
                    NameCase{"family_name_alone", {3, "Dupont", ""}, "Dupont.pdf"},
                    NameCase{"first_name_alone", {3, "", "Hélène"}, "Hélène.pdf"},
                    NameCase{"any_script", {3, "Łukasz-Żółć", "Ἀθηνᾶ 王"}, "Łukasz-Żółć Ἀθηνᾶ 王.pdf"},
                    NameCase{
                        "characters_windows_refuses", {3, "a\\b/c:d*e?f\"g<h>i|j", "k"}, "a_b_c_d_e_f_g_h_i_j k.pdf"},
                    NameCase{"named_as_the_form_reads_it",
                             {3, "Du\tpont\nMartin\u200B",
                              "J\x7F"
                              "e\u0301"},
                             "Du pont Martin J\u00E9.pdf"},
                    NameCase{"trailing_dots_and_blanks", {3, "Dupont", "J. . ."}, "Dupont J.pdf"},
                    NameCase{"inner_dots_stay", {3, "St. Martin", "J.-P."}, "St. Martin J.-P.pdf"},
                    NameCase{"reserved_device", {3, "CON", ""}, "_CON.pdf"},
                    NameCase{"reserved_in_any_case", {3, "nul", ""}, "_nul.pdf"},
                    NameCase{"reserved_with_an_extension", {3, "Com1.txt", ""}, "_Com1.txt.pdf"},
                    NameCase{"reserved_before_blanks", {3, "LPT9 .x", ""}, "_LPT9 .x.pdf"},
                    NameCase{"not_reserved_with_more", {3, "Aux", "Jean"}, "Aux Jean.pdf"},
                    NameCase{"not_reserved_com10", {3, "COM10", ""}, "COM10.pdf"},
                    NameCase{"nothing_left", {7, "...", ". ."}, "diplome-7.pdf"},
                    NameCase{"empty", {12, "", ""}, "diplome-12.pdf"},
                    NameCase{"long_names_cut", {3, std::string(200, 'e'), "x"}, std::string(120, 'e') + ".pdf"},
                    NameCase{"long_accented_names_cut_between_characters",
                             {3, "Jean",
                              [] {
                                  std::string name;
                                  for (int i = 0; i < 200; ++i) name += "é";
                                  return name;
                              }()},
                             [] {
                                 std::string name = "Jean ";
                                 for (int i = 0; i < 115; ++i) name += "é";
                                 return name + ".pdf";
                             }()}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(CertificateNames, SameNamesGetANumberWhateverTheirCase) {
    const std::vector<ListRow> rows = {{1, "Dupont", "Jean"},     {2, "DUPONT", "JEAN"}, {3, "Dupont", "Jean"},
                                       {4, "Dupont", "Jean (2)"}, {5, "Élodie", ""},     {6, "ÉLODIE", ""},
                                       {7, "Martin", ""},         {8, "", ""},           {9, "diplome-8", ""}};
    CertificateNames names;
    std::vector<std::string> assigned;
    for (const ListRow& row : rows) assigned.push_back(names.Assign(row));
    EXPECT_EQ(assigned, (std::vector<std::string>{"Dupont Jean.pdf", "DUPONT JEAN (2).pdf", "Dupont Jean (3).pdf",
                                                  "Dupont Jean (2) (2).pdf", "Élodie.pdf", "ÉLODIE (2).pdf",
                                                  "Martin.pdf", "diplome-8.pdf", "diplome-8 (2).pdf"}));
}

}  // namespace
}  // namespace tamsel
