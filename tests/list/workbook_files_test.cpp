// Workbooks saved by the programs that write them at school, made before
// the test by workbooks/make_workbooks.py into TAMSEL_WORKBOOKS_DIR: read
// as the list of their class, the bad ones refused by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list/list_checks.h"
#include "list/spreadsheet.h"
#include "platform/folders.h"

namespace tamsel {
namespace {

// The messages of a refusal quote the path as it was given, so the expected texts below are built
// from this same string.
const std::string kFolder = std::string(TAMSEL_WORKBOOKS_DIR) + "/";

// Rows as "line:family|first|title=cell…", in the list's column order.
std::vector<std::string> Described(const ListReading& read) {
    if (!read.ok()) return {"refused: " + read.reason()};
    // The sheet's name comes first, so that reading the right rows from the wrong sheet still
    // fails.
    std::vector<std::string> rows = {"sheet " + read->sheet};
    for (const ListRow& row : read->rows) {
        std::string text = std::to_string(row.line) + ":" + row.familyName() + "|" + row.firstName();
        // The titles come from the reading itself, so their order and any extra or lost column
        // show in the comparison too.
        for (const std::string& column : read->columns) text += "|" + column + "=" + row.Cell(column);
        rows.push_back(text);
    }
    // Bad rows follow the good ones whatever their line, marked by "!" in place of ":". No
    // expected list has any, so a single row set aside fails its test.
    for (const BadRow& row : read->badRows) rows.push_back(std::to_string(row.line) + "! " + row.reason);
    return rows;
}

const std::vector<std::string> kClass = {
    "sheet 3B",
    "3:Dupont-Châtelain|Hélène|Classe=3e B|Né le=05/03/2011|Moyenne=12,3 pts|Nom complet=Hélène Dupont-Châtelain",
    "4:Wiśniewski|Łukasz|Classe=3e B|Né le=31/12/2010|Moyenne=8,0 pts|Nom complet=Łukasz Wiśniewski",
    "5:山田|Ελένη|Classe=3e B|Né le=15/01/2011|Moyenne=15,5 pts|Nom complet=Ελένη 山田"};

// `sheet` is the choice handed to ReadListFile: empty, a name or a number. `expected` is compared
// whole, and for a refusal it is one string.
struct WorkbookCase {
    const char* label;
    std::string file;
    std::string sheet;
    std::vector<std::string> expected;
};

class WorkbookFile : public testing::TestWithParam<WorkbookCase> {};

TEST_P(WorkbookFile, ReadsTheClassAsTheSpreadsheetShowsIt) {
    EXPECT_EQ(Described(ReadListFile(kFolder + GetParam().file, GetParam().sheet)), GetParam().expected);
}

// This sheet has no columns besides the two names, so nothing follows the first name.
const std::vector<std::string> kTeachers = {"sheet Profs", "2:Lefèvre|Anaïs"};

// The second sheet is asked for by name in two files and as "2" in the others, with the same
// result expected. The file that counts from 1904 must show the same birth dates as the rest.
INSTANTIATE_TEST_SUITE_P(
    Writers, WorkbookFile,
    testing::Values(WorkbookCase{"libreoffice_xlsx", "libreoffice.xlsx", "", kClass},
                    WorkbookCase{"libreoffice_ods", "libreoffice.ods", "", kClass},
                    WorkbookCase{"openpyxl", "openpyxl.xlsx", "", kClass},
                    WorkbookCase{"xlsxwriter_inline_strings_1904", "xlsxwriter.xlsx", "", kClass},
                    WorkbookCase{"libreoffice_xlsx_second_sheet", "libreoffice.xlsx", "Profs", kTeachers},
                    WorkbookCase{"libreoffice_ods_second_sheet", "libreoffice.ods", "2", kTeachers},
                    WorkbookCase{"openpyxl_second_sheet", "openpyxl.xlsx", "Profs", kTeachers},
                    WorkbookCase{"xlsxwriter_second_sheet", "xlsxwriter.xlsx", "2", kTeachers}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// These go through the same test body as the good files, since Described turns a refusal into a
// list as well. The message is compared to its final full stop.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, WorkbookFile,
    testing::Values(WorkbookCase{"cut_short",
                                 "coupé.xlsx",
                                 "",
                                 {"refused: la liste « " + kFolder +
                                  "coupé.xlsx » n’a pas été lue : le classeur est abîmé ou incomplet (la fin de "
                                  "l’archive zip manque : fichier coupé ?)."}},
                    WorkbookCase{"zip_bomb",
                                 "bombe.ods",
                                 "",
                                 {"refused: la liste « " + kFolder +
                                  "bombe.ods » n’a pas été lue : le classeur est refusé : son élément « content.xml » "
                                  "dépasserait, décompressé, la taille d’une liste de noms (archive piégée ou "
                                  "abîmée)."}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A sheet saved by Excel, with notes merged over its first rows: integers,
// booleans and dates as a French Excel shows them.
TEST(ExcelWorkbook, ShowsItsCellsAsExcelDoes) {
    // The bytes go straight to ReadSpreadsheet and not through the list reader, so the rows are
    // seen as the sheet has them, with no search for columns of names.
    const platform::FileStart bytes = platform::ReadFileStart(kFolder + "excel.xlsx", kLargestList);
    const Result<SheetTable> table = ReadSpreadsheet(bytes.bytes, "other");
    ASSERT_TRUE(table.ok()) << table.reason();
    EXPECT_EQ(table->sheets, (std::vector<std::string>{"arts", "other"}));
    // Guards the two indexed rows below: rows[5] needs at least six.
    ASSERT_GE(table->rows.size(), 6u);
    // A bar follows each cell here, the last one included, so an empty cell left at the end of a
    // row would show as one bar too many.
    const auto joined = [](const SheetRow& row) {
        std::string text = std::to_string(row.line) + ":";
        for (const std::string& cell : row.cells) text += cell + "|";
        return text;
    };
    EXPECT_EQ(joined(table->rows[4]), "5:Name|Profession|Age|Has kids|Date of birth|Date of death|");
    EXPECT_EQ(joined(table->rows[5]), "6:Vera Rubin|scientist|88|VRAI|23/07/1928|25/12/2016|");
}

}  // namespace
}  // namespace tamsel
