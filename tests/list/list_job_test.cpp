// The list engine with a stand-in form filler: parallel fills, failures,
// the merged file in groups, and an interruption; what a fill per row and
// batches must do alike.

#include "list/list_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "folders/folder_claim.h"
#include "folders/output_folder.h"
#include "folders/paths.h"
#include "folders/temporary_files.h"
#include "list/certificate_fields.h"
#include "list/certificate_names.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/list_engine_fixture.h"
#include "tests/pdf/font_forms.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeFormFiller;
using test::FilesIn;
using test::ReadFile;
using test::Utf8Path;
using State = RowOutcome::State;

using test::ListEngine;
using test::Rows;

// The tests of what both paths must do alike: a fill per row, and batches.
enum class Path { FillPerRow, Batches };

// A TEST_P on this fixture runs once with each value of Path, so what it expects must hold for
// both. Tests that look at the words of a single row's fill use ListEngine itself with TEST_F.
class BothPaths : public ListEngine, public testing::WithParamInterface<Path> {
protected:
    // The base set-up comes first, so nothing it does can undo the switch to batches.
    void SetUp() override {
        ListEngine::SetUp();
        if (GetParam() == Path::Batches) UseBatches();
    }
};

// The lambda names the two instances. gtest takes letters, digits and underscores in such a name,
// and the names of one suite must differ.
INSTANTIATE_TEST_SUITE_P(Paths, BothPaths, testing::Values(Path::FillPerRow, Path::Batches),
                         [](const testing::TestParamInfo<Path>& path) {
                             return path.param == Path::Batches ? "Batches" : "FillPerRow";
                         });

TEST_F(ListEngine, FillsEveryRowInParallelAndLeavesOnlyTheCertificates) {
    // Three kinds of name: accents that fit a single byte, no first name, and letters such as Ż
    // and ł that do not fit Latin-1. The loop further down compares the form data of these three.
    const std::vector<ListRow> rows = {{2, "Dupont", "Hélène"}, {3, "Martin", ""}, {4, "Żółć", "Łukasz"}};
    std::vector<ListRow> many = rows;
    for (const ListRow& row : Rows(9)) many.push_back(row);
    job.dateText = "le 1er juin";
    const ListResult result = Make(many);

    // 12 rows here: the three above and nine from Rows.
    EXPECT_EQ(result.made, many.size());
    EXPECT_FALSE(result.interrupted);
    // The ceiling of four alone would also hold for fills made one after the other; this check is
    // what proves that they overlap.
    EXPECT_GT(filler.mostAtOnce, 1);
    EXPECT_LE(filler.mostAtOnce, 4);
    std::vector<std::string> expected;
    for (const RowOutcome& row : result.rows) {
        EXPECT_EQ(row.state, State::Made);
        expected.push_back(row.fileName);
    }
    // The outcomes follow the list, whereas the folder's listing is compared in byte order.
    // Comparing the whole listing, rather than looking for each certificate, is what shows a
    // leftover file.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(folder), expected) << "a form-data or temporary file was left";
    // The file name is UTF-8, but é and è reach the form as the single bytes E9 and E8. The
    // letters after the two escapes, l and n, are not hexadecimal digits, so each escape ends
    // where it should.
    EXPECT_EQ(Certificate("Dupont Hélène.pdf"), "Dupont H\xE9l\xE8ne|flattened") << "the form data's single bytes";
    // Index 2 is still the third row of the list, whatever order the parallel fills ended in, and
    // the file name keeps letters that a single byte cannot hold.
    EXPECT_EQ(result.rows[2].fileName, "Żółć Łukasz.pdf");

    // The form data, byte for byte the dialog's for the same names; a missing
    // name adds no space ("Martin", not "Martin ").
    for (const ListRow& row : rows) {
        const std::string dialogs = BuildFormData("diplome.pdf", row.familyName(), row.firstName(), "le 1er juin");
        const std::string lists =
            BuildFormDataFile("diplome.pdf", RowFields(CertificateFieldTable(), row, "le 1er juin"));
        // Both sides are booleans: the two texts must be equal for Dupont and for Żółć, and must
        // differ for Martin. Equal bytes for Martin would fail too, as they would mean a trailing
        // space.
        EXPECT_EQ(dialogs == lists, !row.firstName().empty()) << row.familyName();
        EXPECT_EQ(filler.formData.at(test::FieldValue(lists, "TextBox")), lists);
    }
    EXPECT_EQ(Certificate("Martin.pdf"), "Martin|flattened");
    // The words: the form, the form data and a temporary output beside the certificates, flattened.
    const std::vector<std::string>& words = filler.calls.front();
    // An assertion that ends the test, because the lines below index up to words[6].
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[0], "pdftk.exe");
    EXPECT_EQ(words[1], "diplome.pdf");
    EXPECT_EQ(words[2], "fill_form");
    // The folder and the extension are checked and the middle is left open, since a temporary name
    // also holds the number of its run.
    EXPECT_TRUE(words[3].starts_with(folder + "/") && words[3].ends_with(".fdf")) << words[3];
    EXPECT_EQ(words[4], "output");
    EXPECT_TRUE(words[5].starts_with(folder + "/") && words[5].ends_with(".pdf")) << words[5];
    EXPECT_EQ(words[6], "flatten");
    // Two events a row, so 24 for these 12 rows.
    EXPECT_EQ(progress.events.size(), 2 * many.size());
}

