// The list reader on what spreadsheets and address books write.

#include "list/list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tamsel {
namespace {

using namespace std::string_literals;

// Rows as "line:family|first" and bad rows as "line!", in file order.
std::vector<std::string> Described(const ListContent& content) {
    std::vector<std::pair<std::size_t, std::string>> entries;
    for (const ListRow& row : content.rows) {
        entries.emplace_back(row.line, std::to_string(row.line) + ":" + row.familyName + "|" + row.firstName);
    }
    for (const BadRow& row : content.badRows) entries.emplace_back(row.line, std::to_string(row.line) + "!");
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> described;
    for (auto& entry : entries) described.push_back(std::move(entry.second));
    return described;
}

std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct ReaderCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> expected;
};

class ListReading : public testing::TestWithParam<ReaderCase> {};

TEST_P(ListReading, FindsEveryRowWithItsLine) { EXPECT_EQ(Described(ReadList(GetParam().bytes)), GetParam().expected); }

const std::string kLongCell(1000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Encodings, ListReading,
    testing::Values(
        ReaderCase{"utf8", "Nom;Prénom\r\nDupont;Hélène\r\nŁukasz;Żółć\r\n", {"2:Dupont|Hélène", "3:Łukasz|Żółć"}},
        ReaderCase{"utf8_with_mark", "\xEF\xBB\xBFNom;Prénom\nDupont;Hélène\n", {"2:Dupont|Hélène"}},
        ReaderCase{"utf16_little_endian",
                   Utf16(u"Nom\tPrénom\r\nDupont\tHélène\r\nŁukasz\tŻółć 😀\r\n", false),
                   {"2:Dupont|Hélène", "3:Łukasz|Żółć 😀"}},
        ReaderCase{"utf16_big_endian", Utf16(u"Nom;Prénom\r\nDupont;Hélène\r\n", true), {"2:Dupont|Hélène"}},
        ReaderCase{"windows_1252",
                   "Nom;Pr\xE9nom\r\nC\x9Cur;H\xE9l\xE8ne\r\nOrsay;\x80uro\r\n",
                   {"2:Cœur|Hélène", "3:Orsay|€uro"}},
        ReaderCase{"one_stray_byte_makes_it_windows_1252",
                   "Dupont;Jos\xE9\nMüller;Jean\n",
                   {"1:Dupont|José", "2:MÃ¼ller|Jean"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Separators, ListReading,
    testing::Values(ReaderCase{"semicolon", "Dupont;Jean\nMartin;Paul\n", {"1:Dupont|Jean", "2:Martin|Paul"}},
                    ReaderCase{"comma", "Dupont,Jean\nMartin,Paul", {"1:Dupont|Jean", "2:Martin|Paul"}},
                    ReaderCase{"tab", "Dupont\tJean\tCM2\nMartin\tPaul\tCM1\n", {"1:Dupont|Jean", "2:Martin|Paul"}},
                    ReaderCase{"the_first_line_decides",
                               "Dupont;Jean, dit Jeannot\nMartin;Paul,Pierre\n",
                               {"1:Dupont|Jean, dit Jeannot", "2:Martin|Paul,Pierre"}},
                    ReaderCase{"one_cell_is_a_family_name", "Dupont\nMartin\n", {"1:Dupont|", "2:Martin|"}},
                    ReaderCase{"blanks_around_cells", "  Dupont ;\tJean  \n", {"1:Dupont|Jean"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Headers, ListReading,
    testing::Values(
        ReaderCase{"nom_prenom", "Nom;Prénom\nDupont;Jean\n", {"2:Dupont|Jean"}},
        ReaderCase{"first_name_first", "Prénom;Nom\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"capitals_without_accents", "PRENOM;NOM\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"capitals_with_accents", "PRÉNOM;NOM DE FAMILLE\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"english_with_more_columns",
                   "Title,First Name,Last Name,E-mail\n"
                   "Mr,John,Smith,j@example.org\n",
                   {"2:Smith|John"}},
        ReaderCase{"family_name_alone", "Classe;Nom\nCM2;Dupont\n", {"2:Dupont|"}},
        ReaderCase{"first_name_alone_leaves_the_other_column", "Prénom;Élève\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"after_blank_lines", "\r\n;;\r\nNom;Prénom\r\nDupont;Jean\r\n", {"4:Dupont|Jean"}},
        ReaderCase{"no_header", "Dupont;Jean\n", {"1:Dupont|Jean"}},
        ReaderCase{
            "numbered_stand_in_names_are_rows", "Nom1;Prénom1\nNom2;Prénom2\n", {"1:Nom1|Prénom1", "2:Nom2|Prénom2"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    QuotesAndLines, ListReading,
    testing::Values(ReaderCase{"separator_inside_quotes", "\"Dupont; fils\";\"Jean\"\n", {"1:Dupont; fils|Jean"}},
                    ReaderCase{"doubled_quotes", "\"Dupont \"\"le grand\"\"\";Jean\n", {"1:Dupont \"le grand\"|Jean"}},
                    ReaderCase{"quote_inside_a_plain_cell", "O\"Brien;Jean\n", {"1:O\"Brien|Jean"}},
                    ReaderCase{"line_end_inside_quotes_counts_as_a_line",
                               "\"Dupont\r\nMartin\";Jean\nDurand;Luc\n",
                               {"1:Dupont\nMartin|Jean", "3:Durand|Luc"}},
                    ReaderCase{"cr_only", "Dupont;Jean\rMartin;Paul\r", {"1:Dupont|Jean", "2:Martin|Paul"}},
                    ReaderCase{"mixed_line_ends", "A;a\r\nB;b\nC;c\rD;d", {"1:A|a", "2:B|b", "3:C|c", "4:D|d"}},
                    ReaderCase{"blank_rows_skipped",
                               "Dupont;Jean\n\n  ;  \n\"\";\n\r\nMartin;Paul\n",
                               {"1:Dupont|Jean", "6:Martin|Paul"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    BadRows, ListReading,
    testing::Values(
        ReaderCase{"nul_byte", "Dupont;Je\0an\nMartin;Paul\n"s, {"1!", "2:Martin|Paul"}},
        ReaderCase{"nul_in_utf16", Utf16(u"Dupont;Je\0an\r\nMartin;Paul"s, false), {"1!", "2:Martin|Paul"}},
        ReaderCase{"cell_of_1000_characters_is_fine", "Dupont;" + kLongCell + "\n", {"1:Dupont|" + kLongCell}},
        ReaderCase{"cell_over_1000_characters", "Dupont;" + kLongCell + "é\nMartin;Paul\n", {"1!", "2:Martin|Paul"}},
        ReaderCase{"long_ignored_cell_too", "Dupont;Jean;" + kLongCell + "x\n", {"1!"}},
        ReaderCase{"bad_row_before_the_header_leaves_it_a_header",
                   "\0;\0\nNom;Prénom\nDupont;Jean\n"s,
                   {"1!", "3:Dupont|Jean"}},
        ReaderCase{"quote_never_closed", "Dupont;Jean\n\"Martin;Paul\nDurand;Luc\n", {"1:Dupont|Jean", "2!"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(ListReader, SaysWhyARowIsBad) {
    const ListContent content = ReadList("Dupont;J\0ean\nA;"s + kLongCell + "x\n\"Martin\n");
    ASSERT_EQ(content.badRows.size(), 3u);
    EXPECT_EQ(content.badRows[0].reason, "la ligne contient un caractère nul");
    EXPECT_EQ(content.badRows[1].reason, "une cellule dépasse 1 000 caractères");
    EXPECT_EQ(content.badRows[2].reason, "un guillemet ouvert n’est jamais fermé");
}

TEST(ListReader, BrokenUtf16AndBrokenMarkedUtf8BecomeReplacementCharacters) {
    EXPECT_EQ(DecodeListText("\xFF\xFE\x00\xD8"
                             "A\x00"
                             "B"s),
              "\uFFFDA\uFFFD");
    EXPECT_EQ(DecodeListText("\xEF\xBB\xBF"
                             "Jos\xE9"),
              "Jos\uFFFD");
}

// Spreadsheets copy cells as tab-separated rows; a comma or a semicolon in a
// name is part of the name there, whatever the first row holds most.
TEST(PastedCells, AreSplitAtTabsOnly) {
    EXPECT_EQ(Described(ReadPastedCells("Nom\tPrénom\r\nDupont, dit Jo\tJean;Paul\r\n")),
              (std::vector<std::string>{"2:Dupont, dit Jo|Jean;Paul"}));
    EXPECT_EQ(Described(ReadPastedCells("Prénom\tNom\nMarie\tCurie\n\"Le \"\"Grand\"\"\"\tJo\n")),
              (std::vector<std::string>{"2:Curie|Marie", "3:Jo|Le \"Grand\""}));
    EXPECT_EQ(Described(ReadPastedCells("Martin; Durand\nLefèvre")),
              (std::vector<std::string>{"1:Martin; Durand|", "2:Lefèvre|"}));
    EXPECT_EQ(Described(ReadPastedCells("Jos\xE9\tA")), (std::vector<std::string>{"1:Jos\uFFFD|A"}));
}

}  // namespace
}  // namespace tamsel
