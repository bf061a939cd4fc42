// The list window's defaults and the checks made before a run starts.

#include "list/list_settings.h"

#include <gtest/gtest.h>

#include "generation/form_filler.h"
#include "list/planned_names.h"
#include "platform/platform.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::Utf8Path;
using test::WriteFile;
using Status = TableRow::Status;

// Follows the settings of a list from their defaults to a finished run: the form and output folder
// chosen when none is given, the PreparedRun built from the ticked rows, and the file names the
// run hands out. ListDefaults supplies a scratch directory and paths made from the working folder.
// RunPreparation adds a form, a small table and a finder that answers without looking at the disk,
// so that a test can spoil one thing at a time. The last test joins both ends by comparing the
// names planned for the window with those MakeCertificates returns.
class ListDefaults : public testing::Test {
protected:
    std::string Here(const std::string& name) const { return JoinPath(platform::WorkingFolder(), name); }

    // Each test has a fixture of its own, and this member is built before SetUp runs, so the form
    // written there already lands in the test's own directory.
    test::ScratchDirectory scratch;
};

// One file is added at a time: no form at all, then one beside the list, then one in the working
// folder too. Each expected path therefore changes for a single reason.
TEST_F(ListDefaults, TheFormIsTakenFromTheWorkingFolderThenTheListsFolder) {
    std::filesystem::create_directory("classe");
    const std::string list = JoinPath(Here("classe"), "liste.csv");
    // A form beside the test program could be found in place of the missing one, and the first
    // expectation would then fail through no fault of the lookup.
    if (!platform::FileIsMissing(JoinPath(platform::ProgramFolder(), "diplome.pdf"))) GTEST_SKIP();
    EXPECT_EQ(DefaultFormName(list), Here("diplome.pdf"));  // none anywhere: the one the message will name
    WriteFile("classe/diplome.pdf", "%PDF-1.4");
    EXPECT_EQ(DefaultFormName(list), JoinPath(Here("classe"), "diplome.pdf"));
    // Without a list there is no second folder to look in, so the form in "classe" is not found
    // and the working folder's path is named although nothing is there yet.
    EXPECT_EQ(DefaultFormName(""), Here("diplome.pdf"));
    WriteFile("diplome.pdf", "%PDF-1.4");
    EXPECT_EQ(DefaultFormName(list), Here("diplome.pdf"));
}

// Neither the list nor its folder is created here: the answer comes from the path alone.
TEST_F(ListDefaults, CertificatesGoBesideTheList) {
    EXPECT_EQ(DefaultOutputFolder(JoinPath(Here("classe"), "liste.csv")), JoinPath(Here("classe"), "Diplômes"));
    EXPECT_EQ(DefaultOutputFolder(""), Here("Diplômes"));
}

class RunPreparation : public ListDefaults {
protected:
    // The header alone is enough for the checks on the form, since no real tool opens it in these
    // tests.
    void SetUp() override { WriteFile("diplome.pdf", "%PDF-1.4\n"); }

    // The empty list path makes the defaults fall back on the working folder, and the 3 must come
    // out again as the job's `jobs`.
    Result<PreparedRun> Prepare(const ListSettings& settings) { return PrepareRun(rows, settings, "", finder, 3); }

    std::vector<TableRow> rows = {
        {2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}}, true, Status::Waiting, ""},
        {3, {{kFamilyColumn, "Martin"}, {kFirstColumn, "Paul"}}, false, Status::Waiting, ""},
        {4, {{kFamilyColumn, ""}, {kFirstColumn, ""}}, false, Status::Unreadable, "la ligne contient un caractère nul"},
        {0, {{kFamilyColumn, "Durand"}, {kFirstColumn, ""}}, true, Status::Failed, "Error"}};
    ProgramFinder finder = [](const std::string&) { return std::optional<std::string>("/opt/pdftk.exe"); };
};

