// The list session under a fake window, as both list windows drive it: the
// rules every window follows, from the rows and their ticks to the run, the
// preview, the questions before stopping and the choices kept.

#include "list/list_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "base/french_text.h"
#include "generation/form_filler.h"
#include "list/certificate_fields.h"
#include "list/date_text.h"
#include "folders/paths.h"
#include "list/certificate_register.h"
#include "list/sha256.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/threads.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/workbook_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeFormFiller;
using test::FilesIn;
using test::WriteFile;

// The choices kept between runs, in memory.
class MemoryStore : public SettingsStore {
public:
    // An absent key gives nullopt, which stays distinct from a stored empty text: an emptied print
    // name is kept as "".
    std::optional<std::string> ReadText(const char* key) const override {
        const auto found = texts.find(key);
        // The explicit optional is needed because the two branches of the conditional, nullopt and
        // a string, have no common type.
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<bool> ReadFlag(const char* key) const override {
        const auto found = flags.find(key);
        return found == flags.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    void WriteText(const char* key, const std::string& value) override { texts[key] = value; }
    void WriteFlag(const char* key, bool value) override { flags[key] = value; }

    std::map<std::string, std::string> texts;
    std::map<std::string, bool> flags;
};

// A window that notes what the session shows and answers its questions and
// choosers with what the test puts in `answers` and `chosen`.
class FakeView : public ListWindowView {
public:
    ListSettings Choices() const override { return choices; }
    void ShowChoices(const ListSettings& shown) override { choices = shown; }
    void ShowChosen(ChosenField field, const std::string& text) override {
        (field == ChosenField::FormName ? choices.formName : choices.outputFolder) = text;
    }
    void ShowDefaults(const std::string& formName, const std::string& outputFolder) override {
        defaults = {formName, outputFolder};
    }
    void ColumnsReset() override { rowChanges.push_back("columns"); }
    void EndRowsReset() override { rowChanges.push_back("reset"); }
    void BeginRowsAppend(std::size_t first, std::size_t count) override {
        rowChanges.push_back("append " + std::to_string(first) + "+" + std::to_string(count));
    }
    void EndRowsAppend() override {}
    void RowsChanged(std::size_t first, std::size_t last) override {
        rowChanges.push_back(std::to_string(first) + "-" + std::to_string(last));
    }
    void ShowControls(const ControlsState& state) override { controls = state; }
    void ShowProgress(std::size_t done, std::size_t total, const std::string& text) override {
        progress = std::to_string(done) + "/" + std::to_string(total) + " " + text;
    }
    void ShowSummary(const std::string& text, bool failed) override {
        summary = text;
        summaryFailed = failed;
    }
    void ShowNamesPreview(const std::string& fileNames, const std::string& printFiles) override {
        namesPreview = {fileNames, printFiles};
    }
    void ShowFieldUse(const std::string& text) override { fieldUse = text; }
    void ShowRecentLists(const std::vector<std::string>& lists) override { recentLists = lists; }
    void ShowReport(const std::string& text) override { reports.push_back(text); }
    bool Asks(const std::string& question) override {
        questions.push_back(question);
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    std::optional<std::string> ChooseFile(FileKind kind, const std::string& folder) override {
        const char* what = kind == FileKind::List          ? "list in "
                           : kind == FileKind::Form        ? "form in "
                           : kind == FileKind::Certificate ? "certificate in "
                                                           : "design in ";
        choosers.push_back(what + folder);
        return chosen;
    }
    std::optional<std::string> ChooseFolder(const std::string& folder) override {
        choosers.push_back("folder in " + folder);
        return chosen;
    }
    std::optional<std::size_t> ChooseSheet(const std::vector<std::string>& sheets) override {
        sheetsOffered = sheets;
        return sheetChosen;
    }
    bool ShowPreview(const std::string& file, const std::string& title) override {
        previews.push_back(title + " | " + file);
        return drawsPreviews;
    }
    void OpenDesignWindow(const std::string& design, const std::string& formFiller) override {
        designWindows.push_back(design + " | " + formFiller);
    }
    void Wake() override {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++wakes;
        woken_ = true;
        wakened_.notify_one();
    }

    // Hands the session its news on this thread until `done` says so.
    void TakeNewsUntil(ListSession& session, const std::function<bool()>& done) {
        // A limit for a run that never ends, so that the test fails instead of hanging. The steady
        // clock is not moved by changes to the system's time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The wait is cut at 5 ms because some conditions, such as slowFillStarted, can
                // become true without a wake.
                wakened_.wait_for(lock, std::chrono::milliseconds(5), [this] { return woken_; });
                woken_ = false;
            }
            // Called once the lock is released: should the session call Wake from in here, a mutex
            // still held by this thread would deadlock.
            session.TakeNews();
        }
        // A fatal failure returns from this function alone; the test that called it goes on with
        // its next line.
        ASSERT_TRUE(done()) << "the session's news never came";
    }

    ListSettings choices;
    std::pair<std::string, std::string> defaults;
    std::vector<std::string> rowChanges;
    ControlsState controls;
    std::string progress;
    std::string summary;
    bool summaryFailed = false;
    std::pair<std::string, std::string> namesPreview;  // the file names, the print files
    std::string fieldUse;
    std::vector<std::string> recentLists;
    std::vector<std::string> reports;
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::optional<std::string> chosen;
    std::vector<std::string> sheetsOffered;
    std::optional<std::size_t> sheetChosen = 0;
    std::vector<std::string> choosers;
    bool drawsPreviews = true;
    std::vector<std::string> previews;
    std::vector<std::string> designWindows;
    // Atomic because a test reads it without taking the mutex.
    std::atomic<int> wakes{0};

private:
    std::mutex mutex_;
    std::condition_variable wakened_;
    bool woken_ = false;
};

class ListSessionTest : public testing::Test {
protected:
    // Runs after the fixture's members are built, so the session exists before this file does. The
    // name is that of the default form, so tests that choose no form use this one.
    void SetUp() override { WriteFile("diplome.pdf", "%PDF-1.4\n"); }

    ListSessionServices Services() {
        ListSessionServices services;
        services.runTool = tool.Runner();
        // Each program is found under its own name, which is why the design window is later given
        // the bare "pdftk.exe".
        services.findProgram = [](const std::string& name) { return std::optional<std::string>(name); };
        services.openDocument = [this](const std::string& document) { opened.push_back(document); };
        // One job makes the rows one after the other, so a slow fill holds up those behind it, and
        // a test can tell which rows a stopped run never reached.
        services.jobs = 1;
        return services;
    }

