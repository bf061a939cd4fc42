// Workbooks read as the spreadsheet shows them, and the bad ones refused.

#include "list/spreadsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/list_checks.h"
#include "tests/list/workbook_fixture.h"

namespace tamsel {
namespace {

using test::MakeOds;
using test::MakeXlsx;
using test::OdsRow;
using namespace std::string_literals;

// Rows as "line:cell|cell|…"; a refusal as "refused: <reason>".
std::vector<std::string> Described(const Result<SheetTable>& table) {
    // A refusal becomes a single entry, so a read that fails where rows were expected shows its
    // reason in the failed comparison.
    if (!table.ok()) return {"refused: " + table.reason()};
    std::vector<std::string> rows;
    for (const SheetRow& row : table->rows) {
        std::string text = std::to_string(row.line) + ":";
        for (std::size_t i = 0; i < row.cells.size(); ++i) text += (i == 0 ? "" : "|") + row.cells[i];
        rows.push_back(text);
    }
    return rows;
}

// Both `inside` and `attributes` go in as raw XML. The caller escapes its own text, as the formula
// in B4 below does with &amp;, and writes attributes as whole name="value" pairs.
std::string Cell(const std::string& reference, const std::string& inside, const std::string& attributes = "") {
    return "<c r=\"" + reference + "\" " + attributes + ">" + inside + "</c>";
}

// `style` is a position, from 0, among the xf entries of cellXfs in kStyles, not a format id: 2
// picks the third xf, whose numFmtId is 164.
std::string Number(const std::string& reference, const std::string& value, int style) {
    return Cell(reference, "<v>" + value + "</v>", "s=\"" + std::to_string(style) + "\"");
}

// Styles: 0 general, 1 the built-in date, 2 the file's own format 164, 3 an
// own format under an id below 164.
const std::string kStyles =
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.0&quot; pts&quot;\"/>"
    "<numFmt numFmtId=\"100\" formatCode=\"dd mmmm yyyy\"/></numFmts>"
    "<cellStyleXfs><xf numFmtId=\"2\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"100\"/></cellXfs>";

// Cells of type "s" name these by position from 0, so 3 is 山田. Entry 2 is split into two runs that
// must join as "Léa Marie", and its phonetic text, HIDDEN, must not show.
const std::string kSharedStrings =
    "<si><t>Nom</t></si><si><t>Prénom</t></si>"
    "<si><r><t>Lé</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">a Marie</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>HIDDEN</t></rPh></si>"
    "<si><t>山田</t></si>";

// Rows are numbered 1, 2 and 4, so the expected lines prove that the number comes from the r
// attribute and not from counting. The lone xf under cellStyleXfs is a decoy: a reader that
// counted it with those of cellXfs would give every cell the style of its neighbour.
TEST(XlsxSheet, ShowsEveryKindOfCellAsTheSpreadsheetDoes) {
    const std::string sheet =
        "<sheetData>"
        "<row r=\"1\">" +
        Cell("A1", "<v>0</v>", "t=\"s\"") + Cell("B1", "<v>1</v>", "t=\"s\"") +
        Cell("C1", "<is><t>Né le</t></is>", "t=\"inlineStr\"") +
        "</row>"
        "<row r=\"2\">" +
        Cell("A2", "<v>3</v>", "t=\"s\"") + Cell("B2", "<v>2</v>", "t=\"s\"") + Number("C2", "45306", 1) +
        Number("D2", "15.25", 2) + Number("E2", "45306", 3) +
        "</row>"
        "<row r=\"4\">" +
        Cell("A4", "<is><r><t>&#xC9;lo</t></r><r><t>d&#233;e</t></r></is>", "t=\"inlineStr\"") +
        Cell("B4", "<f>B2&amp;\"!\"</f><v>Léa Marie!</v>", "t=\"str\"") + Number("C4", "12.5", 0) +
        Cell("D4", "<v>1</v>", "t=\"b\"") + Cell("E4", "<v>#N/A</v>", "t=\"e\"") +
        "</row>"
        "</sheetData>";
    // The serial 45306 is 15 January 2024, shown once by the built-in date and once by the file's
    // own pattern. 15.25 is rounded to one decimal and takes the French comma, "15,3 pts". The
    // formula cell B4 shows its stored value, not its formula.
    EXPECT_EQ(Described(ReadSpreadsheet(MakeXlsx({{"Élèves", sheet}}, kSharedStrings, kStyles), "")),
              (std::vector<std::string>{"1:Nom|Prénom|Né le", "2:山田|Léa Marie|15/01/2024|15,3 pts|15 janvier 2024",
                                        "4:Élodée|Léa Marie!|12,5|VRAI|#N/A"}));
}

// Neither rows nor cells carry an r attribute, so places come from counting. The empty <c/> still
// takes the first column, which leaves Paul in the second.
TEST(XlsxSheet, CellsWithoutReferencesFollowOneAnother) {
    const std::string sheet =
        "<sheetData><row><c t=\"inlineStr\"><is><t>Dupont</t></is></c>"
        "<c t=\"inlineStr\"><is><t>Jean</t></is></c></row>"
        "<row><c/><c t=\"inlineStr\"><is><t>Paul</t></is></c></row></sheetData>";
    EXPECT_EQ(Described(ReadSpreadsheet(MakeXlsx({{"F", sheet}}), "")),
              (std::vector<std::string>{"1:Dupont|Jean", "2:|Paul"}));
}

TEST(XlsxSheet, CountsDatesFrom1904WhenTheWorkbookSaysSo) {
    // The two date systems lie 1462 days apart, so 43844 counted from 1904 is the same day as
    // 45306 in the test above: 43844 + 1462 = 45306.
    const std::string sheet = "<sheetData><row r=\"1\">" + Number("A1", "43844", 1) + "</row></sheetData>";
    EXPECT_EQ(Described(ReadSpreadsheet(MakeXlsx({{"F", sheet}}, "", kStyles, "date1904=\"1\""), "")),
              (std::vector<std::string>{"1:15/01/2024"}));
}

// A class merged down over its pupils: each row takes it, and what some
// writers keep hidden under the merge is dropped.
TEST(XlsxSheet, EveryRowUnderAMergedCellTakesItsShownText) {
    const auto text = [](const std::string& reference, const std::string& value) {
        return Cell(reference, "<is><t>" + value + "</t></is>", "t=\"inlineStr\"");
    };
    const std::string sheet =
        "<sheetData>"
        "<row r=\"1\">" +
        text("A1", "Classe") + text("B1", "Nom") +
        "</row>"
        "<row r=\"2\">" +
        text("A2", "3B") + text("B2", "Dupont") +
        "</row>"
        "<row r=\"3\">" +
        text("A3", "caché") + text("B3", "Martin") +
        "</row>"
        "<row r=\"4\">" +
        text("B4", "Petit") +
        "</row>"
        "<row r=\"5\">" +
        text("B5", "Durand") +
        "</row>"
        "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A2:A4\"/></mergeCells>";
    EXPECT_EQ(Described(ReadSpreadsheet(MakeXlsx({{"F", sheet}}), "")),
              (std::vector<std::string>{"1:Classe|Nom", "2:3B|Dupont", "3:3B|Martin", "4:3B|Petit", "5:|Durand"}));
}

// A t:s element stands for one space, or for as many as t:c says, hence the two spaces before the
// "!". Line breaks and the ends of paragraphs both become newlines, and the text of an annotation
// is left out.
TEST(OdsTable, ShowsTheParagraphsOfEachCell) {
    const std::string rows =
        OdsRow({"Nom", "Prénom", "Remarque"}) +
        "<table:table-row><table:table-cell><t:p>Le<t:s/>Goff<t:s t:c=\"2\"/>!</t:p></table:table-cell>"
        "<table:table-cell><t:p><t:span>Anne</t:span>-Marie</t:p></table:table-cell>"
        "<table:table-cell><office:annotation><t:p>une note</t:p></office:annotation>"
        "<t:p>ligne 1<t:line-break/>ligne 2</t:p><t:p>ligne 3</t:p></table:table-cell></table:table-row>";
    EXPECT_EQ(Described(ReadSpreadsheet(MakeOds({{"Classe", rows}}), "")),
              (std::vector<std::string>{"1:Nom|Prénom|Remarque", "2:Le Goff  !|Anne-Marie|ligne 1\nligne 2\nligne 3"}));
}

TEST(OdsTable, RepeatsRowsAndCellsAndDropsTheEmptiesAtTheEnd) {
    // Spreadsheets fill a sheet to its edges with repeated empty cells. Written out, the last row
    // element alone would be 1048570 × 1024 cells, over a billion, so the expected result is just
    // the two rows that hold text, cut after their second cell.
    const std::string rows =
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell table:number-columns-repeated=\"2\">"
        "<t:p>x</t:p></table:table-cell><table:table-cell table:number-columns-repeated=\"16000\"/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row>";
    EXPECT_EQ(Described(ReadSpreadsheet(MakeOds({{"Classe", rows}}), "")),
              (std::vector<std::string>{"1:x|x", "2:x|x"}));
}

TEST(OdsTable, RowsUnderASpannedCellTakeItsTextNotTheCoveredOnes) {
    const std::string rows =
        OdsRow({"Classe", "Nom"}) +
        "<table:table-row><table:table-cell table:number-rows-spanned=\"2\"><t:p>3B</t:p></table:table-cell>"
        "<table:table-cell><t:p>Dupont</t:p></table:table-cell></table:table-row>"
        "<table:table-row><table:covered-table-cell><t:p>caché</t:p></table:covered-table-cell>"
        "<table:table-cell><t:p>Martin</t:p></table:table-cell></table:table-row>" +
        OdsRow({"", "Petit"});
    EXPECT_EQ(Described(ReadSpreadsheet(MakeOds({{"Classe", rows}}), "")),
              (std::vector<std::string>{"1:Classe|Nom", "2:3B|Dupont", "3:3B|Martin", "4:|Petit"}));
}

struct ChoiceCase {
    // The label becomes the end of the test's name, so within a suite it must be unique and hold
    // only letters, digits and underscores.
    const char* label;
    std::string choice;
    std::string sheet;  // read, or the refusal
};

class SheetChoice : public testing::TestWithParam<ChoiceCase> {};

// Gives one string for either outcome, such as "3B=b" for a sheet read or the reason for a
// refusal, so that a case needs a single expected value.
std::string ChosenSheet(const std::string& workbook, const std::string& choice) {
    const Result<SheetTable> table = ReadSpreadsheet(workbook, choice);
    if (!table.ok()) return table.reason();
    // Only a sheet without rows is provided for here; a first row must have at least one cell.
    return table->sheet + "=" + (table->rows.empty() ? "" : table->rows.front().cells.front());
}

TEST_P(SheetChoice, PicksTheSameSheetInBothKindsOfWorkbook) {
    const auto xlsxSheet = [](const std::string& text) {
        return "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row></sheetData>";
    };
    // The third sheet is named "12" so that a choice can look like a number and still be a name.
    // Each sheet holds a different letter, which proves that the content read belongs to the sheet
    // named.
    const std::string xlsx = MakeXlsx({{"Profs", xlsxSheet("p")}, {"3B", xlsxSheet("b")}, {"12", xlsxSheet("d")}});
    const std::string ods = MakeOds({{"Profs", OdsRow({"p"})}, {"3B", OdsRow({"b"})}, {"12", OdsRow({"d"})}});
    EXPECT_EQ(ChosenSheet(xlsx, GetParam().choice), GetParam().sheet);
    EXPECT_EQ(ChosenSheet(ods, GetParam().choice), GetParam().sheet);
}

// "2" is no sheet's name, so it counts as a position and gives 3B. "12" is a name and wins, though
// there is no twelfth sheet. "4" is neither a name nor a position from 1 to 3, and its refusal
// must read the same for both kinds of workbook.
INSTANTIATE_TEST_SUITE_P(
    Choices, SheetChoice,
    testing::Values(ChoiceCase{"first_by_default", "", "Profs=p"}, ChoiceCase{"by_name", "3B", "3B=b"},
                    ChoiceCase{"by_number", "2", "3B=b"}, ChoiceCase{"a_name_before_a_number", "12", "12=d"},
                    ChoiceCase{"unknown", "4",
                               "le classeur n’a pas de feuille « 4 » ; ses feuilles : « Profs », « 3B », « 12 » (ou "
                               "leur numéro, de 1 à 3)"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A zip whose one entry claims `size` bytes but inflates to `actual`.
std::string LyingArchive(std::size_t size, std::size_t actual) {
    std::string archive = test::MakeZip({{"content.xml", std::string(actual, ' ')}});
    // Writes `size` as four bytes, lowest first, as zip stores its numbers: 1000 becomes E8 03 00
    // 00.
    const auto patch = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            archive[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // Offset 22 can be counted from the start of the archive because its only entry's local header
    // comes first.
    patch(22);                                // the local header's size
    // The first match is taken for the directory entry, so the packed data before it must not hold
    // these four bytes. In that entry the unpacked size stands at offset 24, two further than in a
    // local header.
    patch(archive.find("PK\x01\x02"s) + 24);  // the directory's
    return archive;
}

// The same archive, its entries marked as encrypted by a password.
std::string Encrypted(std::string archive) {
    // Visits the directory entry of each part, and goes on four bytes later so as not to find the
    // same signature again. The local headers and the data stay as they were.
    for (std::size_t at = archive.find("PK\x01\x02"s); at != std::string::npos;
         at = archive.find("PK\x01\x02"s, at + 4)) {
        // Offset 8 is the low byte of the entry's flags, and bit 0 means encrypted. The bit is
        // added to the others, so an entry marked 0x08 for sizes after its data becomes 0x09.
        archive[at + 8] = static_cast<char>(archive[at + 8] | 1);
    }
    return archive;
}

struct RefusalCase {
    const char* label;
    std::string bytes;
    std::string reason;  // the start of the refusal
};

class BadWorkbook : public testing::TestWithParam<RefusalCase> {};

TEST_P(BadWorkbook, IsRefusedWithItsReason) {
    const Result<SheetTable> table = ReadSpreadsheet(GetParam().bytes, "");
    // Stops the test here when the workbook was read, since there is then no reason to ask for
    // below.
    ASSERT_FALSE(table.ok());
    // Only the start is compared, so a case may leave out the end of a message. The whole reason
    // is printed when the starts differ.
    EXPECT_EQ(table.reason().substr(0, GetParam().reason.size()), GetParam().reason) << table.reason();
}

// A workbook that reads well. The cases below cut it, change one byte or mark it as encrypted, so
// that the refusal can only come from that change.
const std::string kGood = MakeOds({{"Classe", OdsRow({"Nom", "Prénom"}) + OdsRow({"Dupont", "Jean"})}});
// The root element is left open: "broken_xml" relies on that, while "too_many_cells" closes it
// itself. Only the office prefix is declared, so a case that uses table or t must declare them.
const std::string kContentStart =
    "<?xml version=\"1.0\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">";

std::string OdsOfContent(const std::string& content) {
    return test::MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}

// XOR with a value other than zero always gives a different byte. The string is taken by value, so
// kGood itself stays whole for the other cases.
std::string WithByteChanged(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// The damaged byte is 20 past the start of the name "content.xml", which is 11 long, so it falls 9
// bytes into the packed data. One bomb claims 1 GiB for 10 bytes and must be refused on its claim;
// the other claims 1000 and must be caught while inflating. "too_many_cells" asks for 1048576 ×
// 16384 filled cells with one element, and the long cell has 200000 bytes against a limit of
// 131072.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BadWorkbook,
    testing::Values(
        RefusalCase{"cut_in_half", kGood.substr(0, kGood.size() / 2),
                    "le classeur est abîmé ou incomplet (la fin de l’archive zip manque : fichier coupé ?)"},
        RefusalCase{"damaged_data", WithByteChanged(kGood, kGood.find("content.xml") + 20),
                    "le classeur est abîmé ou incomplet"},
        RefusalCase{"bomb_by_its_size", LyingArchive(std::size_t{1} << 30, 10),
                    "le classeur est refusé : son élément « content.xml » dépasserait, décompressé, la taille d’une "
                    "liste de noms"},
        RefusalCase{"bomb_lying_on_its_size", LyingArchive(1000, 10'000'000),
                    "le classeur est abîmé ou incomplet (l’élément « content.xml » est plus long qu’annoncé)"},
        RefusalCase{"entity_declarations",
                    OdsOfContent("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                                 "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><d>&b;</d>"),
                    "le classeur est abîmé ou incomplet (« content.xml » : il déclare un type de document"},
        RefusalCase{"broken_xml", OdsOfContent(kContentStart + "<office:body>"),
                    "le classeur est abîmé ou incomplet (« content.xml » : son XML est illisible ou coupé"},
        RefusalCase{"too_many_cells",
                    OdsOfContent(kContentStart +
                                 "<office:body><office:spreadsheet><table:table "
                                 "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:t=\"urn:oasis:"
                                 "names:tc:opendocument:xmlns:text:1.0\"><table:table-row table:number-rows-repeated="
                                 "\"1048576\"><table:table-cell table:number-columns-repeated=\"16384\"><t:p>x</t:p>"
                                 "</table:table-cell></table:table-row></table:table></office:spreadsheet>"
                                 "</office:body></office:document-content>"),
                    "le classeur a plus d’un million de cellules remplies"},
        RefusalCase{"a_long_cell", MakeOds({{"Classe", OdsRow({std::string(200'000, 'a')})}}),
                    "le classeur a une cellule de plus de 128 Kio"},
        RefusalCase{"no_sheet", MakeOds({}), "le classeur n’a aucune feuille"},
        RefusalCase{"encrypted", Encrypted(kGood), "le classeur est protégé par un mot de passe"},
        RefusalCase{"text_document",
                    test::MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<d/>"}}),
                    "c’est un document OpenDocument qui n’est pas un classeur"},
        RefusalCase{"another_zip", test::MakeZip({{"photo.jpg", "jpeg"}}),
                    "c’est une archive zip, pas un classeur de tableur"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The list reader takes a workbook's rows as it takes a CSV file's.
TEST(WorkbookList, GivesTheSameRowsAsItsCsvWithTheSheetRead) {
    const std::string rows = OdsRow({"", ""}) + OdsRow({"Classe", "NOM ÉLÈVE", "Prénom"}) +
                             OdsRow({"3B", " Dupont ", "Hélène"}) + OdsRow({"3B", "Martin"});
    const ListReading fromCsv = ReadListBytes({"\nClasse;NOM ÉLÈVE;Prénom\n3B; Dupont ;Hélène\n3B;Martin\n"}, "csv");
    const ListReading fromOds = ReadListBytes({MakeOds({{"Élèves", rows}})}, "ods");
    // Both readings must have succeeded before their rows are reached through the arrow.
    ASSERT_TRUE(fromCsv.ok() && fromOds.ok());
    ASSERT_EQ(fromOds->rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fromOds->rows[i].line, fromCsv->rows[i].line);
        EXPECT_EQ(fromOds->rows[i].cells, fromCsv->rows[i].cells);
    }
    EXPECT_EQ(fromOds->columns, fromCsv->columns);
    EXPECT_EQ(fromOds->sheet, "Élèves");
    // A CSV file has no sheets, so the name stays empty.
    EXPECT_EQ(fromCsv->sheet, "");
}

}  // namespace
}  // namespace tamsel
