// A list of a school export's shape: its columns fill the fields they name,
// its certificates go to a folder and a print file per class.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "folders/output_folder.h"
#include "list/certificate_fields.h"
#include "list/list_job.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/list_engine_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FieldValue;
using test::FilesIn;
using test::ListEngine;
using test::Utf8Path;
using State = RowOutcome::State;

// The form's fields as dump_data_fields_utf8 lists them.
std::string FormFields(const std::vector<std::string>& textFields) {
    // The form always starts with a button, which no column can fill. As it is not a text field,
    // it must not turn up in the notice about fields left empty.
    std::string answer = "---\nFieldType: Button\nFieldName: Valider\n";
    for (const std::string& field : textFields)
        answer += "---\nFieldType: Text\nFieldName: " + field + "\nFieldFlags: 0\n";
    return answer;
}

// The class goes in among the other columns under the title "Classe", the spelling that
// job.columns and the file name patterns use.
ListRow Pupil(std::size_t line, const char* family, const char* first, const char* division, ColumnTexts others = {}) {
    others.emplace("Classe", division);
    return {line, family, first, std::move(others)};
}

class SchoolList : public ListEngine {
protected:
    void SetUp() override {
        // The base set-up runs first, so that nothing it does to the job can undo the columns set
        // here.
        ListEngine::SetUp();
        job.columns = {"INE", "Classe", "Date naissance", "Mention"};
    }
};

TEST_F(SchoolList, EachColumnFillsTheFieldItNamesAndTheRestIsSaidOnceBeforeTheRows) {
    // Titles and fields are matched loosely: "Classe" fills "classe", and "Date naissance" fills
    // "DATE_NAISSANCE". "INE" finds no field and "Signature" finds no column, which gives one
    // notice of each kind.
    filler.formFields = FormFields({"TextBox", "TextBox1", "classe", "DATE_NAISSANCE", "Mention", "Signature"});
    job.dateText = "Lyon, le {jour} {mois} {année}";
    const ListResult result =
        Make({Pupil(2, "Dupont", "Jean", "3B",
                    {{"INE", "0123"}, {"Date naissance", "01/02/2011"}, {"Mention", "Très bien,\nfélicitations"}}),
              Pupil(3, "Martin", "Lea", "3\u00A0A")});
    // The form data below is looked up by certificate name with at(), which throws when the row
    // was not made, so the test stops here first.
    ASSERT_EQ(result.made, 2u);

    const std::string& dupont = filler.formData.at("Dupont Jean");
    EXPECT_EQ(FieldValue(dupont, "TextBox"), "Dupont Jean");
    EXPECT_EQ(FieldValue(dupont, "TextBox1"), "Lyon, le 1er juin 2024");
    EXPECT_EQ(FieldValue(dupont, "classe"), "3B");
    EXPECT_EQ(FieldValue(dupont, "DATE_NAISSANCE"), "01/02/2011");
    // The line break in the cell becomes a space, and the accents are single bytes in the form
    // data, not UTF-8.
    EXPECT_EQ(FieldValue(dupont, "Mention"), "Tr\xE8s bien, f\xE9licitations") << "cleaned and encoded as a name";
    EXPECT_EQ(dupont.find("Signature"), std::string::npos) << "a field no column fills keeps the form's own, empty";
    const std::string& martin = filler.formData.at("Martin Lea");
    // The no-break space of the list is printed as a plain one.
    EXPECT_EQ(FieldValue(martin, "classe"), "3 A");
    // This row has no text for the column, so its field reads as empty and takes nothing from the
    // row before.
    EXPECT_EQ(FieldValue(martin, "Mention"), "");

    const std::vector<std::string> notices = {
        "Une colonne ne nomme aucun champ du modèle, elle n’est pas imprimée : « INE ».",
        "Un champ du modèle n’est rempli par aucune colonne, il reste vide : « Signature »."};
    EXPECT_EQ(result.notices, notices);
    ASSERT_GE(progress.events.size(), 3u);
    EXPECT_EQ(progress.events[0], "notice " + notices[0]);
    EXPECT_EQ(progress.events[1], "notice " + notices[1]);
    EXPECT_TRUE(progress.events[2].starts_with("start ")) << "said once, before the rows";
    // Two notices, then a start and a finish for each of the two rows, make six events. A notice
    // repeated for each row would break the count.
    EXPECT_EQ(progress.events.size(), 2 + 2 * result.made);
    EXPECT_EQ(filler.queries.size(), 1u) << "the form's fields are read once a list";
}

TEST_F(SchoolList, AColumnNamingTheNameOrTheDateFieldTakesItsPlace) {
    filler.formFields = FormFields({"TextBox", "TextBox1", "Nom", "Prénom"});
    // "TextBox1" is the field that otherwise takes the date. "Nom" and "Prénom" are not among the
    // columns, yet fields of those names are filled from the pupil's own name.
    job.columns = {"TextBox1"};
    Make({{2, "Dupont", "Jean", {{"TextBox1", "le jour du brevet"}}}});
    const std::string& data = filler.formData.at("Dupont Jean");
    EXPECT_EQ(FieldValue(data, "TextBox1"), "le jour du brevet");
    EXPECT_EQ(FieldValue(data, "Nom"), "Dupont");
    EXPECT_EQ(FieldValue(data, "Pr\xE9nom"), "Jean");
}