    // Looks the column up by its kind, since the file name and the status move right when the list
    // brings columns of its own.
    std::string Cell(std::size_t row, RowColumn kind) const { return session.CellText(row, session.ColumnOf(kind)); }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const ShownColumn& column : session.columns()) titles.push_back(column.title);
        return titles;
    }

    std::vector<std::string> Statuses() const {
        std::vector<std::string> statuses;
        for (std::size_t i = 0; i < session.rows().size(); ++i) {
            statuses.push_back(Cell(i, RowColumn::Status));
        }
        return statuses;
    }

    void RunToTheEnd() {
        session.Generate();
        ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    }

    // The fill of `name` waits for the run to be stopped.
    void MakeSlow(const char* name) {
        // Must be called before the run starts. The fake gets the address of slowFillStarted, on
        // which tests wait so as to act while the fill is under way.
        tool.interruptAt = name;
        tool.interrupt = &slowFillStarted;
    }

    // Declared first, so it is in place before the session is built and goes after everything
    // else.
    test::ScratchDirectory scratch;
    FakeFormFiller tool;
    std::atomic<bool> slowFillStarted{false};
    std::vector<std::string> opened;
    MemoryStore store;
    FakeView view;
    // Declared last because it uses the members above it: built after the view, the store and the
    // tool, it is destroyed before them.
    ListSession session{view, store, Services()};
};

// The example list shipped is offered while there are no rows: opened, or
// once names are pasted, it is no longer.
TEST_F(ListSessionTest, OffersTheExampleListOnlyWhileThereAreNoRows) {
    WriteFile("exemple.csv", "Nom;Prénom;Classe\nDupont;Élodie;3e A\nBenali;Inès;3e B\n");
    ListSessionServices services = Services();
    services.exampleList = "exemple.csv";
    for (const bool paste : {false, true}) {
        FakeView shown;
        ListSession withExample{shown, store, services};
        withExample.Begin();
        EXPECT_TRUE(shown.controls.example);
        if (paste) {
            withExample.Paste("Martin\tPaul\n");
            EXPECT_EQ(withExample.rows().size(), 1u);
        } else {
            withExample.OpenExample();
            EXPECT_EQ(withExample.rows().size(), 2u);
        }
        EXPECT_FALSE(shown.controls.example);
    }
    session.Begin();
    EXPECT_FALSE(view.controls.example) << "offered without an example shipped";
}

TEST_F(ListSessionTest, PastedRowsHaveNoLineOfAFileAndTheirNamesMeet) {
    session.Begin();
    // The result is the index of the first row added: 0 here, then 2 for the paste that follows
    // two rows.
    EXPECT_EQ(session.Paste("Nom\tPrénom\r\nDupont\tJean\r\nDupont\tJean\r\n"), std::size_t{0});
    EXPECT_EQ(Cell(0, RowColumn::Line), "");
    // Two ticked rows of the same name would write the same file, so the later one is numbered.
    EXPECT_EQ(Cell(1, RowColumn::FileName), "Dupont Jean (2).pdf");
    view.rowChanges.clear();
    EXPECT_EQ(session.Paste("Martin\tLéa\n"), std::size_t{2});
    EXPECT_EQ(view.rowChanges.front(), "append 2+1");
    // Unticked, the first gives its name to the second, which is shown again.
    view.rowChanges.clear();
    session.ToggleTicks({0});
    EXPECT_EQ(Cell(0, RowColumn::FileName), "");
    EXPECT_EQ(Cell(1, RowColumn::FileName), "Dupont Jean.pdf");
    // The session reports the neighbour too, not just the row toggled: without it a window would
    // go on showing "Dupont Jean (2).pdf".
    EXPECT_EQ(view.rowChanges, std::vector<std::string>{"0-1"});

    // A refused paste gives an empty result, which is not the index 0 that the first paste gave.
    EXPECT_FALSE(session.Paste("Nom\tClasse\nMartin\tCM2\n"));
    ASSERT_EQ(view.reports.size(), 1u);
    // rfind with position 0 looks for the text at the start alone, so this checks how the report
    // begins and leaves its end free.
    EXPECT_EQ(view.reports[0].rfind("Les cellules collées n’ont pas été reprises : l’en-tête", 0), 0u);
    EXPECT_EQ(session.rows().size(), 3u);
}

// A workbook of several sheets asks which one is the list; the window says
// which sheet it shows.
TEST_F(ListSessionTest, AWorkbookOpensTheSheetChosenAndTheWindowNamesIt) {
    WriteFile(
        "classes.ods",
        test::MakeOds({{"6e A", test::OdsRow({"Nom", "Prénom", "Classe"}) + test::OdsRow({"Dupont", "Jean", "6e A"})},
                       {"2", test::OdsRow({"Martin", "Paul"})}}));
    session.Begin();
    view.sheetChosen = std::nullopt;
    EXPECT_FALSE(session.OpenList("classes.ods")) << "no sheet chosen, nothing opened";
    EXPECT_EQ(view.sheetsOffered, (std::vector<std::string>{"6e A", "2"}));
    EXPECT_TRUE(session.rows().empty());

    view.sheetChosen = 0;
    ASSERT_TRUE(session.OpenList("classes.ods"));
    EXPECT_EQ(session.rows().size(), 1u);
    EXPECT_EQ(Cell(0, RowColumn::FileName), "Dupont Jean.pdf");
    EXPECT_EQ(session.CellText(0, session.ColumnOf(RowColumn::ListColumn)), "6e A");
    EXPECT_EQ(view.summary, "La liste est la feuille « 6e A » du classeur.");

    view.sheetChosen = 1;
    ASSERT_TRUE(session.OpenList("classes.ods"));
    EXPECT_EQ(Cell(0, RowColumn::FileName), "Martin Paul.pdf");
    EXPECT_EQ(view.summary, "La liste est la feuille « 2 » du classeur.");

    WriteFile("une.ods", test::MakeOds({{"3B", test::OdsRow({"Petit", "Léa"})}}));
    view.sheetsOffered.clear();
    ASSERT_TRUE(session.OpenList("une.ods"));
    EXPECT_TRUE(view.sheetsOffered.empty()) << "one sheet: nothing to choose";
}

