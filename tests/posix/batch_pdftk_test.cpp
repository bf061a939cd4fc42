// tamsel-liste by batches with the real pdftk. Each certificate of a batch
// must be, pixel for pixel and word for word, the one a fill per row
// makes, for a sample of names in every script of the corpus, and so must
// the pages of the print file; a bad row is told as a fill per row tells it;
// a form of another editor is rewritten and batched; a '%' in the folder,
// an interruption in mid-batch, a malformed batch form data.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "filler/batch_form_data.h"
#include "filler/batch_pages.h"
#include "generation/form_data.h"
#include "list/certificate_fields.h"
#include "list/certificate_names.h"
#include "list/batch_run.h"
#include "list/list_options.h"
#include "list/list_reader.h"
#include "pdf/batch_form.h"
#include "platform/threads.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/posix/list_runs.h"
#include "tests/posix/name_corpus.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::FilesIn;
using test::ReadFile;
using test::RunListProgram;
using test::ShellQuoted;
using test::WriteFile;

constexpr const char* kStamp = "le 5 mars 2024";

struct Person {
    std::string family;
    std::string first;
};

// The first name of every language of every corpus file, split at its first
// space as the list gives family and first name (those with a control
// character left out: no spreadsheet saves one), and odd values.
std::vector<Person> SampleOfEveryScript() {
    std::vector<Person> people;
    for (const auto& entry : fs::directory_iterator(TAMSEL_NAMES_DIR)) {
        std::string language = "\n";
        for (const test::CorpusName& name : test::ReadCorpus(entry.path())) {
            if (name.language == language) continue;
            const std::string typed = test::Unescaped(name.name.substr(0, name.name.find('\t')));
            if (std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 0 && c < ' '; })) continue;
            language = name.language;
            const std::size_t space = typed.find(' ');
            people.push_back({typed.substr(0, space), space == std::string::npos ? "" : typed.substr(space + 1)});
        }
    }
    people.push_back({std::string(kLongestCell - 4, 'W'), "Long"});
    people.push_back({"Emoji 😀", "中文 (한국어)\\"});
    people.push_back({"\xEF\xBF\xBD", "Zoé"});
    return people;
}

std::string Cell(const std::string& text) {
    std::string cell = "\"";
    for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cell + "\"";
}

void WriteList(const fs::path& file, const std::vector<Person>& people) {
    std::string list = "Nom;Prénom\r\n";
    for (const Person& person : people) list += Cell(person.family) + ";" + Cell(person.first) + "\r\n";
    WriteFile(file, list);
}

// "Nom<i>;Prénom" rows, `marked` of them named "Refus<i>" instead.
void WriteNumberedList(const fs::path& file, int rows, const std::vector<int>& marked = {}) {
    std::string list = "Nom;Prénom\r\n";
    for (int i = 0; i < rows; ++i) {
        const bool refused = std::find(marked.begin(), marked.end(), i) != marked.end();
        list += (refused ? "Refus" : "Nom") + std::to_string(i) + ";Prénom\r\n";
    }
    WriteFile(file, list);
}

bool Succeeds(const std::string& command) { return Capture(command + " >/dev/null 2>&1; echo $?") == "0\n"; }

// A page drawn at 100 dpi, as raw pixels.
std::string Pixels(const fs::path& pdf, int page = 1) {
    const fs::path root = pdf.string() + "-" + std::to_string(page);
    Capture("pdftoppm -r 100 -f " + std::to_string(page) + " -singlefile " + ShellQuoted(pdf) + " " +
            ShellQuoted(root));
    std::string pixels = ReadFile(root.string() + ".ppm");
    fs::remove(root.string() + ".ppm");
    return pixels;
}

// The pages pdfinfo counts.
int Pages(const fs::path& pdf) {
    const std::string information = Capture("pdfinfo " + ShellQuoted(pdf) + " 2>&1");
    const std::size_t at = information.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(information.substr(at + 6));
}

std::string Text(const fs::path& pdf, int page = 1) {
    return Capture("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + ShellQuoted(pdf) +
                   " - 2>&1");
}