// The certificates of the classes in folders, numbered within their folder,
// every part cleaned so that none leads out of the output folder.
TEST_F(SchoolList, FileNamesMadeFromColumnsKeepEachClassInItsFolder) {
    // The slash of the pattern makes a folder, while a slash that comes from a cell is replaced
    // and makes none.
    job.fileNames = "{Classe}/{Nom} {Prénom}";
    std::filesystem::create_directory(Utf8Path(folder + "/3B"));
    // This file is there before the first run, so no record lists it as made by the engine.
    test::WriteFile(Utf8Path(folder + "/3B/Durand Luc.pdf"), "the user's own");
    const ListResult result =
        Make({Pupil(2, "Dupont", "Jean", "3A"), Pupil(3, "Dupont", "Jean", "3a"), Pupil(4, "Dupont", "Jean", "3B"),
              Pupil(5, "Durand", "Luc", "3B"), Pupil(6, "Petit", "Zoé", ".."), Pupil(7, "Roux", "Paul", "../../etc"),
              Pupil(8, "Blanc", "Rose", "C:\\Windows"), Pupil(9, "Noir", "Max", "")});
    ASSERT_EQ(result.made, 8u);
    std::vector<std::string> names;
    for (const RowOutcome& row : result.rows) names.push_back(row.fileName);
    // "3A" and "3a" are one folder, spelt as first met, so the second Dupont Jean is numbered,
    // while the one in 3B starts afresh. A class that is empty or ".." gives no folder at all.
    // Elsewhere each slash, backslash and colon becomes an underscore: "../../etc" turns into
    // ".._.._etc" and "C:\Windows" into "C__Windows".
    EXPECT_EQ(names, (std::vector<std::string>{"3A/Dupont Jean.pdf", "3A/Dupont Jean (2).pdf", "3B/Dupont Jean.pdf",
                                               "3B/Durand Luc (2).pdf", "Petit Zoé.pdf", ".._.._etc/Roux Paul.pdf",
                                               "C__Windows/Blanc Rose.pdf", "Noir Max.pdf"}));
    EXPECT_EQ(FilesIn(folder + "/3A"), (std::vector<std::string>{"Dupont Jean (2).pdf", "Dupont Jean.pdf"}));
    EXPECT_EQ(test::ReadFile(Utf8Path(folder + "/3B/Durand Luc.pdf")), "the user's own");
    // keptFile names the file that was already there and made this certificate take the number 2.
    EXPECT_EQ(result.rows[3].keptFile, "3B/Durand Luc.pdf");
    EXPECT_FALSE(std::filesystem::exists("etc")) << "nothing left the output folder";

    // The next run replaces what this one made, and still keeps the user's file.
    const ListResult again = Make({Pupil(2, "Dupont", "Jean", "3A"), Pupil(5, "Durand", "Luc", "3B")});
    // The name is free again because the record of the output folder says that the engine made
    // this file. The user's Durand Luc.pdf is not in it, so that row keeps its number.
    EXPECT_EQ(again.rows[0].fileName, "3A/Dupont Jean.pdf");
    EXPECT_EQ(again.rows[1].fileName, "3B/Durand Luc (2).pdf");
    // This run made no second Dupont Jean, but the earlier file stays in the record, so a later
    // run can still tell that it is the engine's own.
    EXPECT_EQ(ReadRecord(folder).count("3A/Dupont Jean (2).pdf"), 1u);
}

TEST_F(SchoolList, AClassFolderThatIsALinkIsRefusedBeforeAnyRow) {
    std::filesystem::create_directory("ailleurs");
    std::error_code unsupported;
    // The overload with an error code does not throw where links are not supported or not allowed,
    // which lets the test be skipped there.
    std::filesystem::create_directory_symlink(std::filesystem::absolute("ailleurs"), Utf8Path(folder + "/3A"),
                                              unsupported);
    if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
    job.fileNames = "{Classe}/{Nom}";
    const ListResult result = Make({Pupil(2, "Dupont", "Jean", "3A")});
    ASSERT_FALSE(result.start.ok());
    EXPECT_NE(result.start.reason().find("est un lien"), std::string::npos) << result.start.reason();
    // The refusal comes before the form filler is called at all, and nothing was written through
    // the link.
    EXPECT_TRUE(filler.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty("ailleurs"));
}