// The list's own columns are shown between the names and the file name,
// edited like the names, and what they hold fills the form's fields.
TEST_F(ListSessionTest, TheListsOwnColumnsAreShownEditedAndFillTheForm) {
    tool.formFields += "---\nFieldType: Text\nFieldName: Classe\n---\nFieldType: Text\nFieldName: Mention\n";
    WriteFile("liste.csv", "Nom;Prénom;Classe\nDupont;Jean;6e A\nMartin;Paul;6e B\n");
    session.Begin();
    ASSERT_TRUE(session.OpenList("liste.csv"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Classe", "Fichier", "État"}));
    EXPECT_EQ(view.rowChanges.front(), "columns");
    const std::size_t classe = session.ColumnOf(RowColumn::ListColumn);
    EXPECT_EQ(session.CellText(1, classe), "6e B");
    EXPECT_EQ(Cell(1, RowColumn::FileName), "Martin Paul.pdf");

    session.EditCell(1, classe, "5e C");
    EXPECT_EQ(session.CellText(1, classe), "5e C");
    session.EditCell(1, session.ColumnOf(RowColumn::FileName), "autre.pdf");
    EXPECT_EQ(Cell(1, RowColumn::FileName), "Martin Paul.pdf") << "the file name is the program's, not typed";

    // Rows pasted with a column of their own bring it along; those without it
    // are appended to the columns shown.
    view.rowChanges.clear();
    session.Paste("Nom\tPrénom\tMention\nPetit\tLuc\tBien\n");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Classe", "Mention", "Fichier", "État"}));
    EXPECT_EQ(view.rowChanges.front(), "columns");
    EXPECT_EQ(session.CellText(2, session.ColumnOf(RowColumn::ListColumn) + 1), "Bien");
    EXPECT_EQ(session.CellText(2, classe), "");
    view.rowChanges.clear();
    session.Paste("Nom\tPrénom\tClasse\nRoux\tAnne\t4e D\n");
    EXPECT_EQ(view.rowChanges.front(), "append 3+1");
    EXPECT_EQ(session.columns().size(), 7u);

    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Fait", "Fait", "Fait", "Fait"}));
    EXPECT_EQ(test::FieldValue(tool.formData.at("Dupont Jean"), "Classe"), "6e A");
    EXPECT_EQ(test::FieldValue(tool.formData.at("Martin Paul"), "Classe"), "5e C");
    EXPECT_EQ(test::FieldValue(tool.formData.at("Petit Luc"), "Mention"), "Bien");
    EXPECT_EQ(test::FieldValue(tool.formData.at("Roux Anne"), "Classe"), "4e D");

    // Another list shows its own columns only.
    WriteFile("autre.csv", "Nom;Prénom\nDurand;Paul\n");
    ASSERT_TRUE(session.OpenList("autre.csv"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Fichier", "État"}));
}

// The form the run would use is read as soon as it is known: the window
// says which column fills which field before any run, and what the form
// lacks without a box, since nobody chose it.
TEST_F(ListSessionTest, TheWindowSaysWhichColumnFillsWhichFieldBeforeARun) {
    tool.formFields += "---\nFieldType: Text\nFieldName: Classe\n---\nFieldType: Text\nFieldName: Mention\n";
    WriteFile("liste.csv", "Nom;Prénom;classe;INE\nDupont;Jean;3B;111\n");
    session.Begin();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.fieldUse.empty(); }));
    EXPECT_EQ(view.fieldUse,
              "Champs remplis : le nom et le prénom, la date. Des champs du modèle ne sont "
              "remplis par aucune colonne, ils restent vides : « Classe » et « Mention ».");
    ASSERT_TRUE(session.OpenList("liste.csv"));
    EXPECT_EQ(view.fieldUse,
              "Champs remplis : le nom et le prénom, la date, « classe ». Une colonne ne nomme aucun champ du "
              "modèle, elle n’est pas imprimée : « INE ». Un champ du modèle n’est rempli par aucune colonne, il "
              "reste vide : « Mention ».");
    session.Paste("Nom\tPrénom\tMention\nPetit\tLuc\tBien\n");
    EXPECT_NE(view.fieldUse.find(", « Mention »."), std::string::npos) << view.fieldUse;

    // Another form typed is read in turn; one that will not do is said in
    // the line, and in a box only when it was chosen.
    tool.formFields = "";
    WriteFile("plat.pdf", "%PDF-1.4 flattened");
    view.choices.formName = "plat.pdf";
    session.ChoicesEdited();
    EXPECT_EQ(view.fieldUse, "") << "nothing is said of a form not read yet";
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.fieldUse.empty(); }));
    EXPECT_EQ(view.fieldUse.rfind("Le modèle « plat.pdf » n’a ni le champ « TextBox »", 0), 0u) << view.fieldUse;
    EXPECT_TRUE(view.reports.empty());
    const std::size_t reads = tool.queries.size();
    session.ChoicesEdited();
    EXPECT_EQ(tool.queries.size(), reads) << "the same form is not read again";
}

// The two patterns of names, as the window shows them before the run and
// as the run makes them: a folder and a print file per class.
TEST_F(ListSessionTest, ThePatternsNameTheFilesAndThePrintFilesShownBeforeTheRun) {
    WriteFile("liste.csv", "Nom;Prénom;Classe\nDupont;Jean;3B\nMartin;Léa;4A\nPetit;Luc;3B\nRoux;Anne;4A\n");
    session.Begin();
    ASSERT_TRUE(session.OpenList("liste.csv"));
    EXPECT_EQ(view.namesPreview, (std::pair<std::string, std::string>{"Dupont Jean.pdf, Martin Léa.pdf, Petit Luc.pdf…",
                                                                      "Diplômes à imprimer.pdf"}));

    view.choices.fileNames = "{Classe}/{Nom} {Prénom}";
    view.choices.printName = "{Classe}.pdf";
    session.ChoicesEdited();
    EXPECT_EQ(view.namesPreview,
              (std::pair<std::string, std::string>{"3B/Dupont Jean.pdf, 4A/Martin Léa.pdf, 3B/Petit Luc.pdf…",
                                                   "3B.pdf, 4A.pdf (2 fichiers)"}));
    EXPECT_EQ(Cell(3, RowColumn::FileName), "4A/Roux Anne.pdf");
    session.ToggleTicks({0, 2});
    EXPECT_EQ(view.namesPreview, (std::pair<std::string, std::string>{"4A/Martin Léa.pdf, 4A/Roux Anne.pdf", "4A.pdf"}))
        << "the rows made only";
    session.ToggleTicks({0, 2});

    // A pattern the list cannot fill says why, and names no file.
    view.choices.fileNames = "{Clase}/{Nom}";
    view.choices.merged = false;
    session.ChoicesEdited();
    EXPECT_EQ(view.namesPreview.first,
              "« {Clase} » ne nomme aucune colonne de la liste (on peut y mettre « {Nom} », « {Prénom} », "
              "« {Classe} »).");
    EXPECT_EQ(view.namesPreview.second, "") << "no print file is made";
    EXPECT_EQ(Cell(0, RowColumn::FileName), "");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_EQ(view.reports[0].rfind("Les noms des fichiers « {Clase}/{Nom} » ne peuvent pas être faits", 0), 0u)
        << view.reports[0];
    EXPECT_FALSE(std::filesystem::exists(test::Utf8Path("Diplômes")));

    // Several print files: their folder is the one opened.
    view.choices.fileNames = "{Classe}/{Nom} {Prénom}";
    view.choices.merged = true;
    session.ChoicesEdited();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Fait", "Fait", "Fait", "Fait"}));
    EXPECT_EQ(FilesIn("Diplômes/3B"), (std::vector<std::string>{"Dupont Jean.pdf", "Petit Luc.pdf"}));
    EXPECT_TRUE(std::filesystem::exists(test::Utf8Path("Diplômes/4A.pdf")));
    ASSERT_TRUE(view.controls.openPrintFile);
    session.OpenPrintFile();
    EXPECT_EQ(opened, std::vector<std::string>{JoinPath(platform::WorkingFolder(), "Diplômes")});
    view.choices.printName.clear();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    session.OpenPrintFile();
    EXPECT_EQ(opened.back(), JoinPath(JoinPath(platform::WorkingFolder(), "Diplômes"), "Diplômes à imprimer.pdf"));
}