// The fonts as pdffonts lists them, without their object numbers.
std::string Fonts(const fs::path& pdf) { return Capture("pdffonts " + ShellQuoted(pdf) + " | cut -c1-72"); }

// What pdfinfo says, but the file's size and whether its form is empty or gone.
std::string Information(const fs::path& pdf) {
    return Capture("pdfinfo " + ShellQuoted(pdf) + " | grep -v -e '^File size:' -e '^Form:'");
}

// pdftk behind a script that writes each run's words to calls.log, one
// run a line, and refuses to fill a form data that holds "Refus".
void UseLoggingTool(const fs::path& folder) {
    fs::create_directories(folder / "tool");
    test::WriteScript(folder / "tool/pdftk.exe",
                      "printf '%s\\n' \"$*\" >> " + ShellQuoted(folder / "calls.log") +
                          "\n"
                          "if [ \"$2\" = fill_form ] && grep -q Refus \"$3\"; then echo 'Error: this row is refused'; "
                          "exit 1; fi\n"
                          "exec pdftk \"$@\"\n");
}

// The runs that calls.log holds whose words hold `part`.
std::size_t RunsWith(const fs::path& folder, const std::string& part) {
    std::size_t count = 0;
    std::istringstream lines(fs::exists(folder / "calls.log") ? ReadFile(folder / "calls.log") : "");
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// The certificates a summary says were made.
std::size_t Made(const std::string& summary) {
    const std::size_t line = summary.rfind('\n', summary.find(" faits sur "));
    return std::stoul(summary.substr(line == std::string::npos ? 0 : line + 1));
}

// The summary without the folder it names, which the two runs differ by.
std::string WithoutFolder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "…");
    return text;
}

class BatchOfCertificates : public testing::Test {
protected:
    // The sample made by batches and a fill per row, each with its print file.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<test::ScratchDirectory>();
        path_ = std::make_unique<test::PathOverride>((scratch_->path() / "tool").string() + ":/usr/bin:/bin");
        UseLoggingTool(scratch_->path());
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
        people_ = SampleOfEveryScript();
        WriteList("liste.csv", people_);
        byBatch_.status =
            RunListProgram({"-d", kStamp, "-o", "par lots", "-m", "par lots.pdf", "liste.csv"}, byBatch_.said);
        batchRuns_ = ReadFile("calls.log");
        fs::remove("calls.log");
        byRow_.status = RunListProgram(
            {"--une-par-une", "-d", kStamp, "-o", "une par une", "-m", "une par une.pdf", "liste.csv"}, byRow_.said);
        fs::remove("calls.log");
    }
    static void TearDownTestSuite() {
        path_.reset();
        scratch_.reset();
    }
    void SetUp() override { fs::current_path(scratch_->path()); }

    struct Run {
        int status = -1;
        std::string said;
    };
    static std::unique_ptr<test::ScratchDirectory> scratch_;
    static std::unique_ptr<test::PathOverride> path_;
    static std::vector<Person> people_;
    static Run byBatch_;
    static Run byRow_;
    static std::string batchRuns_;  // the form filler's runs by batches
};

std::unique_ptr<test::ScratchDirectory> BatchOfCertificates::scratch_;
std::unique_ptr<test::PathOverride> BatchOfCertificates::path_;
std::vector<Person> BatchOfCertificates::people_;
BatchOfCertificates::Run BatchOfCertificates::byBatch_;
BatchOfCertificates::Run BatchOfCertificates::byRow_;
std::string BatchOfCertificates::batchRuns_;