TEST_F(ListEngine, TheDateStampIsTheDialogs) {
    // No dateText is set here, so the value of TextBox1 has to come from the clock. The expected
    // stamp is formatted from the fixed time, which makes the test independent of the day it runs.
    job.jobs = 1;
    Make({{2, "Dupont", "Jean"}});
    EXPECT_EQ(test::FieldValue(filler.formData.at("Dupont Jean"), "TextBox1"), FormatDateStamp(test::FixedTime()));
}

TEST_P(BothPaths, AFailedRowLeavesNoFileAndTheOthersAreMade) {
    Make({{2, "Dupont", "Jean"}, {3, "Martin", "Paul"}});  // an earlier run
    // The run above puts both names in the folder's record. Without it these files would count as
    // the user's, and the new certificates would become "Dupont Jean (2).pdf" and so on. The
    // contents are then overwritten, so that a replaced file can be told from one left alone.
    test::WriteFile(Utf8Path(folder + "/Dupont Jean.pdf"), "from an earlier run");
    test::WriteFile(Utf8Path(folder + "/Martin Paul.pdf"), "from an earlier run");
    test::WriteFile(Utf8Path(folder + "/notes.txt"), "the user's");
    filler.calls.clear();
    // Two ways to fail. Martin's fill answers with an error, whose two lines must reach the
    // outcome unchanged; Durand's says nothing and writes nothing, so the missing output is the
    // one sign, and the engine has to supply the reason itself.
    filler.saysInstead["Martin Paul"] = "Error: Failed to open form data file\nbecause of this";
    filler.silentWithoutFile.insert("Durand Luc");
    const ListResult result =
        Make({{2, "Dupont", "Jean"}, {3, "Martin", "Paul"}, {4, "Durand", "Luc"}, {5, "Petit", ""}});

    EXPECT_EQ(result.made, 2u);
    EXPECT_EQ(result.rows[1].state, State::Failed);
    EXPECT_EQ(result.rows[1].problem, "Error: Failed to open form data file\nbecause of this");
    EXPECT_EQ(result.rows[2].state, State::Failed);
    EXPECT_EQ(result.rows[2].problem, "l’outil de remplissage n’a écrit aucun fichier");
    EXPECT_EQ(Certificate("Dupont Jean.pdf"), "Dupont Jean|flattened") << "an earlier certificate is replaced";
    EXPECT_EQ(Certificate("Martin Paul.pdf"), "from an earlier run") << "a failed row replaces nothing";
    // Durand Luc had no earlier certificate and so has no file, Martin Paul still has his old one,
    // and notes.txt is untouched.
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"Dupont Jean.pdf", "Martin Paul.pdf", "Petit.pdf", "notes.txt"}));
}