// Each edit of the rows is undone in turn, back to the list as opened, and
// done again; a new edit forgets what was undone, another list all of it.
TEST_F(ListSessionTest, EditsOfTheRowsAreUndoneAndDoneAgainInTurn) {
    const auto names = [this] {
        std::string text;
        for (std::size_t i = 0; i < session.rows().size(); ++i) {
            text += (i == 0 ? "" : ", ") + Cell(i, RowColumn::FamilyName) + " " + Cell(i, RowColumn::FirstName);
        }
        return text;
    };
    WriteFile("liste.csv", "Nom;Prénom\nDupont;Jean\nMartin;Léa\nPetit;Paul\n");
    session.Begin();
    ASSERT_TRUE(session.OpenList("liste.csv"));
    EXPECT_FALSE(view.controls.undo || view.controls.redo);
    EXPECT_FALSE(session.Undo());

    session.RemoveRows({0, 2});
    session.EditCell(0, session.ColumnOf(RowColumn::FirstName), "Léa");  // the same text: no edit
    session.EditCell(0, session.ColumnOf(RowColumn::FirstName), "Zoé");
    session.Paste("Nom\tPrénom\tClasse\nBlanc\tEva\t3B\n");
    session.AddRow();
    EXPECT_EQ(names(), "Martin Zoé, Blanc Eva,  ");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Classe", "Fichier", "État"}));
    EXPECT_TRUE(view.controls.undo);

    const std::vector<std::string> undone = {"Martin Zoé, Blanc Eva", "Martin Zoé", "Martin Léa",
                                             "Dupont Jean, Martin Léa, Petit Paul"};
    // Each shows the row it put back, or the first after those it took out.
    const std::vector<std::size_t> shown = {1, 0, 0, 0};
    for (std::size_t i = 0; i < undone.size(); ++i) {
        EXPECT_EQ(session.Undo(), shown[i]);
        EXPECT_EQ(names(), undone[i]);
    }
    EXPECT_FALSE(session.Undo());
    EXPECT_FALSE(view.controls.undo);
    EXPECT_TRUE(view.controls.redo);
    // The rows come back as they were, and the pasted column went with its row.
    EXPECT_EQ(Cell(2, RowColumn::Line), "4");
    EXPECT_EQ(Cell(2, RowColumn::FileName), "Petit Paul.pdf");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Fichier", "État"}));

    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(names(), "Martin Zoé, Blanc Eva");
    EXPECT_EQ(CellIn(session.rows()[1].cells, "Classe"), "3B");
    session.RemoveRows({1});
    EXPECT_FALSE(session.Redo()) << "a new edit forgets the edits undone";
    EXPECT_FALSE(view.controls.redo);
    ASSERT_TRUE(session.OpenList("liste.csv"));
    EXPECT_FALSE(session.Undo()) << "another list forgets the edits of the rows before";
}

// The lists opened last are offered again, the last first, and the last is
// reopened at the next start; one gone since leaves them without a word.
TEST_F(ListSessionTest, TheRecentListsAreKeptAndTheLastReopened) {
    const auto inWorkingFolder = [](const char* name) { return JoinPath(platform::WorkingFolder(), name); };
    for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv", "f.csv"}) {
        WriteFile(name, std::string("Nom;Prénom\nDupont;") + name + "\n");
    }
    session.Begin();
    EXPECT_TRUE(view.recentLists.empty());
    EXPECT_FALSE(session.ReopenLastList());
    for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv", "f.csv", "c.csv"}) {
        ASSERT_TRUE(session.OpenList(name));
    }
    EXPECT_FALSE(session.OpenList("absente.csv"));
    const std::vector<std::string> recent = {inWorkingFolder("c.csv"), inWorkingFolder("f.csv"),
                                             inWorkingFolder("e.csv"), inWorkingFolder("d.csv"),
                                             inWorkingFolder("b.csv")};
    EXPECT_EQ(view.recentLists, recent);
    ASSERT_TRUE(session.OpenRecentList(3));
    EXPECT_EQ(CellIn(session.rows()[0].cells, kFirstColumn), "d.csv");

    std::filesystem::remove("f.csv");
    FakeView next;
    ListSession again(next, store, Services());
    again.Begin();
    EXPECT_EQ(next.recentLists, (std::vector<std::string>{inWorkingFolder("d.csv"), inWorkingFolder("c.csv"),
                                                          inWorkingFolder("e.csv"), inWorkingFolder("b.csv")}));
    EXPECT_EQ(LoadRecentLists(store), next.recentLists) << "the list gone is forgotten";
    ASSERT_TRUE(again.ReopenLastList());
    EXPECT_EQ(CellIn(again.rows()[0].cells, kFirstColumn), "d.csv");
    EXPECT_TRUE(next.reports.empty());

    // Chosen from the menu once gone, it is said so and leaves the menu.
    std::filesystem::remove("e.csv");
    EXPECT_FALSE(again.OpenRecentList(2));
    EXPECT_EQ(next.reports.size(), 1u);
    EXPECT_EQ(next.recentLists,
              (std::vector<std::string>{inWorkingFolder("d.csv"), inWorkingFolder("c.csv"), inWorkingFolder("b.csv")}));
}

