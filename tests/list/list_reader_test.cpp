// The list reader on what spreadsheets and address books write.

#include "list/list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tamsel {
namespace {

using namespace std::string_literals;

// Rows as "line:family|first" and bad rows as "line!", in file order; a
// list refused whole as "refused: <reason>".
std::vector<std::string> Described(const ListReading& read) {
    // A refused list comes back as a one-entry vector, so accepted and refused lists go through
    // the same vector comparison. RefusedList rebuilds the "refused: " prefix letter for letter,
    // so the two must change together.
    if (!read.ok()) return {"refused: " + read.reason()};
    const ListContent& content = read.value();
    // The line number is kept beside the text so that sorting goes by number: as plain strings
    // "10:" would come before "2:".
    std::vector<std::pair<std::size_t, std::string>> entries;
    for (const ListRow& row : content.rows) {
        entries.emplace_back(row.line, std::to_string(row.line) + ":" + row.familyName() + "|" + row.firstName());
    }
    // Good and bad rows arrive in two separate vectors and are merged here. The reason of a bad
    // row is dropped; SaysWhyARowIsBad compares the reasons.
    for (const BadRow& row : content.badRows) entries.emplace_back(row.line, std::to_string(row.line) + "!");
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> described;
    // The entries are taken by non-const reference so that the move really takes each string; they
    // are not read again.
    for (auto& entry : entries) described.push_back(std::move(entry.second));
    return described;
}

// Encodes text as UTF-16 bytes behind a byte order mark. It goes by code units, not characters:
// the emoji of the Encodings cases is a surrogate pair and gives four bytes. A NUL unit is written
// like the others, which the nul_in_utf16 case needs.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // Neither mark holds a NUL byte, so building the string from a plain literal keeps both bytes.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // é is U+00E9, so high is 00 and low is E9: little endian writes E9 00, big endian 00 E9.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// One list and the rows expected of it, written as Described writes them. The label becomes the
// end of the test's name, so it holds letters, digits and underscores and is unique within its
// suite. The bytes are a std::string, which can carry NULs.
struct ReaderCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> expected;
};

// Holds nothing itself: it ties the single check below to the groups of cases, each instantiated
// under its own prefix.
class ListFile : public testing::TestWithParam<ReaderCase> {};

TEST_P(ListFile, FindsEveryRowWithItsLine) { EXPECT_EQ(Described(ReadList(GetParam().bytes)), GetParam().expected); }

// Exactly the longest cell accepted. The BadRows cases append one character to pass the limit, so
// a change of the limit has to be made here too.
const std::string kLongCell(1000, 'x');