TEST_F(RunPreparation, TakesTheTickedRowsAndTheChoices) {
    ListSettings settings;
    settings.dateText = "le 1er juin";
    // A column filled only in a row left out must not reach job.columns.
    rows[1].cells.emplace("Option", "latin");  // unticked
    rows[3].cells.emplace("Classe", "3B");
    const auto prepared = Prepare(settings);
    ASSERT_TRUE(prepared.ok()) << prepared.reason();
    const PreparedRun& run = prepared.value();
    // These are positions in the table, not line numbers, so that results can be put back on the
    // rows they came from.
    EXPECT_EQ(run.tableRows, (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(run.job.columns, std::vector<std::string>{"Classe"}) << "the columns of the rows made fill the fields";
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_EQ(run.rows[1].line, 4u);
    EXPECT_EQ(run.rows[1].familyName(), "Durand");
    EXPECT_EQ(run.job.formFiller, "/opt/pdftk.exe");
    EXPECT_EQ(run.job.formName, Here("diplome.pdf"));
    EXPECT_EQ(run.job.outputFolder, Here("Diplômes"));
    EXPECT_EQ(run.job.printFileName, JoinPath(Here("Diplômes"), "Diplômes à imprimer.pdf"));
    EXPECT_EQ(run.job.fileNames, "{Nom} {Prénom}");
    EXPECT_EQ(run.job.dateText, "le 1er juin");
    EXPECT_FALSE(run.job.editable);
    EXPECT_EQ(run.job.jobs, 3u);
    EXPECT_FALSE(std::filesystem::exists(Utf8Path("Diplômes"))) << "the run makes it, once its checks have passed";

    // Paths that are given stay as typed, relative ones included, whereas the defaults above came
    // out absolute. The print file's name is ignored as long as merging is off.
    settings = {"diplome.pdf", "Sortie/classe", false, "", true, "{Classe}/{Nom}", "{Classe}.pdf"};
    const PreparedRun chosen = Prepare(settings).value();
    EXPECT_EQ(chosen.job.formName, "diplome.pdf");
    EXPECT_EQ(chosen.job.outputFolder, "Sortie/classe");
    EXPECT_FALSE(chosen.job.printFileName);
    EXPECT_FALSE(chosen.job.dateText);
    EXPECT_TRUE(chosen.job.editable);
    EXPECT_EQ(chosen.job.fileNames, "{Classe}/{Nom}");
    settings.merged = true;
    // The braces are still there: preparing the run only joins the pattern to the folder, and
    // filling it needs the rows.
    EXPECT_EQ(Prepare(settings).value().job.printFileName, "Sortie/classe/{Classe}.pdf") << "under the output folder";
}

TEST_F(RunPreparation, RefusesWithASentenceBeforeAnyRow) {
    // This file exists but lacks the PDF header, so it passes the check for a missing file and
    // fails the next one.
    WriteFile("pas-un-pdf.pdf", "Nom;Prénom\n");
    struct Case {
        const char* label;
        ListSettings settings;
        bool noRows;
        bool noTool;
        std::string message;
    };
    // Settings left empty fall back on the valid form written by SetUp, so each case has just one
    // thing wrong.
    const Case cases[] = {
        {"no_row", {}, true, false, "Aucune ligne cochée ne porte de nom."},
        {"no_tool", {}, false, true, ProgramNotFoundMessage("pdftk.exe")},
        {"no_form",
         {"absent.pdf", "", true, "", false},
         false,
         false,
         "Impossible de lire le modèle « absent.pdf » : le fichier n’existe pas."},
        {"not_a_pdf",
         {"pas-un-pdf.pdf", "", true, "", false},
         false,
         false,
         "Le modèle « pas-un-pdf.pdf » n’est pas un fichier PDF."},
        {"an_unclosed_brace_in_the_date",
         {"", "", true, "Lyon, le {jour} {mois} {année", false},
         false,
         false,
         "Le texte de la date n’est pas valable : une accolade « { » n’est pas fermée"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, or the unticking done for "no_row" would carry over into the
        // cases after it.
        std::vector<TableRow> these = rows;
        if (c.noRows) {
            for (TableRow& row : these) row.ticked = false;
        }
        const ProgramFinder none = [](const std::string&) { return std::optional<std::string>(); };
        const auto prepared = PrepareRun(these, c.settings, "", c.noTool ? none : finder, 1);
        ASSERT_FALSE(prepared.ok()) << c.label;
        // Only the start is compared, so a message may go on with further detail after the
        // expected words.
        EXPECT_EQ(prepared.reason().substr(0, c.message.size()), c.message) << c.label;
    }
    EXPECT_FALSE(std::filesystem::exists(Utf8Path("Diplômes")));
}

TEST_F(RunPreparation, APreviewIsTheFirstRowAloneFlattenedInItsOwnFolder) {
    // With the first row unticked the preview has to take index 3, which shows that it goes by the
    // ticks and not by the position.
    rows[0].ticked = false;
    // The settings ask for a print file and for editable certificates, and the preview must drop
    // both.
    const ListSettings settings{"", "", true, "", true};
    const auto prepared = PreparePreview(rows, settings, "", finder, "aperçu");
    ASSERT_TRUE(prepared.ok());
    const PreparedRun& run = prepared.value();
    EXPECT_EQ(run.tableRows, std::vector<std::size_t>{3});
    EXPECT_EQ(run.job.outputFolder, "aperçu");
    EXPECT_FALSE(run.job.printFileName);
    EXPECT_FALSE(run.job.editable);
    EXPECT_FALSE(std::filesystem::exists(Utf8Path("Diplômes")));
}

// The window's file names are the engine's: around PDFs of the user's, the
// form beside the certificates and a row named twice, by the default
// pattern and into a folder per class.
TEST_F(RunPreparation, TheWindowPlansTheNamesTheRunGives) {
    WriteFile(Utf8Path("Dupont Jean.pdf"), "%PDF the user's");
    std::filesystem::create_directory("3B");
    WriteFile(Utf8Path("3B/Dupont.pdf"), "%PDF the user's");
    // Row 1 is named like the form, row 2 is unticked and so gets no name, and row 3 repeats row 0
    // in capitals, which counts as the same file name.
    const std::vector<TableRow> table = {
        {2, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Jean"}, {"Classe", "3B"}}, true, Status::Waiting, ""},
        {3, {{kFamilyColumn, "diplome"}, {kFirstColumn, ""}, {"Classe", ""}}, true, Status::Waiting, ""},
        {4, {{kFamilyColumn, "Martin"}, {kFirstColumn, "Paul"}, {"Classe", "3B"}}, false, Status::Waiting, ""},
        {5, {{kFamilyColumn, "DUPONT"}, {kFirstColumn, "JEAN"}, {"Classe", "4A"}}, true, Status::Waiting, ""},
        {6, {{kFamilyColumn, "Dupont"}, {kFirstColumn, "Léa"}, {"Classe", "3b"}}, true, Status::Waiting, ""}};
    struct Case {
        const char* pattern;
        std::vector<std::string> planned;
    };
    // With the class pattern, the user's 3B/Dupont.pdf pushes row 0 to "(2)". The last row's "3b"
    // is the same folder, so its Dupont becomes "3B/Dupont (3).pdf", while 4A has no Dupont yet
    // and needs no number.
    const Case cases[] = {
        {"", {"Dupont Jean (2).pdf", "diplome (2).pdf", "", "DUPONT JEAN (3).pdf", "Dupont Léa.pdf"}},
        {"{Classe}/{Nom}", {"3B/Dupont (2).pdf", "diplome (2).pdf", "", "4A/DUPONT.pdf", "3B/Dupont (3).pdf"}},
    };
    for (const Case& c : cases) {
        // The output goes to the working folder itself, where the form and the user's PDFs already
        // occupy names.
        const ListSettings settings{"", ".", false, "", false, c.pattern, ""};
        PlannedNames plannedNames;
        plannedNames.SetPattern(
            table, NamePattern::Read(FileNamesPattern(settings), {"Classe"}).value(),
            [&](const std::vector<std::string>& subfolders) { return UnavailableNames(settings, "", subfolders); });
        std::vector<std::string> planned;
        for (std::size_t i = 0; i < table.size(); ++i) planned.push_back(plannedNames[i]);
        EXPECT_EQ(planned, c.planned) << c.pattern;

        auto prepared = PrepareRun(table, settings, "", finder, 1);
        ASSERT_TRUE(prepared.ok()) << prepared.reason();
        const PreparedRun& run = prepared.value();
        test::FakeFormFiller filler;
        const std::atomic<bool> cancel{false};
        struct Silent : ListProgress {
            void RowStarted(const ListRow&, const std::string&) override {}
            void RowFinished(const ListRow&, const RowOutcome&) override {}
            void MergeStarted(std::size_t) override {}
        } progress;
        const ListResult result = MakeCertificates(run.job, run.rows, filler.Runner(), cancel, progress);
        ASSERT_TRUE(result.start.ok()) << result.start.reason();
        // The loop below indexes by result, so a differing count has to stop the test here.
        ASSERT_EQ(result.rows.size(), run.tableRows.size());
        for (std::size_t i = 0; i < result.rows.size(); ++i) {
            // Results hold only the rows made. Result 2 belongs to table row 3, because row 2 was
            // unticked, and tableRows gives that step back.
            EXPECT_EQ(result.rows[i].fileName, planned[run.tableRows[i]]) << c.pattern << ": row " << run.tableRows[i];
        }
    }
}

}  // namespace
}  // namespace tamsel