// Space on rows: unticks them when any is ticked, ticks them all otherwise.
TEST_F(ListSessionTest, TogglingTicksUnticksAnyTickedElseTicksAll) {
    session.Paste("A\nB\nC\n");
    session.ToggleTicks({1});
    // Row 0 is ticked and row 1 is not. One ticked row is enough for both to be unticked, where
    // flipping each would have ticked row 1.
    session.ToggleTicks({0, 1});
    EXPECT_FALSE(session.rows()[0].ticked);
    EXPECT_FALSE(session.rows()[1].ticked);
    // None of the two is ticked, so both are; row 2, never named in a call, stays ticked
    // throughout.
    session.ToggleTicks({0, 1});
    EXPECT_TRUE(session.rows()[0].ticked && session.rows()[1].ticked && session.rows()[2].ticked);
}

TEST_F(ListSessionTest, AListThatCannotBeReadLeavesTheRowsAsTheyWere) {
    std::filesystem::create_directory("classe");
    WriteFile("classe/liste.csv", "Nom;Prénom\nDupont;Jean\n");
    const std::string list = JoinPath(platform::WorkingFolder(), "classe/liste.csv");
    ASSERT_TRUE(session.OpenList(list));
    EXPECT_EQ(Cell(0, RowColumn::Line), "2");
    // The certificates go by default beside the list that was opened, not in the working folder.
    EXPECT_EQ(view.defaults.second, JoinPath(FolderOf(list), "Diplômes"));
    EXPECT_FALSE(session.OpenList("absente.csv"));
    EXPECT_EQ(view.reports, std::vector<std::string>{"Impossible de lire la liste « absente.csv » : le fichier "
                                                     "n’existe pas."});
    // The failed opening keeps the earlier row, and the chooser below still starts in the folder
    // of the last list that was read.
    EXPECT_EQ(session.rows().size(), 1u);
    // The next list is looked for beside this one.
    view.chosen.reset();
    EXPECT_FALSE(session.ChooseList());
    EXPECT_EQ(view.choosers, std::vector<std::string>{"list in " + FolderOf(list)});
}

// A run makes the ticked rows; a second run starts them all afresh: a row
// it never reached says it was not made, whatever an earlier run said.
TEST_F(ListSessionTest, EachRunStartsItsRowsAfreshAndTheEndTellsTheRowsNotReached) {
    tool.saysInstead["Martin Paul"] = "Error: no such field\nat line 3";
    session.Begin();
    session.Paste("Dupont\tMarie\nMartin\tPaul\nPetit\tLéa\n");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Fait", "Échec : Error: no such field …", "Fait"}));
    EXPECT_EQ(session.ProblemReport(1), "Ligne 2, Martin Paul :\nError: no such field\nat line 3");
    EXPECT_TRUE(view.controls.openFolder);
    EXPECT_TRUE(view.controls.openPrintFile);
    EXPECT_EQ(view.progress.substr(0, 4), "3/3 ");
    EXPECT_TRUE(view.summaryFailed) << "a row failed: the window makes it stand out";

    MakeSlow("Dupont Marie");
    session.Generate();
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(view.summary.empty());
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return slowFillStarted.load(); }));
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return Statuses()[0] == "En cours…"; }));
    EXPECT_FALSE(view.controls.editing);
    EXPECT_FALSE(view.controls.openFolder);
    EXPECT_TRUE(view.controls.cancel);
    // Nothing changes the rows while they are made.
    session.EditCell(0, session.ColumnOf(RowColumn::FamilyName), "Durand");
    session.ToggleTicks({2});
    EXPECT_FALSE(session.AddRow());
    EXPECT_EQ(CellIn(session.rows()[0].cells, kFamilyColumn), "Dupont");
    EXPECT_TRUE(session.rows()[2].ticked);

    session.Cancel();
    EXPECT_FALSE(view.controls.cancel) << "a run being stopped cannot be stopped again";
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Annulé", "Annulé", "Annulé"}));
    EXPECT_TRUE(session.ProblemReport(1).empty());
    EXPECT_NE(view.summary.find("Interrompu : 3 lignes n’ont pas été faites."), std::string::npos) << view.summary;
    EXPECT_FALSE(view.summaryFailed) << "stopped by the user, nothing failed";
    EXPECT_TRUE(view.controls.editing);
    EXPECT_FALSE(view.controls.openFolder) << "nothing was made there";
    EXPECT_TRUE(view.reports.empty());
}

// A numbered and coded run: a pattern that cannot number is refused before
// anything is made; then each row made shows its number and its code, as
// the register holds them, in columns that go once a run gives none.
TEST_F(ListSessionTest, ANumberedRunShowsEachMadeRowsNumberAndCode) {
    tool.formFields += "---\nFieldType: Text\nFieldName: Numéro\n---\nFieldType: Text\nFieldName: Code\n";
    tool.saysInstead["Martin Paul"] = "Error: no such field";
    session.Begin();
    session.Paste("Dupont\tMarie\nMartin\tPaul\nPetit\tLéa\n");
    const std::vector<std::string> plainTitles = {"Ligne", "Nom", "Prénom", "Fichier", "État"};
    view.choices.outputFolder = "Sortie";
    view.choices.numberPattern = "2027";
    view.choices.codes = true;
    session.Generate();
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_TRUE(view.reports[0].starts_with("Le modèle des numéros « 2027 » ne contient pas {n}")) << view.reports[0];
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(platform::FileIsMissing("Sortie"));

    view.choices.numberPattern = " 2027-{n:4} ";
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ligne", "Nom", "Prénom", "Fichier", "Numéro", "Code", "État"}));
    EXPECT_NE(std::find(view.rowChanges.begin(), view.rowChanges.end(), "columns"), view.rowChanges.end());
    const Result<std::vector<RegisterLine>> kept = ReadRegister("Sortie");
    ASSERT_TRUE(kept.ok()) << kept.reason();
    ASSERT_EQ(kept->size(), 3u);
    for (const std::size_t row : {0u, 2u}) {
        EXPECT_EQ(Cell(row, RowColumn::Number), kept->at(row).number);
        EXPECT_EQ(Cell(row, RowColumn::Code), kept->at(row).code);
        EXPECT_FALSE(kept->at(row).code.empty());
    }
    EXPECT_EQ(Cell(2, RowColumn::Number), "2027-0003");
    EXPECT_EQ(Cell(1, RowColumn::Number), "") << "a row not made has no number of a certificate";
    EXPECT_EQ(Cell(1, RowColumn::Code), "");
    EXPECT_EQ(store.texts["NumberPattern"], " 2027-{n:4} ");
    EXPECT_TRUE(store.flags["Codes"]);

    view.choices.numberPattern.clear();
    view.choices.codes = false;
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Titles(), plainTitles) << "the rows made again have neither";
}