TEST_F(BatchOfCertificates, EveryRowIsMadeByItsBatchAndTheSummaryIsTheSame) {
    EXPECT_GT(people_.size(), 60u);
    // The form prints no ideogram nor the box a byte that is not UTF-8 became.
    EXPECT_EQ(byBatch_.status, 1) << byBatch_.said;
    EXPECT_NE(byBatch_.said.find(" : le formulaire ne sait pas imprimer « 😀 », « 中 », « 文 »"), std::string::npos)
        << byBatch_.said;
    EXPECT_GT(Made(byBatch_.said), 60u);
    EXPECT_EQ(WithoutFolder(WithoutFolder(byBatch_.said, "par lots"), "lignes"),
              WithoutFolder(WithoutFolder(byRow_.said, "une par une"), "lignes"))
        << "the names, the files and the pages alike";
    EXPECT_EQ(FilesIn("par lots"), FilesIn("une par une"));
    EXPECT_EQ(FilesIn("par lots").size(), Made(byBatch_.said)) << "a batch's folder or a temporary was left";
    // The batches sized to this machine, all at once; no row filled alone.
    std::size_t fills = 0;
    std::istringstream runs(batchRuns_);
    for (std::string run; std::getline(runs, run);) {
        if (run.find(" fill_form ") == std::string::npos) continue;
        ++fills;
        EXPECT_NE(run.find(".lot/lot.pdf fill_form "), std::string::npos) << run;
    }
    const std::size_t rows = Made(byBatch_.said);
    const std::size_t batches = BatchSizes(rows, BatchesAtOnce(rows, DefaultJobs(platform::UsableProcessors()))).size();
    EXPECT_GT(batches, 1u);
    EXPECT_EQ(fills, batches);
    EXPECT_EQ(static_cast<std::size_t>(std::count(batchRuns_.begin(), batchRuns_.end(), '\n')), 1 + batches)
        << batchRuns_ << "the form's fields and the fills: the program splits and joins the pages";
}

TEST_F(BatchOfCertificates, EachCertificateIsTheOneOfAFillPerRow) {
    const std::vector<std::string> files = FilesIn("par lots");
    std::vector<std::string> differences(files.size());
    test::InParallel(files.size(), [&](std::size_t i, unsigned) {
        const fs::path batch = fs::path("par lots") / files[i];
        const fs::path row = fs::path("une par une") / files[i];
        if (Pixels(batch) != Pixels(row)) differences[i] += files[i].substr(0, 40) + ": pixels\n";
        if (Text(batch) != Text(row)) differences[i] += files[i].substr(0, 40) + ": text\n";
        if (Fonts(batch) != Fonts(row)) differences[i] += files[i].substr(0, 40) + ": fonts\n";
        if (Information(batch) != Information(row)) differences[i] += files[i].substr(0, 40) + ": pdfinfo\n";
    });
    std::string firstFew;
    std::size_t differing = 0;
    for (const std::string& difference : differences) {
        if (!difference.empty() && ++differing <= 5) firstFew += difference;
    }
    EXPECT_EQ(differing, 0u) << "of " << files.size() << " certificates, first:\n" << firstFew;
    // The comparison tells two people apart.
    ASSERT_GT(files.size(), 2u);
    EXPECT_NE(Pixels(fs::path("par lots") / files[0]), Pixels(fs::path("une par une") / files[1]));
}

TEST_F(BatchOfCertificates, EachCertificateKeepsTheFormsLanguage) {
    const std::vector<std::string> files = FilesIn("par lots");
    for (std::size_t i = 0; i < files.size(); i += 17) {
        const std::string file = ShellQuoted("par lots/" + files[i]);
        EXPECT_TRUE(Succeeds("qpdf --check " + file)) << files[i];
        EXPECT_TRUE(Succeeds("qpdf --qdf " + file + " - | grep -a -q '/Lang (fr-FR)'")) << files[i];
    }
}