TEST_F(SchoolList, APatternNamingAColumnTheListLacksIsRefusedBeforeAnyRow) {
    // One pattern names a column that is not in the list, the other leaves a brace open. Both
    // refusals open with the same words, which quote the pattern.
    for (const char* pattern : {"{Classe}/{Option}", "{Nom} {Prénom"}) {
        job.fileNames = pattern;
        const ListResult result = Make({Pupil(2, "Dupont", "Jean", "3A")});
        ASSERT_FALSE(result.start.ok()) << pattern;
        EXPECT_TRUE(result.start.reason().starts_with("les noms des fichiers « " + std::string(pattern) +
                                                      " » ne peuvent pas être faits : "))
            << result.start.reason();
    }
    // The file names must be good again, otherwise their refusal would hide the one about the
    // print file.
    job.fileNames = kDefaultFileNames;
    job.printFileName = "{Division}.pdf";
    const ListResult result = Make({Pupil(2, "Dupont", "Jean", "3A")});
    ASSERT_FALSE(result.start.ok());
    // The columns on offer are the two name parts, then job.columns in their own order, so
    // changing the columns in SetUp changes this sentence.
    EXPECT_EQ(
        result.start.reason(),
        "le nom du fichier à imprimer « {Division}.pdf » ne convient pas : « {Division} » ne nomme aucune colonne "
        "de la liste (on peut y mettre « {Nom} », « {Prénom} », « {INE} », « {Classe} », « {Date naissance} », "
        "« {Mention} »).");
    EXPECT_TRUE(filler.calls.empty());
    EXPECT_TRUE(FilesIn(folder).empty());
}

// The parameter is true for batches and false for a fill per row. It comes in through
// WithParamInterface because the fixture already derives from testing::Test.
class PrintFilesByClass : public SchoolList, public testing::WithParamInterface<bool> {};

// One print file per class, its pages in list order, by batches or not.
TEST_P(PrintFilesByClass, HoldEachClassInListOrder) {
    if (GetParam()) UseBatches();
    job.printFileName = "À imprimer/{Classe}.pdf";
    std::vector<ListRow> rows;
    // The classes take turns row by row, so no class has its rows side by side and each print file
    // has to gather its own: 7 rows for 3A, 7 for 3B and 6 without a class.
    for (std::size_t i = 0; i < 20; ++i) {
        rows.push_back(Pupil(i + 2, ("Nom" + std::to_string(i)).c_str(), "P",
                             i % 3 == 0   ? "3A"
                             : i % 3 == 1 ? "3B"
                                          : ""));
    }
    const ListResult result = Make(rows);
    ASSERT_EQ(result.made, rows.size());
    EXPECT_TRUE(result.printFilesMade);
    ASSERT_EQ(result.printFiles.size(), 3u);
    EXPECT_EQ(result.printFiles[0].name, "À imprimer/3A.pdf");
    EXPECT_EQ(result.printFiles[1].name, "À imprimer/3B.pdf");
    // Rows without a class get a print file named after the missing column. The loop at the end
    // relies on this order: print file 2 holds rows 2, 5, 8 and so on up to 17.
    EXPECT_EQ(result.printFiles[2].name, "À imprimer/sans Classe.pdf");
    // By batches, each class's pages are taken from the batches' filled files, not merged from the certificates.
    for (const std::vector<std::string>& words : filler.calls) {
        if (std::find(words.begin(), words.end(), "cat") == words.end()) continue;
        // The "A=" gives the first input a handle by which pages can be picked from it. By batches
        // each "cat" call must have one, and with a fill per row none may.
        EXPECT_EQ(words[1].starts_with("A="), GetParam()) << words[1];
    }
    for (std::size_t print = 0; print < 3; ++print) {
        std::string expected;
        for (std::size_t i = print; i < rows.size(); i += 3) expected += "Nom" + std::to_string(i) + " P|flattened\n";
        // Each certificate's line, in the order the stand-in's merge put them.
        const std::string merged = test::ReadFile(Utf8Path(result.printFiles[print].name));
        std::string lines;
        for (std::size_t end = merged.find("|flattened"); end != std::string::npos;
             end = merged.find("|flattened", end + 1)) {
            // A certificate's text starts after the nearest line break or opening bracket before
            // its "|flattened". When neither is found, npos + 1 wraps to 0 and the text starts
            // with the file.
            const std::size_t start = merged.find_last_of("\n(", end) + 1;
            lines += merged.substr(start, end - start) + "|flattened\n";
        }
        // Comparing the joined lines checks three things at once: no page of another class, none
        // missing, and the order of the list.
        EXPECT_EQ(lines, expected) << result.printFiles[print].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PrintFilesByClass, testing::Bool(), [](const testing::TestParamInfo<bool>& batches) {
    return batches.param ? "Batches" : "FillPerRow";
});

// A box is offered the columns that no box prints yet first, titles
// compared as a run compares them.
TEST(OfferedColumns, PutTheColumnsNotPrintedYetFirst) {
    const std::vector<std::string> columns = {"Classe", "Mention", "Option", "Date de naissance"};
    EXPECT_EQ(OfferedColumns({}, columns), columns);
    // The first argument is what the boxes print already. "CLASSE" matches "Classe" whatever the
    // case, and the answer keeps the list's spelling. Columns already printed move to the end in
    // list order and are not dropped, so they can still be chosen again.
    EXPECT_EQ(OfferedColumns({"CLASSE", "Option"}, columns),
              (std::vector<std::string>{"Mention", "Date de naissance", "Classe", "Option"}));
}

}  // namespace
}  // namespace tamsel