// A system that has no thread left to give: the form's check and the run
// say why, the rows are told not made, and the window goes on.
TEST_F(ListSessionTest, WithoutAThreadTheFormCheckAndTheRunSayWhyAndMakeNothing) {
    session.Begin();
    session.Paste("Dupont\tJean\nMartin\tPaul\n");
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.fieldUse.empty(); }));
    const std::size_t runs = tool.calls.size() + tool.queries.size();
    const test::ThreadsRefused refused;
    const std::string reason = platform::kNoThreadLeftReason;
    const std::string sentence = AsSentence(reason);

    session.UseForm("diplome.pdf");
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.reports.empty(); }));
    EXPECT_EQ(view.fieldUse, sentence);
    EXPECT_EQ(view.reports, std::vector<std::string>{sentence});

    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Annulé", "Annulé"}));
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_EQ(view.reports[1], "La liste n’a pas pu être faite jusqu’au bout : " + reason + ".");
    EXPECT_TRUE(view.controls.editing);
    EXPECT_EQ(tool.calls.size() + tool.queries.size(), runs) << "the form filler is not run";
}

// A row the form cannot print is marked failed as the run starts, before
// any fill, with the letters; the others are made.
TEST_F(ListSessionTest, ARowTheFormCannotPrintIsMarkedBeforeTheFills) {
    WriteFile("diplome.pdf", test::ReadFile(TAMSEL_TEMPLATE));
    session.Begin();
    session.Paste("Dupont\tMarie\n李\t小龍\nPetit\tLéa\n");
    MakeSlow("Dupont Marie");
    session.Generate();
    ASSERT_NO_FATAL_FAILURE(
        view.TakeNewsUntil(session, [this] { return slowFillStarted.load() && !Statuses()[1].empty(); }));
    EXPECT_EQ(Statuses()[1], "Échec : le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »");
    EXPECT_EQ(session.ProblemReport(1),
              "Ligne 2, 李 小龍 :\nle formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »");
    tool.interruptAt.clear();
    slowFillStarted = false;
    session.Cancel();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses()[0], "Fait");
    EXPECT_EQ(Statuses()[2], "Fait");
    EXPECT_EQ(tool.formData.count("李 小龍"), 0u);
}

// Before any run, as soon as the form is read: a row the form cannot print
// says so and why, and stops saying it once its names are typed again.
TEST_F(ListSessionTest, ARowTheFormCannotPrintIsMarkedOnceTheFormIsRead) {
    WriteFile("diplome.pdf", test::ReadFile(TAMSEL_TEMPLATE));
    session.Begin();
    session.Paste("Dupont\tMarie\n李\t小龍\nNguyễn\tThị Ánh\n");
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !Statuses()[1].empty(); }));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{
                              "", "Ne s’imprime pas : le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »", ""}));
    EXPECT_EQ(session.ProblemReport(1),
              "Ligne 2, 李 小龍 :\nle formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »");
    session.EditCell(1, session.ColumnOf(RowColumn::FamilyName), "Li");
    EXPECT_EQ(Statuses()[1], "Ne s’imprime pas : le formulaire ne sait pas imprimer « 小 », « 龍 »");
    session.EditCell(1, session.ColumnOf(RowColumn::FirstName), "Xiaolong");
    EXPECT_EQ(Statuses()[1], "");
    session.Paste("王\tLéa\n");
    EXPECT_EQ(Statuses()[3], "Ne s’imprime pas : le formulaire ne sait pas imprimer « 王 »");
}

TEST_F(ListSessionTest, EscapeAndClosingAskBeforeStoppingARun) {
    EXPECT_TRUE(session.Escape());
    EXPECT_TRUE(session.MayClose());
    EXPECT_TRUE(view.questions.empty()) << "an idle window closes without a word";

    MakeSlow("Lent Louis");
    session.Paste("Lent\tLouis\n");
    session.Generate();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return slowFillStarted.load(); }));
    view.answers = {false, false, true};
    EXPECT_FALSE(session.Escape());
    EXPECT_FALSE(session.MayClose());
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(session.MayClose());
    EXPECT_EQ(view.questions, (std::vector<std::string>{kCancelQuestion, kCloseQuestion, kCloseQuestion}));
    session.Close();
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(FilesIn("Diplômes").empty());
}

// The preview makes the first row that will be made, in a folder of its
// own, and leaves the rows and the last run's summary as they were.
TEST_F(ListSessionTest, PreviewShowsTheFirstCertificateOrSaysWhyNot) {
    session.Begin();
    session.Paste("Dupont\tMarie\nMartin\tPaul\n");
    session.ToggleTicks({0});
    view.summary = "the last run's";
    session.Preview();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    ASSERT_EQ(view.previews.size(), 1u);
    const std::string file = view.previews[0].substr(view.previews[0].find(" | ") + 3);
    EXPECT_EQ(view.previews[0], "Aperçu — Martin Paul | " + file);
    EXPECT_EQ(test::ReadFile(test::Utf8Path(file)), "Martin Paul|flattened");
    EXPECT_EQ(FileNameOf(file), "Martin Paul.pdf");
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(view.summary, "the last run's");
    EXPECT_EQ(view.progress, "0/0 ") << "the bar counts certificates, not previews";
    EXPECT_TRUE(platform::FileIsMissing("Diplômes"));

    // What the window cannot draw goes to the desktop's viewer; the last
    // preview's folder goes with what it held.
    view.drawsPreviews = false;
    session.ToggleTicks({0});
    session.Preview();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(FilesIn(FolderOf(opened[0])), std::vector<std::string>{"Dupont Marie.pdf"});
    EXPECT_TRUE(platform::FileIsMissing(file));

    session.ToggleTicks({0});
    tool.saysInstead["Martin Paul"] = "Error: no such field";
    session.Preview();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    EXPECT_EQ(view.reports, std::vector<std::string>{"L’aperçu n’a pas pu être fait : Error: no such field"});

    // Stopped by the user, it says nothing.
    MakeSlow("Martin Paul");
    session.Preview();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return slowFillStarted.load(); }));
    session.Cancel();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !session.running(); }));
    EXPECT_EQ(view.reports.size(), 1u);
    EXPECT_EQ(view.summary, "the last run's");
}