// A system that has fewer threads to give than fills asked for: the run
// goes on with those it has, this one at least, and makes every row.
TEST_P(BothPaths, EveryRowIsMadeWhenTheSystemRefusesThreads) {
    job.printFileName = "tous.pdf";
    for (const int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        filler.mostAtOnce = 0;
        const test::ThreadsRefused refused(allowed);
        const ListResult result = Make(Rows(12));
        EXPECT_EQ(result.made, 12u);
        EXPECT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);
        EXPECT_GT(test::ThreadsRefused::refusals(), 0);
        EXPECT_LE(filler.mostAtOnce, allowed + 1);
    }
}

TEST_P(BothPaths, TheMergedFileHoldsTheMadeCertificatesInListOrder) {
    platform::MakeFolders("impression");
    job.printFileName = "impression/tous.pdf";
    filler.saysInstead["Nom2 Prenom"] = "Error";
    const ListResult result = Make(Rows(6));
    ASSERT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);
    EXPECT_EQ(ReadFile("impression/tous.pdf"),
              "Nom0 Prenom|flattened\nNom1 Prenom|flattened\nNom3 Prenom|flattened\n"
              "Nom4 Prenom|flattened\nNom5 Prenom|flattened\n");
    EXPECT_EQ(FilesIn("impression"), (std::vector<std::string>{"tous.pdf"}));
    EXPECT_EQ(FilesIn(folder).size(), 5u);
    EXPECT_EQ(progress.events.back(), "merge 5");
    EXPECT_EQ(result.SinglePrintFilePages(), 5u);
}

TEST_F(ListEngine, TheMergedFilesPagesAreCountedNotAssumed) {
    job.printFileName = "tous.pdf";
    filler.pagesPerCertificate = 2;
    const ListResult result = Make(Rows(3));
    ASSERT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);
    EXPECT_EQ(result.SinglePrintFilePages(), 6u);
    EXPECT_EQ(filler.queries.back(), (std::vector<std::string>{"pdftk.exe", filler.calls.back().back(), "dump_data"}))
        << "counted in the merged file before it takes its name";
}

// Before the first row, one reading of the form's fields; a form without
// them makes nothing at all, not even the folder.
TEST_P(BothPaths, AFormWithoutItsFieldsStopsTheRunBeforeAnything) {
    job.outputFolder = "Nouveau";
    job.printFileName = "tous.pdf";
    filler.formFields = "---\nFieldType: Text\nFieldName: Nom\n";
    const ListResult result = Make(Rows(3));
    ASSERT_FALSE(result.start.ok());
    EXPECT_TRUE(result.start.reason().starts_with("le modèle « diplome.pdf » n’a ni le champ « TextBox »"))
        << result.start.reason();
    EXPECT_EQ(filler.queries,
              (std::vector<std::vector<std::string>>{{"pdftk.exe", "diplome.pdf", "dump_data_fields_utf8"}}));
    EXPECT_TRUE(filler.calls.empty());
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(result.made, 0u);
    EXPECT_FALSE(std::filesystem::exists("Nouveau"));
}