// The print file joins the filled batches, whose pages share their fonts:
// the list's order, the same pages, a fraction of the size.
TEST_F(BatchOfCertificates, ThePrintFileHoldsTheCertificatesInListOrder) {
    const std::size_t made = Made(byBatch_.said);
    ASSERT_EQ(Pages("par lots.pdf"), static_cast<int>(made));
    // Each page is drawn as the form filler's own certificate of that row.
    std::map<std::string, fs::path> certificateByText;
    for (const std::string& file : FilesIn("une par une")) {
        certificateByText[Text(fs::path("une par une") / file)] = fs::path("une par une") / file;
    }
    std::vector<std::string> differences(made);
    test::InParallel(made, [&](std::size_t i, unsigned) {
        const int page = static_cast<int>(i) + 1;
        const std::string text = Text("par lots.pdf", page);
        if (text != Text("une par une.pdf", page)) differences[i] = "page " + std::to_string(page) + ": text";
        const auto certificate = certificateByText.find(text);
        if (certificate == certificateByText.end() || Pixels("par lots.pdf", page) != Pixels(certificate->second))
            differences[i] += "page " + std::to_string(page) + ": pixels";
    });
    for (const std::string& difference : differences) EXPECT_EQ(difference, "");
    EXPECT_NE(Pixels("par lots.pdf", 7), Pixels("une par une.pdf", 8)) << "the comparison tells two people apart";
    // Both join their certificates' pages, the form's fonts and content once.
    std::uintmax_t certificates = 0;
    for (const std::string& file : FilesIn("une par une"))
        certificates += fs::file_size(fs::path("une par une") / file);
    EXPECT_LT(fs::file_size("par lots.pdf") * 20, certificates);
    EXPECT_LT(fs::file_size("une par une.pdf") * 20, certificates);
    EXPECT_TRUE(Succeeds("qpdf --check " + ShellQuoted("par lots.pdf")));
    EXPECT_TRUE(Succeeds("qpdf --check " + ShellQuoted("une par une.pdf")));
}

// tamsel-liste in a folder of its own, with the logging tool.
class ListByBatches : public testing::Test {
protected:
    void SetUp() override {
        UseLoggingTool(scratch_.path());
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    }
    test::ScratchDirectory scratch_;
    test::PathOverride path_{(scratch_.path() / "tool").string() + ":/usr/bin:/bin"};
};

// A bad row fails its batch, whose rows are then filled one by one: the
// summary is word for word a fill per row's, and the others are made.
TEST_F(ListByBatches, ABadRowIsToldAsAFillPerRowTellsIt) {
    WriteNumberedList("refus.csv", 40, {5, 33});
    std::string byBatch, byRow;
    EXPECT_EQ(RunListProgram({"-o", "refus-lots", "refus.csv"}, byBatch), 1);
    EXPECT_EQ(RunListProgram({"--une-par-une", "-o", "refus-lignes", "refus.csv"}, byRow), 1);
    // Each failure is told the moment it happens, in whatever order the fills end.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> sorted;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) sorted.push_back(line);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    EXPECT_EQ(lines(WithoutFolder(byBatch, "refus-lots")), lines(WithoutFolder(byRow, "refus-lignes")));
    const auto summary = [](const std::string& text) { return text.substr(text.find("38 diplômes faits")); };
    EXPECT_EQ(WithoutFolder(summary(byBatch), "refus-lots"), WithoutFolder(summary(byRow), "refus-lignes"));
    EXPECT_NE(byBatch.find("  ligne 7, Refus5 Prénom : Error: this row is refused\n"), std::string::npos) << byBatch;
    EXPECT_EQ(FilesIn("refus-lots").size(), 38u);
    EXPECT_EQ(FilesIn("refus-lots"), FilesIn("refus-lignes"));
}

// A form saved by another editor, with object streams: rewritten once by
// the form filler, then batched, its certificates those of a fill per row.
TEST_F(ListByBatches, AFormOfAnotherShapeIsRewrittenOnceThenBatched) {
    Capture(std::string("qpdf --object-streams=generate ") + TAMSEL_TEMPLATE + " autre.pdf");
    ASSERT_FALSE(MakeBatchForm(ReadFile("autre.pdf"), 2).ok());
    WriteNumberedList("autre.csv", 12);
    std::string said;
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"-f", "autre.pdf", "-d", kStamp, "-o", "autre-lots", "autre.csv"}, said), 0) << said;
    EXPECT_EQ(RunsWith(scratch_.path(), "autre.pdf output "), 1u);
    EXPECT_EQ(RunsWith(scratch_.path(), " fill_form "), 1u);
    EXPECT_EQ(RunsWith(scratch_.path(), " burst "), 0u);
    ASSERT_EQ(
        RunListProgram({"--une-par-une", "-f", "autre.pdf", "-d", kStamp, "-o", "autre-lignes", "autre.csv"}, said), 0);
    for (const std::string& file : FilesIn("autre-lignes")) {
        EXPECT_EQ(Pixels("autre-lots/" + file), Pixels("autre-lignes/" + file)) << file;
        EXPECT_EQ(Text("autre-lots/" + file), Text("autre-lignes/" + file)) << file;
    }
    EXPECT_EQ(FilesIn("autre-lots"), FilesIn("autre-lignes"));
}