TEST_F(ListSessionTest, TheChoicesAreKeptUnderTheirKeysAndTheirNamesTrimmed) {
    store.texts["FormName"] = " modèles/diplôme.pdf ";
    store.flags["Merged"] = false;
    store.texts["PrintName"] = "{Classe}.pdf";
    session.Begin();
    EXPECT_EQ(view.choices.printName, "{Classe}.pdf");
    view.choices.printName.clear();
    EXPECT_EQ(view.choices.formName, " modèles/diplôme.pdf ");
    EXPECT_FALSE(view.choices.merged);
    EXPECT_FALSE(view.choices.editable);
    EXPECT_EQ(view.defaults.first, JoinPath(platform::WorkingFolder(), "diplome.pdf"));

    view.choices.outputFolder = "sortie\t";
    view.choices.dateText = " le 4 juillet ";
    view.choices.editable = true;
    view.choices.fileNames = "{Classe}/{Nom} {Prénom}";
    session.Close();
    EXPECT_EQ(store.texts, (std::map<std::string, std::string>{{"DateText", " le 4 juillet "},
                                                               {"FileNames", "{Classe}/{Nom} {Prénom}"},
                                                               {"FormName", "modèles/diplôme.pdf"},
                                                               {"NumberPattern", ""},
                                                               {"OutputFolder", "sortie"},
                                                               {"PrintName", ""}}));
    EXPECT_EQ(store.flags, (std::map<std::string, bool>{{"Codes", false}, {"Editable", true}, {"Merged", false}}));
}

TEST_F(ListSessionTest, AChosenFormIsCheckedAtOnceAndAChosenFolderShown) {
    tool.formFields = "";  // a flattened copy
    WriteFile("plat.pdf", "%PDF-1.4 flattened");
    session.Begin();
    view.chosen = "plat.pdf";
    session.ChooseForm();
    EXPECT_EQ(view.choices.formName, "plat.pdf");
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.reports.empty(); }));
    EXPECT_EQ(view.reports[0].rfind("Le modèle « plat.pdf » n’a ni le champ « TextBox »", 0), 0u) << view.reports[0];

    // A form typed while the chosen one was read: nothing is said of it.
    const int wakes = view.wakes;
    session.ChooseForm();
    view.choices.formName = "diplome.pdf";
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [&] { return view.wakes > wakes; }));
    session.TakeNews();
    EXPECT_EQ(view.reports.size(), 1u);

    // The chooser of folders starts where the certificates would go, or
    // where that folder would be made.
    view.chosen = "ailleurs";
    session.ChooseOutputFolder();
    EXPECT_EQ(view.choices.outputFolder, "ailleurs");
    platform::MakeFolders("ailleurs");
    session.ChooseOutputFolder();
    EXPECT_EQ(view.choosers.back(), "folder in ailleurs");
    EXPECT_EQ(view.choosers[view.choosers.size() - 2], "folder in " + platform::WorkingFolder());
}

// A form without its fields: a run asked for is refused with the sentence
// said when it was chosen, and nothing is made, not even the folder.
TEST_F(ListSessionTest, ARunWithAFormWithoutItsFieldsIsRefusedAndMakesNothing) {
    tool.formFields = "";  // a flattened copy
    WriteFile("plat.pdf", "%PDF-1.4 flattened");
    session.Begin();
    session.Paste("Dupont\tMarie\n");
    view.chosen = "plat.pdf";
    session.ChooseForm();
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.reports.empty(); }));
    tool.calls.clear();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_EQ(view.reports[1], view.reports[0]);
    EXPECT_TRUE(tool.calls.empty());
    EXPECT_EQ(Statuses(), std::vector<std::string>{""});
    EXPECT_EQ(view.summary, "");
    EXPECT_FALSE(std::filesystem::exists(test::Utf8Path(view.defaults.second)));
}

// A PDF of the user's keeps its name: the row's file takes the next one,
// before the run as after it, and in another folder its own again.
TEST_F(ListSessionTest, AUsersFileKeepsItsNameAndTheRowTakesTheNext) {
    platform::MakeFolders("Diplômes");
    WriteFile(test::Utf8Path("Diplômes/Dupont Marie.pdf"), "%PDF the user's");
    session.Begin();
    ASSERT_EQ(view.defaults.second, JoinPath(platform::WorkingFolder(), "Diplômes"));
    session.Paste("Dupont\tMarie\nMartin\tPaul\n");
    EXPECT_EQ(Cell(0, RowColumn::FileName), "Dupont Marie (2).pdf");
    EXPECT_EQ(Cell(1, RowColumn::FileName), "Martin Paul.pdf");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Fait", "Fait"}));
    EXPECT_EQ(Cell(0, RowColumn::FileName), "Dupont Marie (2).pdf");
    EXPECT_EQ(test::ReadFile(test::Utf8Path("Diplômes/Dupont Marie.pdf")), "%PDF the user's");
    EXPECT_EQ(test::ReadFile(test::Utf8Path("Diplômes/Dupont Marie (2).pdf")), "Dupont Marie|flattened");
    view.choices.outputFolder = "Autre";
    session.ChoicesEdited();
    EXPECT_EQ(Cell(0, RowColumn::FileName), "Dupont Marie.pdf");
}

// The output folder's register opens in the desktop's program, and a
// certificate chosen is checked against it as tamsel-liste --verifier does.
TEST_F(ListSessionTest, OpensTheRegisterAndChecksACertificateChosen) {
    session.Begin();
    view.choices.outputFolder = "Sortie";
    session.OpenRegister();
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_TRUE(view.reports[0].starts_with("Le dossier des diplômes « Sortie » n’a pas de registre : il en reçoit un"))
        << view.reports[0];
    EXPECT_TRUE(opened.empty());

    platform::MakeFolders("Sortie");
    const std::string made = "%PDF-1.4\nBT (2027-0001) Tj ET";
    WriteFile("Sortie/Dupont Jean.pdf", made);
    WriteFile("Sortie/registre.csv", RegisterText({{"2027-0001", "", "Dupont", "Jean", "", "", "Dupont Jean.pdf",
                                                    Sha256Hex(made), "2027-01-04T10:00:00", kMadeState}}));
    session.OpenRegister();
    EXPECT_EQ(opened, std::vector<std::string>{"Sortie/registre.csv"});

    view.chosen = "Sortie/Dupont Jean.pdf";
    session.VerifyCertificate();
    EXPECT_EQ(view.choosers.back(), "certificate in Sortie");
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_TRUE(
        view.reports[1].starts_with("« Sortie/Dupont Jean.pdf » : authentique — c’est le diplôme n° 2027-0001 "
                                    "de Dupont Jean"))
        << view.reports[1];
    view.chosen = "Sortie/absent.pdf";
    session.VerifyCertificate();
    ASSERT_EQ(view.reports.size(), 3u);
    EXPECT_TRUE(
        view.reports[2].starts_with("Le diplôme ne peut pas être vérifié : le fichier « Sortie/absent.pdf » ne "
                                    "peut pas être lu"))
        << view.reports[2];
    view.chosen = std::nullopt;
    session.VerifyCertificate();
    EXPECT_EQ(view.reports.size(), 3u) << "nothing chosen, nothing said";
}