// A file of the user's keeps its name, and the certificate takes the next
// one; a later run replaces its own certificates, and still not that file.
TEST_P(BothPaths, AFileTheListDidNotMakeIsKept) {
    test::WriteFile(Utf8Path(folder + "/Dupont Jean.pdf"), "%PDF the user's");
    const std::vector<ListRow> rows = {{2, "Dupont", "Jean"}, {3, "Martin", "Paul"}};
    // The first run finds no record and has to step aside for the user's file. The second finds
    // its own "Dupont Jean (2).pdf" and must reuse that name; without the record it would go on to
    // "(3)".
    for (int run = 0; run < 2; ++run) {
        const ListResult result = Make(rows);
        ASSERT_EQ(result.made, 2u) << "run " << run;
        EXPECT_EQ(result.rows[0].fileName, "Dupont Jean (2).pdf") << "run " << run;
        // A changed name is reported together with the file that caused it; for Martin, who has
        // his own name, keptFile stays empty.
        EXPECT_EQ(result.rows[0].keptFile, "Dupont Jean.pdf") << "run " << run;
        EXPECT_EQ(result.rows[1].fileName, "Martin Paul.pdf") << "run " << run;
        EXPECT_EQ(result.rows[1].keptFile, "") << "run " << run;
        EXPECT_EQ(Certificate("Dupont Jean.pdf"), "%PDF the user's") << "run " << run;
        EXPECT_EQ(FilesIn(folder),
                  (std::vector<std::string>{"Dupont Jean (2).pdf", "Dupont Jean.pdf", "Martin Paul.pdf"}));
        test::WriteFile(Utf8Path(folder + "/Martin Paul.pdf"), "from the first run");
    }
    EXPECT_EQ(Certificate("Martin Paul.pdf"), "from the first run") << "not replaced by the second";
    // The record holds the names the certificates really took. "Dupont Jean.pdf" is missing from
    // it on purpose: a name listed there may be replaced by the next run.
    EXPECT_EQ(ReadRecord(folder), (std::unordered_set<std::string>{"Dupont Jean (2).pdf", "Martin Paul.pdf"}));
}

struct PrintPlace {
    const char* label;
    std::string merged;        // asked for, and a file of the user's already
    std::string made;          // the print file's name instead
    std::string recordFolder;  // whose record names it
    std::string recorded;      // as it names it
};

class PrintFileName : public ListEngine, public testing::WithParamInterface<PrintPlace> {};

// A print file follows the certificates' rule wherever it goes: it replaces
// only what a list run made, and takes the next name beside a file of the
// user's, which it tells.
TEST_P(PrintFileName, ReplacesOnlyWhatARunMade) {
    const PrintPlace& c = GetParam();
    platform::MakeFolders(FolderOf(c.merged).empty() ? "." : FolderOf(c.merged));
    test::WriteFile(Utf8Path(c.merged), "%PDF the user's");
    job.printFileName = c.merged;
    for (int run = 0; run < 2; ++run) {
        const ListResult result = Make(Rows(2));
        ASSERT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);
        ASSERT_EQ(result.printFiles.size(), 1u);
        EXPECT_EQ(result.printFiles[0].name, c.made) << "run " << run;
        EXPECT_EQ(result.printFiles[0].keptFile, c.merged) << "run " << run;
        EXPECT_EQ(ReadFile(Utf8Path(c.merged)), "%PDF the user's") << "run " << run;
        EXPECT_EQ(ReadFile(Utf8Path(c.made)), "Nom0 Prenom|flattened\nNom1 Prenom|flattened\n") << "run " << run;
        EXPECT_EQ(ReadRecord(c.recordFolder).count(c.recorded), 1u) << "run " << run;
    }
    std::string third = c.made;
    third.replace(third.find(" (2)"), 4, " (3)");
    EXPECT_FALSE(std::filesystem::exists(Utf8Path(third))) << "the second run kept the first run's print file";
}

INSTANTIATE_TEST_SUITE_P(
    Places, PrintFileName,
    testing::Values(PrintPlace{"BesideTheOutputFolder", "tous.pdf", "tous (2).pdf", "", "tous (2).pdf"},
                    PrintPlace{"InTheOutputFolder", "Diplômes/tous.pdf", "Diplômes/tous (2).pdf", "Diplômes",
                               "tous (2).pdf"},
                    PrintPlace{"InTheOutputFolderSpeltOtherwise", "./Diplômes//tous.pdf", "./Diplômes/tous (2).pdf",
                               "Diplômes", "tous (2).pdf"},
                    PrintPlace{"InAFolderOfTheOutputFolder", "Diplômes/impression/tous.pdf",
                               "Diplômes/impression/tous (2).pdf", "Diplômes", "impression/tous (2).pdf"}),
    [](const testing::TestParamInfo<PrintPlace>& testInfo) { return testInfo.param.label; });