// The program splits the filled batch and joins the print file itself; a
// filled batch of a shape it does not copy (here rewritten with object
// streams after the fill) is split by the form filler's burst and joined by
// its cat, as before, the certificates the same.
TEST_F(ListByBatches, AFilledBatchOfAnotherShapeIsSplitAndJoinedByTheFormFiller) {
    WriteNumberedList("flux.csv", 12);
    std::string said;
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"-d", kStamp, "-o", "flux-copie", "-m", "flux-copie.pdf", "flux.csv"}, said), 0) << said;
    EXPECT_EQ(RunsWith(scratch_.path(), " burst "), 0u);
    EXPECT_EQ(RunsWith(scratch_.path(), " cat "), 0u);

    test::WriteScript(scratch_.path() / "tool/pdftk.exe",
                      "printf '%s\\n' \"$*\" >> " + ShellQuoted(scratch_.path() / "calls.log") +
                          "\n"
                          "pdftk \"$@\" || exit $?\n"
                          "if [ \"$2\" = fill_form ]; then exec qpdf --object-streams=generate --replace-input \"$5\"; "
                          "fi\n");
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"-d", kStamp, "-o", "flux-lots", "-m", "flux.pdf", "flux.csv"}, said), 0) << said;
    EXPECT_EQ(RunsWith(scratch_.path(), " fill_form "), 1u);
    EXPECT_EQ(RunsWith(scratch_.path(), " burst "), 1u);
    EXPECT_EQ(RunsWith(scratch_.path(), " cat "), 1u);
    EXPECT_EQ(Pages("flux.pdf"), 12);
    for (int page = 1; page <= 12; ++page) {
        EXPECT_EQ(Pixels("flux.pdf", page), Pixels("flux-copie.pdf", page)) << page;
    }
    for (const std::string& file : FilesIn("flux-lots")) {
        EXPECT_EQ(Pixels("flux-lots/" + file), Pixels("flux-copie/" + file)) << file;
        EXPECT_EQ(Information("flux-lots/" + file), Information("flux-copie/" + file)) << file;
    }
    EXPECT_EQ(FilesIn("flux-lots"), FilesIn("flux-copie"));
}

// The print file of editable certificates, joined and flattened by the form
// filler, has its pages counted by the program, not by one more Java run.
TEST_F(ListByBatches, AnEditablePrintFilesPagesAreCountedByTheProgram) {
    WriteNumberedList("modifiables.csv", 12);
    std::string said;
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"--editable", "-o", "modifiables", "-m", "modifiables.pdf", "modifiables.csv"}, said), 0)
        << said;
    EXPECT_NE(said.find("« modifiables.pdf », à imprimer (12 pages)"), std::string::npos) << said;
    EXPECT_EQ(Pages("modifiables.pdf"), 12);
    std::istringstream runs(ReadFile("calls.log"));
    for (std::string run; std::getline(runs, run);) EXPECT_FALSE(run.ends_with(" dump_data")) << run;
}

// burst would say "no info dictionary found" of a form without any, and the
// batch would be made row by row.
TEST_F(ListByBatches, AFormWithoutDocumentInformationIsBatchedAndStaysWithout) {
    std::string form = ReadFile(TAMSEL_TEMPLATE);
    const std::size_t information = form.find("/Info ", form.rfind("trailer"));
    ASSERT_NE(information, std::string::npos);
    const std::size_t length = form.find(" R", information) + 2 - information;
    form.replace(information, length, std::string(length, ' '));  // the offsets stay right
    WriteFile("sans-info.pdf", form);
    WriteNumberedList("sans-info.csv", 2);
    std::string said;
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"-f", "sans-info.pdf", "-o", "sans-info", "sans-info.csv"}, said), 0) << said;
    EXPECT_EQ(RunsWith(scratch_.path(), " fill_form "), 1u) << "a fill per row";
    ASSERT_EQ(RunListProgram({"--une-par-une", "-f", "sans-info.pdf", "-o", "sans-info-lignes", "sans-info.csv"}, said),
              0);
    EXPECT_EQ(Information("sans-info/Nom0 Prénom.pdf"), Information("sans-info-lignes/Nom0 Prénom.pdf"));
}