TEST_F(ListSessionTest, ADesignChosenOpensItsWindowWhoseFormIsThenChosenAndChecked) {
    session.Begin();
    view.chosen = std::nullopt;
    session.CreateFromDesign();
    EXPECT_EQ(view.choosers, std::vector<std::string>{"design in " + platform::WorkingFolder()});
    EXPECT_TRUE(view.designWindows.empty());
    view.chosen = "école.png";
    session.CreateFromDesign();
    EXPECT_EQ(view.designWindows, std::vector<std::string>{"école.png | pdftk.exe"});

    // The window saved a form that will not do: the list says so at once.
    tool.formFields = "";
    WriteFile("plat.pdf", "%PDF-1.4 flattened");
    session.UseForm("plat.pdf");
    EXPECT_EQ(view.choices.formName, "plat.pdf");
    ASSERT_NO_FATAL_FAILURE(view.TakeNewsUntil(session, [this] { return !view.reports.empty(); }));
    EXPECT_EQ(view.reports[0].rfind("Le modèle « plat.pdf »", 0), 0u) << view.reports[0];

    // Without the form filler no form can be made: no design is asked for.
    ListSessionServices services = Services();
    services.findProgram = [](const std::string&) { return std::optional<std::string>(); };
    FakeView alone;
    ListSession without(alone, store, services);
    without.CreateFromDesign();
    EXPECT_TRUE(alone.choosers.empty());
    ASSERT_EQ(alone.reports.size(), 1u);
    EXPECT_EQ(alone.reports[0], ProgramNotFoundMessage(kFormFiller));
}

TEST_F(ListSessionTest, SigningOpensThePlacementWindowOnTheFormTheRunWouldUse) {
    session.Begin();
    session.SignForm();
    EXPECT_EQ(view.designWindows,
              std::vector<std::string>{JoinPath(platform::WorkingFolder(), "diplome.pdf") + " | pdftk.exe"});
    WriteFile(test::Utf8Path("école.pdf"), "%PDF-1.4 a school's form");
    view.choices.formName = " école.pdf ";
    session.SignForm();
    EXPECT_EQ(view.designWindows.back(), "école.pdf | pdftk.exe");

    // A form chosen that is not there: the list says so and opens nothing.
    view.choices.formName = "absent.pdf";
    session.SignForm();
    EXPECT_EQ(view.designWindows.size(), 2u);
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_EQ(view.reports[0].rfind("Le formulaire « absent.pdf » n’existe pas", 0), 0u) << view.reports[0];

    ListSessionServices services = Services();
    services.findProgram = [](const std::string&) { return std::optional<std::string>(); };
    FakeView alone;
    ListSession without(alone, store, services);
    without.SignForm();
    EXPECT_TRUE(alone.designWindows.empty());
    EXPECT_EQ(alone.reports, std::vector<std::string>{ProgramNotFoundMessage(kFormFiller)});
}

std::vector<std::pair<std::string, std::string>> Values(const std::vector<FormField>& fields) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const FormField& field : fields) values.emplace_back(field.name, field.value);
    return values;
}

// What a placement window opened from the list shows in its sample: the
// first row as a run fills it, the list's columns, the date text chosen.
TEST_F(ListSessionTest, TheListSampleIsTheFirstRowWithTheColumnsAndTheDateText) {
    session.Begin();
    EXPECT_FALSE(session.FirstRowSample());
    ASSERT_EQ(session.Paste("Nom\tPrénom\tClasse\r\nDupont\tJean\t3e B\r\nMartin\tLéa\t4e A\r\n"), std::size_t{0});
    const std::vector<std::string> textFields = {kNameField, kDateField, "classe", "Mention"};
    std::optional<ListSample> sample = session.FirstRowSample();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->person, "Jean Dupont");
    EXPECT_EQ(sample->columns, std::vector<std::string>{"Classe"});
    const ListRow first(2, "Dupont", "Jean", {{"Classe", "3e B"}});
    const FieldTable table = ListFieldTable(textFields, {"Classe"}).table;
    EXPECT_EQ(Values(sample->fields(textFields)),
              Values(RowFields(table, first, FormatDateStamp(platform::CurrentTime()))));
    view.choices.dateText = "le {jour} {mois} {année}";
    EXPECT_EQ(Values(session.FirstRowSample()->fields(textFields)),
              Values(RowFields(table, first, DateFieldText("le {jour} {mois} {année}", platform::CurrentTime()))));
}
// The columns of a list with a class, fitted into rooms of several widths:
// the line, the names, the class, the file name, the status.
struct ColumnsFit {
    const char* name;
    int room;
    std::vector<int> widths;
};

class FittedColumns : public testing::TestWithParam<ColumnsFit> {};

TEST_P(FittedColumns, TheNamesAndTheFileTakeTheSpareAndGiveUpRoomFirst) {
    const std::vector<ShownColumn> columns = {
        {RowColumn::Line, kLineTitle, false},         {RowColumn::FamilyName, kFamilyColumn, true},
        {RowColumn::FirstName, kFirstColumn, true},   {RowColumn::ListColumn, "Classe", true},
        {RowColumn::FileName, kFileNameTitle, false}, {RowColumn::Status, kStatusTitle, false}};
    EXPECT_EQ(FitColumnWidths(columns, {40, 60, 60, 50, 100, 80}, GetParam().room, 40), GetParam().widths);
}

INSTANTIATE_TEST_SUITE_P(ListSession, FittedColumns,
                         testing::Values(ColumnsFit{"AsNeeded", 390, {40, 60, 60, 50, 100, 80}},
                                         ColumnsFit{"TheSpareToTheNamesAndTheFile", 451, {40, 80, 80, 50, 121, 80}},
                                         ColumnsFit{
                                             "TheNamesAndTheFileNarrowerTheStatusWhole", 330, {40, 48, 48, 50, 64, 80}},
                                         ColumnsFit{"AllAtTheirLeastButTheLine", 200, {40, 40, 40, 40, 40, 40}}),
                         [](const testing::TestParamInfo<ColumnsFit>& fit) { return std::string(fit.param.name); });

}  // namespace
}  // namespace tamsel