// The record names only what is there: a row that failed leaves no name in
// it that a later file of the user's could lose its place to.
TEST_P(BothPaths, TheRecordNamesWhatWasMade) {
    filler.saysInstead["Martin Paul"] = "Error";
    Make({{2, "Dupont", "Jean"}, {3, "Martin", "Paul"}});
    EXPECT_EQ(ReadRecord(folder), std::unordered_set<std::string>{"Dupont Jean.pdf"});
    // The user now saves a file under the very name whose fill failed.
    test::WriteFile(Utf8Path(folder + "/Martin Paul.pdf"), "%PDF the user's");
    filler.saysInstead.clear();
    EXPECT_EQ(Make({{3, "Martin", "Paul"}}).rows[0].fileName, "Martin Paul (2).pdf");
}

TEST_F(ListEngine, ARowsProblemNamesItsCertificateNotTheTemporaries) {
    // The tool is given temporary names for both files. In the row's problem {data} and {output}
    // must both come out as the certificate's path, a name the user can recognise.
    filler.saysInstead["Martin Paul"] = "Error: Failed to open form data file: {data}\nUnable to write {output}";
    const ListResult result = Make({{3, "Martin", "Paul"}});
    EXPECT_EQ(
        result.rows[0].problem,
        "Error: Failed to open form data file: Diplômes/Martin Paul.pdf\nUnable to write Diplômes/Martin Paul.pdf");
}

// What a killed run left goes with the next run, never what a run still at
// work has: its slot of the folder's lock file is held.
TEST_P(BothPaths, TheNextRunRemovesWhatAKilledRunLeftAndNothingOfALiveOne) {
    // Both numbers fit the 32 bits of an unsigned long on Windows, though not a signed one.
    // RunSlot has to give them different slots, or the lock held for kAlive would protect the
    // files of kKilled too.
    constexpr unsigned long kKilled = 4000000001;
    constexpr unsigned long kAlive = 4000000002;
    const std::vector<std::string> killed = {TemporaryName(kKilled, 0, ".fdf"), TemporaryName(kKilled, 1, ".pdf")};
    const std::vector<std::string> alive = {TemporaryName(kAlive, 0, ".fdf"), TemporaryName(kAlive, 7, ".pdf")};
    for (const std::string& name : killed) test::WriteFile(Utf8Path(folder + "/" + name), "half");
    for (const std::string& name : alive) test::WriteFile(Utf8Path(folder + "/" + name), "being written");
    // A batch's folder each, with what a batch holds.
    for (const unsigned long run : {kKilled, kAlive}) {
        // With the number 2 this gives ".tamsel-4000000002-2.lot" for the live run. The folder is
        // not empty, so removing the killed run's means removing its contents as well.
        const std::string batch = folder + "/" + TemporaryName(run, 2, kTemporaryFolderExtension);
        platform::MakeFolders(batch);
        for (const char* name : {"lot.pdf", "lot.fdf", "rempli.pdf", "pg_0001.pdf", "doc_data.txt"}) {
            test::WriteFile(Utf8Path(batch + "/" + name), "of a batch");
        }
    }
    // It begins as the temporaries do but has no run number, so a clean-up that went by the prefix
    // alone would delete it.
    test::WriteFile(Utf8Path(folder + "/.tamsel-notes.txt"), "the user's");
    platform::SlotLocks otherRun(folder + "/" + kRunsLockName);
    // This lock stands for the other run still at work, so it is taken before Make and otherRun
    // lives until the test ends. With no time to wait, a slot already held fails here, and the
    // expectations below would mean nothing.
    ASSERT_TRUE(otherRun.Lock(RunSlot(kAlive), std::chrono::milliseconds(0)));

    EXPECT_EQ(Make(Rows(2)).made, 2u);
    // The three names with 4000000001 are gone, the three with 4000000002 are still there, and so
    // is the user's file.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{".tamsel-4000000002-0.fdf", ".tamsel-4000000002-2.lot",
                                                         ".tamsel-4000000002-7.pdf", ".tamsel-notes.txt",
                                                         "Nom0 Prenom.pdf", "Nom1 Prenom.pdf"}));
    // The listing above shows just the folder's name; this makes sure its five files were not
    // removed from inside it.
    EXPECT_EQ(FilesIn(folder + "/.tamsel-4000000002-2.lot").size(), 5u);
}