// burst reads its output as a pattern: into a folder whose path holds a
// '%', the rows are filled one by one, and all are made.
TEST_F(ListByBatches, AnOutputFolderWithAPercentSignIsFilledRowByRow) {
    WriteNumberedList("cent.csv", 12);
    std::string said;
    fs::remove("calls.log");
    ASSERT_EQ(RunListProgram({"-o", "Réussite à 100 %", "-m", "cent %.pdf", "cent.csv"}, said), 0) << said;
    EXPECT_EQ(FilesIn("Réussite à 100 %").size(), 12u);
    EXPECT_EQ(RunsWith(scratch_.path(), " burst "), 0u);
    EXPECT_EQ(Pages("cent %.pdf"), 12);
}

// Ctrl+C once the first batch is in: the running fills and splits end, and
// only complete certificates remain, without a batch's folder.
TEST_F(ListByBatches, AnInterruptionInMidBatchLeavesOnlyCompleteCertificates) {
    WriteNumberedList("longue.csv", 400);
    test::StartedRun run{
        test::StartListProgram({"-j", "3", "-o", "longue", "-m", "longue.pdf", "longue.csv"}, "longue.log")};
    const auto made = [] { return fs::exists("longue") ? FilesIn("longue") : std::vector<std::string>{}; };
    const auto firstIn = [&] {
        for (const std::string& name : made()) {
            if (!name.starts_with(".")) return true;
        }
        return false;
    };
    for (int i = 0; i < 3000 && !firstIn(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(firstIn()) << "no certificate came";
    kill(run.pid, SIGINT);
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFile("longue.log").find("Interrompu : "), std::string::npos);
    const std::vector<std::string> certificates = made();
    EXPECT_LT(certificates.size(), 400u);
    for (const std::string& name : certificates) {
        EXPECT_TRUE(name.starts_with("Nom") && name.ends_with(" Prénom.pdf")) << name << " was left";
        EXPECT_TRUE(Succeeds("qpdf --check " + ShellQuoted("longue/" + name))) << name << " is not complete";
    }
    EXPECT_FALSE(fs::exists("longue.pdf"));
}

// What the check before the fill prevents: the tool takes a form-data file
// whose value ended its string early, says nothing, and leaves the names out.
TEST_F(ListByBatches, AMalformedFormDataIsCaughtThoughTheToolWouldSayNothing) {
    const BatchFields copies = {RowFields(CertificateFieldTable(), ListRow{0, "Dupont", "Zoé\\"}, kStamp),
                                RowFields(CertificateFieldTable(), ListRow{0, "Durand", "Luc"}, kStamp)};
    std::string formData = BuildBatchFormData("diplome.pdf", copies, {"TextBox", "TextBox1"});
    formData.replace(formData.find("\\\\)"), 3, "\\)");
    EXPECT_FALSE(CheckBatchFormData(formData, copies, {"TextBox", "TextBox1"}).ok());

    WriteFile("batch.pdf", MakeBatchForm(ReadFile(TAMSEL_TEMPLATE), 2).value());
    WriteFile("malformed.fdf", formData);
    EXPECT_EQ(Capture("pdftk batch.pdf fill_form malformed.fdf output malformed.pdf flatten 2>&1"), "");
    EXPECT_EQ(Text("malformed.pdf").find("Durand"), std::string::npos);
}

TEST_F(ListByBatches, TheToolCannotSplitIntoAFolderWithAPercentSign) {
    fs::create_directory("100%");
    EXPECT_FALSE(CheckBurstFolder("100%").ok());
    EXPECT_NE(Capture("pdftk diplome.pdf burst output '100%/pg_%04d.pdf' 2>&1"), "");
    EXPECT_FALSE(fs::exists("100%/pg_0001.pdf"));
}

}  // namespace
}  // namespace tamsel