// Without a mark, bytes that are not valid UTF-8 turn the whole text to Windows-1252, not just
// their line. In the last case the lone E9 of José does so, and the ü of the next line, C3 BC in
// UTF-8, comes out as the two characters Ã¼. The bytes 9C and 80 tell Windows-1252 from Latin-1,
// which has no œ or € there.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ListFile,
    testing::Values(
        ReaderCase{"utf8", "Nom;Prénom\r\nDupont;Hélène\r\nŁukasz;Żółć\r\n", {"2:Dupont|Hélène", "3:Łukasz|Żółć"}},
        ReaderCase{"utf8_with_mark", "\xEF\xBB\xBFNom;Prénom\nDupont;Hélène\n", {"2:Dupont|Hélène"}},
        ReaderCase{"utf16_little_endian",
                   Utf16(u"Nom\tPrénom\r\nDupont\tHélène\r\nŁukasz\tŻółć 😀\r\n", false),
                   {"2:Dupont|Hélène", "3:Łukasz|Żółć 😀"}},
        ReaderCase{"utf16_big_endian", Utf16(u"Nom;Prénom\r\nDupont;Hélène\r\n", true), {"2:Dupont|Hélène"}},
        // A byte left over after the last line is no character, and no row.
        ReaderCase{"utf16_odd_byte_after_the_last_line",
                   Utf16(u"Nom;Prénom\r\nDupont;Hélène\r\n", false) + "\n",
                   {"2:Dupont|Hélène"}},
        ReaderCase{"windows_1252",
                   "Nom;Pr\xE9nom\r\nC\x9Cur;H\xE9l\xE8ne\r\nOrsay;\x80uro\r\n",
                   {"2:Cœur|Hélène", "3:Orsay|€uro"}},
        ReaderCase{"one_stray_byte_makes_it_windows_1252",
                   "Dupont;Jos\xE9\nMüller;Jean\n",
                   {"1:Dupont|José", "2:MÃ¼ller|Jean"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Separators, ListFile,
    testing::Values(
        ReaderCase{"semicolon", "Dupont;Jean\nMartin;Paul\n", {"1:Dupont|Jean", "2:Martin|Paul"}},
        ReaderCase{"comma", "Dupont,Jean\nMartin,Paul", {"1:Dupont|Jean", "2:Martin|Paul"}},
        ReaderCase{"tab", "Dupont\tJean\tCM2\nMartin\tPaul\tCM1\n", {"1:Dupont|Jean", "2:Martin|Paul"}},
        ReaderCase{"the_first_line_decides",
                   "Dupont;Jean, dit Jeannot\nMartin;Paul,Pierre\n",
                   {"1:Dupont|Jean, dit Jeannot", "2:Martin|Paul,Pierre"}},
        ReaderCase{"one_column_is_of_whole_names", "Jean Dupont\nMartin\n", {"1:Jean Dupont|", "2:Martin|"}},
        ReaderCase{
            "sep_line_names_the_separator", "sep=;\r\nNom;Prénom\r\nDupont;Jean, Paul\r\n", {"3:Dupont|Jean, Paul"}},
        ReaderCase{"sep_line_over_what_the_first_row_holds_most",
                   "sep=,\nDupont,Jean;Paul;Pierre\n",
                   {"2:Dupont|Jean;Paul;Pierre"}},
        ReaderCase{"sep_line_with_a_mark_capitals_and_empty_cells",
                   "\xEF\xBB\xBFSEP=\t\t\t\nDupont\tJean\n",
                   {"2:Dupont|Jean"}},
        ReaderCase{"sep_line_alone", "sep=;", {}},
        ReaderCase{"quoted_sep_line_with_empty_cells",
                   "\"sep=;\";;\r\nNom;Prénom;Classe\r\nDupont;Jean;3B\r\n",
                   {"3:Dupont|Jean"}},
        ReaderCase{"quoted_sep_line_alone_on_its_line", "\"SEP=,\"\nDupont,Jean;Paul\n", {"2:Dupont|Jean;Paul"}},
        ReaderCase{"a_sep_like_name_is_a_row", "sep=Dupont;Jean\n", {"1:sep=Dupont|Jean"}},
        ReaderCase{"blanks_around_cells", "  Dupont ;\tJean  \n", {"1:Dupont|Jean"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Headers, ListFile,
    testing::Values(
        ReaderCase{"nom_prenom", "Nom;Prénom\nDupont;Jean\n", {"2:Dupont|Jean"}},
        ReaderCase{"first_name_first", "Prénom;Nom\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"capitals_without_accents", "PRENOM;NOM\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"capitals_with_accents", "PRÉNOM;NOM DE FAMILLE\nJean;Dupont\n", {"2:Dupont|Jean"}},
        ReaderCase{"english_with_more_columns",
                   "Title,First Name,Last Name,E-mail\n"
                   "Mr,John,Smith,j@example.org\n",
                   {"2:Smith|John"}},
        ReaderCase{"one_column_of_whole_names_under_nom",
                   "Nom\nJean Dupont\nLéa Martin\n",
                   {"2:Jean Dupont|", "3:Léa Martin|"}},
        ReaderCase{"one_column_under_prenom_with_empty_cells", "Prénom;;\nLéa Martin;;\n", {"2:Léa Martin|"}},
        ReaderCase{"after_blank_lines", "\r\n;;\r\nNom;Prénom\r\nDupont;Jean\r\n", {"4:Dupont|Jean"}},
        ReaderCase{"no_header", "Dupont;Jean\n", {"1:Dupont|Jean"}},
        ReaderCase{
            "numbered_stand_in_names_are_rows", "Nom1;Prénom1\nNom2;Prénom2\n", {"1:Nom1|Prénom1", "2:Nom2|Prénom2"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Headers as schools' and associations' exports write them: read by their
// words, whatever their case, accents, punctuation and spacing.
INSTANTIATE_TEST_SUITE_P(
    HeaderWords, ListFile,
    testing::Values(
        ReaderCase{"second_first_name_left_out", "Nom;Prénom 1;Prénom 2\nDupont;Jean;Pierre\n", {"2:Dupont|Jean"}},
        ReaderCase{"capitals_and_usual", "NOM;PRÉNOM USUEL\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"german", "Name;Vorname\nMüller;Jürgen\n", {"2:Müller|Jürgen"}},
        ReaderCase{"primary_school_with_columns_before",
                   "Classe;Date de naissance;Nom élève;Prénom élève\nCM2;02/03/2015;Dupont;Léa\n",
                   {"2:Dupont|Léa"}},
        ReaderCase{"secondary_school", "Nom de famille;Premier prénom\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"the_name_in_use_over_the_birth_name",
                   "Nom de famille;Nom d'usage;Prénom 1;Prénom usuel\nMartin;Dupont-Martin;Marie;Léa\n",
                   {"2:Dupont-Martin|Léa"}},
        ReaderCase{"stray_spaces", "  nom  ;  Nom   de\tfamille ;   prénom \nDupont;X;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"underscores", "NOM_ELEVE;PRENOM_ELEVE\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"words_run_together", "nomEleve;PrenomEleve\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"apostrophes", "Nom de l’élève;Prénom de l'élève\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"decomposed_accents", "Pre\u0301nom;Nom\nLéa;Dupont\n", {"2:Dupont|Léa"}},
        ReaderCase{"english", "Surname,Given name(s)\nSmith,John\n", {"2:Smith|John"}},
        ReaderCase{
            "a_parents_name_is_not_the_pupils", "Nom du responsable;Nom;Prénom\nDurand;Dupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"whole_names_among_other_columns", "Classe;Prénom NOM\nCM2;Léa DUPONT\n", {"2:Léa DUPONT|"}},
        ReaderCase{"whole_names_nom_et_prenom", "Nom et prénom\nDupont Léa\n", {"2:Dupont Léa|"}},
        // Beside the very title of a family name, a numbered title is a title.
        ReaderCase{
            "numbered_first_names_beside_nom", "Nom;Prénom1;Prénom2;Classe\nDupont;Léa;Marie;3B\n", {"2:Dupont|Léa"}},
        ReaderCase{"capitals_numbered_first_name_beside_nom", "NOM;PRENOM1\nDupont;Léa\n", {"2:Dupont|Léa"}},
        ReaderCase{"a_stand_in_name_beside_a_title_word_is_a_row",
                   "Nom0;Prénom\nNom1;Prénom\n",
                   {"1:Nom0|Prénom", "2:Nom1|Prénom"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Deterministic bytes that look random, NUL bytes among them.
std::string NoiseBytes(std::size_t count) {
    std::string bytes;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined; a signed state would
        // overflow.
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods: the lowest byte has a period of at most 256.
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// Like ReaderCase, but with the sentence expected instead of rows. The reason is written without
// the prefix, which SaysWhy adds.
struct RefusalCase {
    const char* label;
    std::string bytes;
    std::string reason;
};

class RefusedList : public testing::TestWithParam<RefusalCase> {};

// Refused before any row: nothing of the list is read.
TEST_P(RefusedList, SaysWhy) {
    // The whole sentence is compared, not just its start, so a change of wording in the reader
    // must be repeated in the cases below.
    EXPECT_EQ(Described(ReadList(GetParam().bytes)), (std::vector<std::string>{"refused: " + GetParam().reason}));
}

// The end of the sentence when the family name has a column and the first name has none. The
// opposite case asks for « Nom » instead and spells out its own ending. The pasted cells expect
// this one too.
const std::string kHalfHeader = "titrez celle-ci « Prénom », ou gardez une seule colonne, de noms complets";
// Shared by the zip-based formats, an empty zip and the older xls, which are told by their first
// bytes.
const std::string kSpreadsheet =
    "c’est un classeur de tableur (xlsx, ods ou xls), pas un fichier texte : enregistrez la feuille au format CSV "
    "(« Enregistrer sous », type CSV) et donnez ce fichier";
// Expected when a NUL stands in text of single bytes. In UTF-16 a NUL character spoils just its
// own row, as nul_in_utf16 shows.
const std::string kNotText =
    "ce n’est pas un fichier texte (il contient des octets nuls) : enregistrez la liste au format CSV depuis le "
    "tableur";

// The s suffix matters wherever a literal holds a NUL: without it "Dupont;Je\0an" would end at
// "Je" and the case would test nothing. The UTF-8 mark is a literal of its own because the D of
// Dupont is a hexadecimal digit and would be read into the escape before it. "Prénom 2" alone does
// not count as a first name, and a lone "Nom" is refused once a row has two cells.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedList,
    testing::Values(
        RefusalCase{
            "family_name_without_first_name", "Classe;Nom\nCM2;Dupont\n",
            "l’en-tête (« Classe », « Nom ») nomme la colonne du nom mais aucune colonne du prénom : " + kHalfHeader},
        RefusalCase{"first_name_without_family_name", "Prénom;Élève\nJean;Dupont\n",
                    "l’en-tête (« Prénom », « Élève ») nomme la colonne du prénom mais aucune colonne du nom : "
                    "titrez celle-ci « Nom », ou gardez une seule colonne, de noms complets"},
        RefusalCase{
            "second_first_name_only", "Nom;Prénom 2\nDupont;Pierre\n",
            "l’en-tête (« Nom », « Prénom 2 ») nomme la colonne du nom mais aucune colonne du prénom : " + kHalfHeader},
        RefusalCase{"rows_wider_than_their_header", "Nom\nDupont;Jean\n",
                    "l’en-tête (« Nom ») nomme la colonne du nom mais aucune colonne du prénom : " + kHalfHeader},
        RefusalCase{"the_form", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n",
                    "c’est un fichier PDF, sans doute le modèle du diplôme, pas la liste des noms : donnez la liste "
                    "enregistrée au format CSV par le tableur"},
        RefusalCase{"xlsx_or_ods", "PK\x03\x04\x14\x00\x06\x00\x08\x00[Content_Types].xml"s, kSpreadsheet},
        RefusalCase{"empty_zip", "PK\x05\x06"s + std::string(18, '\0'), kSpreadsheet},
        RefusalCase{"xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(24, '\0'), kSpreadsheet},
        RefusalCase{"random_bytes", NoiseBytes(4096), kNotText},
        RefusalCase{"one_nul_byte_in_utf8",
                    "\xEF\xBB\xBF"
                    "Dupont;Je\0an\nMartin;Paul\n"s,
                    kNotText}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

INSTANTIATE_TEST_SUITE_P(
    QuotesAndLines, ListFile,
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
    BadRows, ListFile,
    testing::Values(
        ReaderCase{"nul_in_utf16", Utf16(u"Dupont;Je\0an\r\nMartin;Paul"s, false), {"1!", "2:Martin|Paul"}},
        ReaderCase{"cell_of_1000_characters_is_fine", "Dupont;" + kLongCell + "\n", {"1:Dupont|" + kLongCell}},
        ReaderCase{"cell_over_1000_characters", "Dupont;" + kLongCell + "é\nMartin;Paul\n", {"1!", "2:Martin|Paul"}},
        ReaderCase{"long_ignored_cell_too", "Dupont;Jean;" + kLongCell + "x\n", {"1!"}},
        ReaderCase{"bad_row_before_the_header_leaves_it_a_header",
                   "x;" + kLongCell + "x\nNom;Prénom\nDupont;Jean\n",
                   {"1!", "3:Dupont|Jean"}},
        ReaderCase{"quote_never_closed", "Dupont;Jean\n\"Martin;Paul\nDurand;Luc\n", {"1:Dupont|Jean", "2!"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(ListReader, SaysWhyARowIsBad) {
    // Three lines, each bad for a different reason: a NUL, a cell of 1,001 characters and an
    // unclosed quote. UTF-16 is needed because a NUL in UTF-8 would refuse the whole list, and the
    // s suffix keeps that NUL in the literal.
    const ListReading read =
        ReadList(Utf16(u"Dupont;J\0ean\nA;"s + std::u16string(1001, u'x') + u"\n\"Martin\n", false));
    ASSERT_TRUE(read.ok());
    const ListContent& content = read.value();
    // Asserted rather than expected, since the lines below index three entries and must not run on
    // a shorter vector.
    ASSERT_EQ(content.badRows.size(), 3u);
    EXPECT_EQ(content.badRows[0].reason, "la ligne contient un caractère nul");
    EXPECT_EQ(content.badRows[1].reason, "une cellule dépasse 1 000 caractères");
    EXPECT_EQ(content.badRows[2].reason, "un guillemet ouvert n’est jamais fermé");
}

// A school's export: the names wherever they stand, the other titled
// columns kept by title, the first of two alike, an untitled one dropped.
TEST(ListReader, KeepsTheOtherColumnsByTheirTitles) {
    // The last row is short: its Classe is empty, y falls under the untitled column, and it ends
    // before the last two columns.
    const ListReading read = ReadList(
        "INE;NOM ÉLÈVE;Prénom;Classe;;CLASSE;Date naissance\n"
        "0123;Dupont;Jean;3B;x;4C;01/02/2011\n"
        "0456;Martin;Paul;;y\n");
    const ListContent& content = read.value();
    // "NOM ÉLÈVE" and "Prénom" are missing here because they became the names, and "CLASSE"
    // because it differs from "Classe" only by case. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(content.columns, (std::vector<std::string>{"INE", "Classe", "Date naissance"}));
    ASSERT_EQ(content.rows.size(), 2u);
    EXPECT_EQ(content.rows[0].familyName(), "Dupont");
    EXPECT_EQ(content.rows[0].Cell("INE"), "0123");
    // Two columns answer to this title; 3B comes from the first, and the 4C of the second is not
    // kept.
    EXPECT_EQ(content.rows[0].Cell("Classe"), "3B");
    EXPECT_EQ(content.rows[0].Cell("Date naissance"), "01/02/2011");
    // An empty cell and, on the next line, one the row never reached both read as empty text.
    EXPECT_EQ(content.rows[1].Cell("Classe"), "");
    EXPECT_EQ(content.rows[1].Cell("Date naissance"), "");
    EXPECT_EQ(content.rows[1].cells.size(), 3u);  // INE and the names: the empty cells are not kept
}

TEST(ListReader, KeepsTheColumnsBesideNumberedFirstNames) {
    const ListReading read = ReadList("Nom;Prénom1;Prénom2;Classe\nDupont;Léa;Marie;3B\n");
    ASSERT_TRUE(read.ok());
    // Prénom1 was taken as the first name, so it is no column of the list's own, while Prénom2
    // stays one under its title.
    EXPECT_EQ(read.value().columns, (std::vector<std::string>{"Prénom2", "Classe"}));
    ASSERT_EQ(read.value().rows.size(), 1u);
    EXPECT_EQ(read.value().rows[0].Cell("Classe"), "3B");
}

TEST(ListReader, BrokenUtf16AndBrokenMarkedUtf8BecomeReplacementCharacters) {
    // In little endian 00 D8 is a high surrogate with no partner, 41 00 is A, and the last byte,
    // 42, is half a unit: the first and the last each become U+FFFD. The literal is cut because A
    // and B are hexadecimal digits that would join the escapes before them; the single s covers
    // all the pieces.
    EXPECT_EQ(DecodeListText("\xFF\xFE\x00\xD8"
                             "A\x00"
                             "B"s),
              "\uFFFDA\uFFFD");
    // The mark settles the encoding, so the stray E9 is replaced. Without the mark the same byte
    // would turn the text to Windows-1252 and read as é.
    EXPECT_EQ(DecodeListText("\xEF\xBB\xBF"
                             "Jos\xE9"),
              "Jos\uFFFD");
}

// Spreadsheets copy cells as tab-separated rows; a comma or a semicolon in a
// name is part of the name there, whatever the first row holds most.
TEST(PastedCells, AreSplitAtTabsOnly) {
    EXPECT_EQ(Described(ReadPastedCells("Nom\tPrénom\r\nDupont, dit Jo\tJean;Paul\r\n")),
              (std::vector<std::string>{"2:Dupont, dit Jo|Jean;Paul"}));
    // Quotes are undone as in a file, and the header still decides which column is which, here
    // with the first name first.
    EXPECT_EQ(Described(ReadPastedCells("Prénom\tNom\nMarie\tCurie\n\"Le \"\"Grand\"\"\"\tJo\n")),
              (std::vector<std::string>{"2:Curie|Marie", "3:Jo|Le \"Grand\""}));
    // With no tab, each line is one whole name. Read as a file, the first would split at its
    // semicolon.
    EXPECT_EQ(Described(ReadPastedCells("Martin; Durand\nLefèvre")),
              (std::vector<std::string>{"1:Martin; Durand|", "2:Lefèvre|"}));
    // Pasted text has no fallback to Windows-1252: even without a mark, the stray byte becomes
    // U+FFFD.
    EXPECT_EQ(Described(ReadPastedCells("Jos\xE9\tA")), (std::vector<std::string>{"1:Jos\uFFFD|A"}));
    // A header naming just one half of the names is refused here with the same sentence as in a
    // file.
    EXPECT_EQ(Described(ReadPastedCells("Nom\tClasse\nDupont\tCM2\n")),
              (std::vector<std::string>{"refused: l’en-tête (« Nom », « Classe ») nomme la colonne du nom mais aucune "
                                        "colonne du prénom : " +
                                        kHalfHeader}));
}

}  // namespace
}  // namespace tamsel