// A process of this one's id may have been killed before it started (Wine
// gives the same few ids again): what it left goes, with the slot free of
// any other holder, and what this process itself named and still uses stays.
TEST_P(BothPaths, WhatADeadProcessOfTheSameIdLeftGoesAndThisProcesssOwnStays) {
    const Temporary own(TemporaryNames().Next(folder, ".pdf"));  // a design's picture, say
    test::WriteFile(Utf8Path(own.name()), "in use");
    const std::optional<TemporaryMaker> self = TemporaryOwner(FileNameOf(own.name()));
    ASSERT_TRUE(self);
    // Started a minute before this process, the count of its names is a minute behind.
    const std::uint64_t deadCount = self->count - 60'000'000;
    test::WriteFile(Utf8Path(folder + "/" + TemporaryName(self->pid, deadCount, ".pdf")), "67 pages");
    const std::string deadBatch = folder + "/" + TemporaryName(self->pid, deadCount + 1, kTemporaryFolderExtension);
    platform::MakeFolders(deadBatch);
    test::WriteFile(Utf8Path(deadBatch + "/lot.pdf"), "of a batch");

    EXPECT_EQ(Make(Rows(2)).made, 2u);
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{FileNameOf(own.name()), "Nom0 Prenom.pdf", "Nom1 Prenom.pdf"}));
}

// Without the folder's lock (a folder has its name, or another user's lock
// file cannot be opened for writing) the run could keep no record, and the
// next run would take its certificates for the user's files: it stops
// before any row and says why.
TEST_P(BothPaths, ARunThatCannotLockTheFolderStopsBeforeAnyRow) {
    platform::MakeFolders(folder + "/" + kRunsLockName);
    const ListResult result = Make(Rows(2));
    ASSERT_FALSE(result.start.ok());
    EXPECT_EQ(result.start.reason(),
              "impossible de verrouiller « Diplômes/.tamsel-liste.lock » : un dossier porte ce nom. Sans ce verrou, "
              "Tamsel ne peut pas noter les diplômes qu’il fait dans « Diplômes » ; supprimez « .tamsel-liste.lock » "
              "ou choisissez un autre dossier.");
    EXPECT_EQ(result.made, 0u);
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(filler.calls.size(), 0u);
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(ListEngine, EditableCertificatesKeepTheirFieldsButTheMergedFileIsFlattened) {
    job.editable = true;
    job.printFileName = "tous.pdf";
    Make(Rows(2));
    EXPECT_EQ(Certificate("Nom0 Prenom.pdf"), "Nom0 Prenom|editable");
    EXPECT_EQ(filler.calls.front().size(), 6u) << "no flatten word";
    EXPECT_EQ(ReadFile("tous.pdf"), "Nom0 Prenom|editable\nNom1 Prenom|editable\n|merged flat");
}

// 2,000 rows under a long folder name: no command line may pass what Windows allows.
TEST_F(ListEngine, AMergeOfThousandsIsDoneInGroupsThatFitACommandLine) {
    job.outputFolder = std::string(100, 'd') + "/" + std::string(100, 'e');
    platform::MakeFolders(job.outputFolder);
    job.printFileName = "tous.pdf";
    job.jobs = 8;
    std::vector<ListRow> rows;
    for (std::size_t i = 0; i < 2000; ++i) rows.push_back({i + 1, "Famille" + std::to_string(i), std::string(40, 'p')});
    const ListResult result = Make(rows);
    ASSERT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);

    std::size_t merges = 0;
    for (const std::vector<std::string>& words : filler.calls) {
        if (words.size() < 4 || words[words.size() - 3] != "cat") continue;
        ++merges;
        std::size_t length = 0;
        for (const std::string& word : words) length += 2 * word.size() + 3;
        EXPECT_LE(length, kLongestMergeCommand);
        EXPECT_LE(words.size() - 4, kMostFilesPerMerge);
    }
    EXPECT_GT(merges, 2u) << "groups, then the merge of the groups";
    std::string expected;
    for (const ListRow& row : rows) expected += row.familyName() + " " + row.firstName() + "|flattened\n";
    std::string merged = ReadFile("tous.pdf");
    std::erase(merged, '\n');
    std::erase(expected, '\n');
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(FilesIn(job.outputFolder).size(), 2000u) << "no group left behind";
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Diplômes", std::string(100, 'd'), "tous.pdf"}));
}

