// The certificates' file names: valid on Windows and Linux, never two alike.

#include "list/certificate_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// One row of the table: the label becomes the end of the test's name, so it must be unique and
// hold only letters, digits and underscores. The row's first value is its line in the list, which
// matters only when the names leave nothing to use.
struct NameCase {
    const char* label;
    ListRow row;
    std::string expected;
};

class CertificateFileName : public testing::TestWithParam<NameCase> {};

TEST_P(CertificateFileName, FollowsTheRules) {
    // A fresh set of names for each case, so that no earlier case can push a number into the
    // expected name.
    CertificateNames names;
    EXPECT_EQ(names.Assign(GetParam().row), GetParam().expected);
}

// The order of the steps shows in the cases. Tabs and line ends become blanks, invisible
// characters go, and "e" with a combining accent becomes "é". Dots and blanks are then trimmed
// from the end only: "J.-P." loses its last dot, "St." keeps its own. A device name is judged on
// what precedes the first dot, less its trailing blanks, so "LPT9 .x" gets an underscore while
// "conout$ x" does not. If nothing is left, the line number makes the name, as in diplome-7. The
// literal "J\x7F" is split because the hex escape would otherwise swallow the "e".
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
                    NameCase{"letters_as_typed_not_the_forms_look_alikes",
                             {3, "ΔΗΜΗΤΡΙΟΥ Ωμέγα", "Țurcanu"},
                             "ΔΗΜΗΤΡΙΟΥ Ωμέγα Țurcanu.pdf"},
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
                    NameCase{"whole_name_without_a_trailing_blank", {3, "Jean Dupont", ""}, "Jean Dupont.pdf"},
                    NameCase{"reserved_console_input", {3, "CONIN$", ""}, "_CONIN$.pdf"},
                    NameCase{"reserved_console_output", {3, "conout$", "x"}, "conout$ x.pdf"},
                    NameCase{"reserved_console_output_alone", {3, "Conout$.", ""}, "_Conout$.pdf"},
                    NameCase{"reserved_superscript_port", {3, "COM¹", ""}, "_COM¹.pdf"},
                    NameCase{"reserved_superscript_printer", {3, "lpt³.csv", ""}, "_lpt³.csv.pdf"},
                    NameCase{"reserved_port_zero", {3, "COM0", ""}, "_COM0.pdf"},
                    NameCase{"not_reserved_superscript_four", {3, "COM⁴", ""}, "COM⁴.pdf"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(CertificateNames, SameNamesGetANumberWhateverTheirCase) {
    // Row 4 types what looks like a numbered copy, and row 9 types the very name that row 8, being
    // empty, falls back to.
    const std::vector<ListRow> rows = {{1, "Dupont", "Jean"},     {2, "DUPONT", "JEAN"}, {3, "Dupont", "Jean"},
                                       {4, "Dupont", "Jean (2)"}, {5, "Élodie", ""},     {6, "ÉLODIE", ""},
                                       {7, "Martin", ""},         {8, "", ""},           {9, "diplome-8", ""}};
    CertificateNames names;
    std::vector<std::string> assigned;
    for (const ListRow& row : rows) assigned.push_back(names.Assign(row));
    // The number is added to the row's own stem as typed: "Dupont Jean (2)" meets row 2's name in
    // another case and becomes "Dupont Jean (2) (2)", not "(4)".
    EXPECT_EQ(assigned, (std::vector<std::string>{"Dupont Jean.pdf", "DUPONT JEAN (2).pdf", "Dupont Jean (3).pdf",
                                                  "Dupont Jean (2) (2).pdf", "Élodie.pdf", "ÉLODIE (2).pdf",
                                                  "Martin.pdf", "diplome-8.pdf", "diplome-8 (2).pdf"}));
}

// A name is cut to what the system takes in a file name, between two
// characters, with room left for the longest " (n).pdf".
TEST(CertificateNames, LongNamesAreCutToTheSystemsRoomBetweenCharacters) {
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    // The scripts weigh differently by unit: 120 "漢" are 360 bytes of UTF-8 but 120 units of
    // UTF-16, and 100 "😀" are 400 bytes but 200 units. A row may thus be cut on one system and fit
    // whole on another.
    const ListRow rows[] = {{3, repeated("漢", 120), ""},
                            {4, repeated("😀", 100), ""},
                            {5, repeated("Αλεξανδρόπουλος-", 12), "Παναγιώτης"},
                            {6, std::string(300, 'e'), "x"},
                            {7, "Jean", repeated("é", 200)}};
    const auto units = [](std::string_view text) {
        std::size_t count = 0;
        // The loop has no step of its own because NextCodePoint moves pos past the character it
        // reads.
        for (std::size_t pos = 0; pos < text.size();) count += platform::FileNameUnits(NextCodePoint(text, pos));
        return count;
    };
    // The number is the largest of 32 bits, and its suffix takes 17 units; a limit of 255 would
    // leave 238 for the stem.
    const std::size_t room = platform::LongestFileName() - units(" (4294967295).pdf");
    for (const ListRow& row : rows) {
        const std::string stem = CertificateFileStem(row);
        const std::string whole = row.firstName().empty() ? row.familyName() : row.familyName() + " " + row.firstName();
        ASSERT_TRUE(whole.starts_with(stem)) << stem;
        EXPECT_TRUE(IsValidUtf8(stem)) << "cut inside a character: " << stem;
        EXPECT_LE(units(stem), room) << stem;
        if (stem == whole) continue;  // it fits whole
        // The first character dropped starts where the stem ends. If it would still have fitted,
        // the cut came too early, so together with the check above this pins the stem's length
        // exactly.
        std::size_t next = stem.size();
        EXPECT_GT(units(stem) + platform::FileNameUnits(NextCodePoint(whole, next)), room) << "cut too soon: " << stem;
    }
}

struct SameNameCase {
    const char* label;
    std::string a;
    std::string b;
    bool same;
};

class FileNamesAlike : public testing::TestWithParam<SameNameCase> {};

// As Windows takes them: two names that differ only by their letters' case
// are one file, in every script.
TEST_P(FileNamesAlike, AsWindowsTakesThem) {
    const SameNameCase& c = GetParam();
    EXPECT_EQ(SameFileName(c.a, c.b), c.same);
    EXPECT_EQ(SameFileName(c.b, c.a), c.same);
    // The key must agree with the comparison in both directions: equal for names that are alike,
    // different for all the others.
    EXPECT_EQ(FileNameKey(c.a) == FileNameKey(c.b), c.same);
    // And two rows of those names never get one file.
    CertificateNames names;
    // The whole name goes in as the family name, with distinct lines, so that only the names
    // themselves can bring the two rows together.
    const std::string first = names.Assign({1, c.a, ""});
    const std::string second = names.Assign({2, c.b, ""});
    EXPECT_FALSE(SameFileName(first, second)) << first << " / " << second;
}

// Case is folded letter by letter, without changing a name's length in letters: "ẞ" matches "ß",
// but "ß" is not "ss". The final sigma "ς" matches the capital "Σ", and the title-case digraph
// matches the small one. Accents count, and so does the dot of "İ", which keeps "İnce" apart from
// "ince". Dots and blanks at the end are ignored, even after the extension.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FileNamesAlike,
    testing::Values(SameNameCase{"latin", "DUPONT Hélène", "Dupont HÉLÈNE", true},
                    SameNameCase{"vietnamese", "NGUYỄN Văn", "Nguyễn Văn", true},
                    SameNameCase{"vietnamese_tones_differ", "Nguyễn", "Nguyên", false},
                    SameNameCase{"ukrainian", "ҐОНТА", "ґонта", true},
                    SameNameCase{"cyrillic_beyond_russian", "ЉУБИЋ ЏЕЈЛАН", "љубић џејлан", true},
                    SameNameCase{"greek_with_tonos_and_final_sigma", "ΆΝΝΑ ΠΑΠΑΔΟΠΟΎΛΟΣ", "άννα παπαδοπούλος", true},
                    SameNameCase{"latin_digraphs", "Ǆ", "ǆ", true},
                    SameNameCase{"latin_digraph_title_case", "ǅ", "ǆ", true},
                    SameNameCase{"turkish_dotless_i", "KILIÇ", "kılıç", true},
                    SameNameCase{"turkish_dotted_capital_is_its_own", "İnce", "ince", false},
                    SameNameCase{"armenian", "ԱՐԱՄ", "արամ", true}, SameNameCase{"cherokee", "ᏣᎳᎩ", "ꮳꮃꭹ", true},
                    SameNameCase{"german_capital_sharp_s", "STRAẞE", "straße", true},
                    SameNameCase{"sharp_s_is_not_ss", "Straße", "Strasse", false},
                    SameNameCase{"accents_differ", "Élodie", "Elodie", false},
                    SameNameCase{"one_longer", "Dupont", "Dupont Jean", false},
                    SameNameCase{"trailing_dots_and_blanks", "Dupont.pdf", "DUPONT.pdf. .", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// In list order, each row takes the first of its stem's names ("X.pdf", then
// "X (2).pdf" …) that no earlier row took, whatever its case: also when a
// row's own stem looks like a copy's name.
TEST(CertificateNames, EachTakesTheFirstFreeNameOfItsStem) {
    std::vector<ListRow> rows;
    const char* const stems[] = {"Dupont", "DUPONT (2)", "dupont", "Dupont (3)", "Dupont", "dupont (2)", "Martin"};
    for (int round = 0; round < 30; ++round) {
        for (const char* stem : stems) rows.push_back({rows.size() + 1, stem, ""});
    }
    CertificateNames names;
    std::vector<std::string> assigned;
    for (const ListRow& row : rows) {
        const std::string name = names.Assign(row);
        const std::string stem = CertificateFileStem(row);
        // A plain search through every name given so far, as an independent model to hold Assign
        // against.
        const auto free = [&](const std::string& candidate) {
            return std::none_of(assigned.begin(), assigned.end(),
                                [&](const std::string& taken) { return SameFileName(taken, candidate); });
        };
        std::string expected = stem + ".pdf";
        // In the first round, "dupont" finds its plain name and "(2)" taken and gets "dupont
        // (3).pdf". The typed "Dupont (3)" then has to become "Dupont (3) (2).pdf", and the next
        // "Dupont" gets "(4)".
        for (int number = 2; !free(expected); ++number) expected = stem + " (" + std::to_string(number) + ").pdf";
        // It stops at the first difference, since every later expectation rests on the names
        // already assigned.
        ASSERT_EQ(name, expected) << "row " << row.line;
        assigned.push_back(name);
    }
}

TEST(CertificateNames, AnUnavailableNameIsPassedOver) {
    std::vector<std::string> asked;
    // The callback answers true for a name that may not be used, and notes each question so that
    // the order can be checked at the end.
    CertificateNames names([&](const std::string& name) {
        asked.push_back(name);
        return name == "Dupont Jean.pdf" || name == "Dupont Jean (2).pdf" || name == "Martin (2).pdf";
    });
    EXPECT_EQ(names.Assign({1, "Dupont", "Jean"}), "Dupont Jean (3).pdf");
    // Numbers 1 to 3 are already settled for this stem whatever its case, so the search goes on at
    // 4.
    EXPECT_EQ(names.Assign({2, "DUPONT", "JEAN"}), "DUPONT JEAN (4).pdf");
    EXPECT_EQ(names.Assign({3, "Martin", ""}), "Martin.pdf");
    EXPECT_EQ(names.Assign({4, "Martin", ""}), "Martin (3).pdf");
    // No name is asked about twice, not even in another case: the second Dupont asks only for
    // "(4)", and the second Martin starts at "(2)" because the first one holds the plain name.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"Dupont Jean.pdf", "Dupont Jean (2).pdf", "Dupont Jean (3).pdf",
                                        "DUPONT JEAN (4).pdf", "Martin.pdf", "Martin (2).pdf", "Martin (3).pdf"}));
}

}  // namespace
}  // namespace tamsel