TEST_F(ListEngine, AnInterruptionStartsNoMoreFillsEndsTheRunningOnesAndKeepsTheCompleteCertificates) {
    job.jobs = 3;
    job.printFileName = "tous.pdf";
    filler.interruptAt = "Nom6 Prenom";
    filler.interrupt = &cancel;
    const ListResult result = Make(Rows(40));

    EXPECT_TRUE(result.interrupted);
    EXPECT_FALSE(result.printFilesMade);
    EXPECT_LE(filler.calls.size(), 6u + 3u) << "fills went on starting: the interrupted one, and two at its side";
    EXPECT_EQ(result.rows[6].state, State::Cancelled);
    std::vector<std::string> made;
    for (const RowOutcome& row : result.rows) {
        if (row.state == State::Made) made.push_back(row.fileName);
        EXPECT_NE(row.state, State::Failed) << "an interrupted fill is not a failure";
    }
    std::sort(made.begin(), made.end());
    EXPECT_GE(made.size(), 6u);
    EXPECT_EQ(FilesIn(folder), made) << "a form-data file, a temporary or half a certificate was left";
    EXPECT_FALSE(std::filesystem::exists("tous.pdf"));
}

// An interruption while the rows are being named, as during a list of
// thousands of one name, is taken at once: no row is named further, no fill
// starts.
TEST_P(BothPaths, AnInterruptionBeforeTheFillsStopsTheNaming) {
    cancel = true;
    // The rows share one name, so naming them to the end would mean finding a free number for each
    // of 20,000.
    const ListResult result = Make(std::vector<ListRow>(20000, ListRow{2, "#N/A", ""}));
    EXPECT_TRUE(result.interrupted);
    EXPECT_EQ(result.made, 0u);
    EXPECT_TRUE(filler.calls.empty());
    // An empty fileName in the first row too shows that the flag is looked at before any naming,
    // and not just between two rows.
    EXPECT_TRUE(std::all_of(result.rows.begin(), result.rows.end(), [](const RowOutcome& row) {
        return row.state == State::NotStarted && row.fileName.empty();
    }));
}

// Names that only letter case tells apart make as many certificates, each
// with its own name, on Windows too, whose file systems take them for one.
TEST_P(BothPaths, NamesThatDifferOnlyByCaseMakeOneCertificateEach) {
    const std::vector<ListRow> rows = {{2, "NGUYỄN", "Văn"}, {3, "Nguyễn", "Văn"}, {4, "ҐОНТА", ""},  {5, "ґонта", ""},
                                       {6, "Ǆ", ""},         {7, "ǆ", ""},         {8, "ǅ", ""},      {9, "ΆΝΝΑ", ""},
                                       {10, "άννα", ""},     {11, "KILIÇ", ""},    {12, "kılıç", ""}, {13, "ԱՐԱՄ", ""},
                                       {14, "արամ", ""}};
    const ListResult result = Make(rows);
    // By batches the form is the built-in one, whose fonts print no Armenian:
    // a row it cannot print is refused, and named all the same.
    if (GetParam() == Path::FillPerRow) {
        EXPECT_EQ(result.made, rows.size());
    }
    EXPECT_GE(result.made, 6u);
    EXPECT_EQ(FilesIn(folder).size(), result.made) << "a certificate replaced another";
    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowOutcome& outcome = result.rows[i];
        EXPECT_TRUE(names.insert(outcome.fileName).second) << outcome.fileName;
        if (outcome.state != State::Made) {
            EXPECT_TRUE(outcome.problem.starts_with("le formulaire ne sait pas imprimer")) << outcome.problem;
            continue;
        }
        const std::string value = test::FieldValue(
            BuildFormDataFile("diplome.pdf", RowFields(CertificateFieldTable(), rows[i], "x")), "TextBox");
        EXPECT_EQ(Certificate(outcome.fileName), value + "|flattened") << outcome.fileName;
    }
    EXPECT_EQ(result.rows[1].fileName, "Nguyễn Văn (2).pdf");
    EXPECT_EQ(result.rows[6].fileName, "ǅ (3).pdf");
}

// A row with a letter that no font of its field draws is not made: it is
// told failed, by its line, before any fill, and the other rows are made.
TEST_P(BothPaths, ARowTheFormCannotPrintIsRefusedAndTheOthersMade) {
    if (GetParam() == Path::FillPerRow) std::filesystem::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    std::vector<ListRow> rows = Rows(10);
    rows.insert(rows.begin() + 1, ListRow{12, "李", "小龍"});
    const ListResult result = Make(rows);
    ASSERT_TRUE(result.start.ok()) << result.start.reason();
    EXPECT_EQ(result.made, 10u);
    EXPECT_EQ(result.rows[1].state, State::Failed);
    EXPECT_EQ(result.rows[1].problem, "le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »");
    EXPECT_EQ(filler.formData.count("李 小龍"), 0u) << "its form data was written";
    EXPECT_EQ(FilesIn(folder).size(), 10u);
    const auto told = std::find(progress.events.begin(), progress.events.end(), "end 12");
    const auto firstStart = std::find_if(progress.events.begin(), progress.events.end(),
                                         [](const std::string& event) { return event.starts_with("start "); });
    EXPECT_LT(told, firstStart) << "told after the fills began";
}

// A form whose date field cannot print the date text is refused before
// anything is made: for a letter it has no glyph for, or a text too long
// for its box of automatic size.
TEST_P(BothPaths, ADateTheFormCannotPrintRefusesTheRun) {
    struct Case {
        std::string dateFont;
        int dateSize;
        std::string dateText;
        std::string refusal;
    };
    const std::string longDate(40, 'A');
    for (const Case& c : {Case{"OnlyB", 12, "le 4 mars",
                               "la date « le 4 mars » ne peut pas être imprimée : le formulaire ne sait pas imprimer "
                               "« l », « e », l’espace, « 4 », « m », « a », « r », « s » dans le champ « TextBox1 »."},
                          Case{"Ascii", 0, longDate,
                               "la date « " + longDate +
                                   " » ne peut pas être imprimée : le texte est trop long pour la case du champ « "
                                   "TextBox1 » : il y serait écrit en 4 points, moins que les 6 points qui se lisent "
                                   "encore ; elle en tient 26 caractères, « " +
                                   std::string(26, 'A') + " »."}}) {
        std::filesystem::remove("diplome.pdf");
        test::WriteFile("diplome.pdf", test::CertificateForm("Ascii", c.dateFont, c.dateSize));
        job.dateText = c.dateText;
        const ListResult result = Make(Rows(3));
        ASSERT_FALSE(result.start.ok()) << c.dateText;
        EXPECT_EQ(result.start.reason(), c.refusal);
        EXPECT_TRUE(filler.calls.empty());
        EXPECT_FALSE(std::filesystem::exists(folder + "/.tamsel-diplomes")) << "the record was written";
    }
}

}  // namespace
}  // namespace tamsel
