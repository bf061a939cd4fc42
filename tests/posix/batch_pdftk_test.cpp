// A batch of certificates made with the real pdftk: the batch form filled in
// one run and split by burst must give, row for row, the certificate that
// the row's own fill of the form gives, pixel for pixel and word for word,
// for a sample of names in every script of the corpus.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "generation/form_data.h"
#include "list/batch_form.h"
#include "list/batch_form_data.h"
#include "list/certificate_names.h"
#include "list/batch_pages.h"
#include "tests/posix/name_corpus.h"
#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::ReadFile;
using test::ShellQuoted;
using test::WriteFile;

constexpr const char* kStamp = "5/3/2024 - 9:7:3";

struct Person {
    std::string family;
    std::string first;
};

// The first name of every language of every corpus file, split at its first
// space as the list gives family and first name, and values that spoil at
// most their own page.
std::vector<Person> SampleOfEveryScript() {
    std::vector<Person> people;
    for (const auto& entry : fs::directory_iterator(TAMSEL_NAMES_DIR)) {
        std::string language = "\n";
        for (const test::CorpusName& name : test::ReadCorpus(entry.path())) {
            if (name.language == language) continue;
            language = name.language;
            const std::string typed = test::Unescaped(name.name.substr(0, name.name.find('\t')));
            const std::size_t space = typed.find(' ');
            people.push_back({typed.substr(0, space), space == std::string::npos ? "" : typed.substr(space + 1)});
        }
    }
    people.push_back({std::string(5000, 'W'), "Long"});
    people.push_back({"Emoji 😀", "中文 (한국어)\\"});
    people.push_back({"\xEF\xBF\xBD\xED\xA0\x80", "Zoé"});
    return people;
}

// Runs `words` through the shell; what they printed, both channels.
std::string RunTool(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& word : words) command += ShellQuoted(word) + " ";
    return Capture(command + "2>&1");
}

bool Succeeds(const std::string& command) { return Capture(command + " >/dev/null 2>&1; echo $?") == "0\n"; }

// The page drawn at 100 dpi, as raw pixels.
std::string Pixels(const fs::path& pdf) {
    const fs::path root = pdf.string() + "-pixels";
    Capture("pdftoppm -r 100 -singlefile " + ShellQuoted(pdf) + " " + ShellQuoted(root));
    std::string pixels = ReadFile(root.string() + ".ppm");
    fs::remove(root.string() + ".ppm");
    return pixels;
}

std::string Text(const fs::path& pdf) { return Capture("pdftotext " + ShellQuoted(pdf) + " - 2>&1"); }

// The fonts as pdffonts lists them, without their object numbers.
std::string Fonts(const fs::path& pdf) { return Capture("pdffonts " + ShellQuoted(pdf) + " | cut -c1-72"); }

// What pdfinfo says, but the file's size and whether its form is empty or gone.
std::string Information(const fs::path& pdf) {
    return Capture("pdfinfo " + ShellQuoted(pdf) + " | grep -v -e '^File size:' -e '^Form:'");
}

// The file `form` gives for one person filled alone, as today's lists do.
void FillAlone(const fs::path& folder, const Person& person, std::size_t i, const fs::path& form = TAMSEL_TEMPLATE) {
    const fs::path formData = folder / ("row-" + std::to_string(i) + ".fdf");
    WriteFile(formData, BuildFormData("diplome.pdf", person.family, person.first, kStamp));
    RunTool(
        {"pdftk", form, "fill_form", formData, "output", folder / ("row-" + std::to_string(i) + ".pdf"), "flatten"});
}

// Fills `people` through the batch form made from `form`, splits the batch
// into `pages` and gives each page the form's metadata, as cert-<i>.pdf;
// what the form filler said, which must be nothing.
std::string MakeBatch(const fs::path& folder, const std::string& form, const std::vector<Person>& people) {
    const FormMetadata metadata = ReadFormMetadata(form);
    const BatchForm batch = MakeBatchForm(form, people.size());
    EXPECT_EQ(batch.refusal, "");
    WriteFile(folder / "batch.pdf", batch.bytes);
    BatchFields copies;
    for (const Person& person : people)
        copies.push_back(CertificateFields(FullName({0, person.family, person.first}), kStamp));
    const std::string formData = BuildBatchFormData("batch.pdf", copies);
    EXPECT_EQ(BatchFormDataProblem(formData, copies), "");
    WriteFile(folder / "batch.fdf", formData);
    std::string said = RunTool(
        {"pdftk", folder / "batch.pdf", "fill_form", folder / "batch.fdf", "output", folder / "filled.pdf", "flatten"});
    fs::create_directory(folder / "pages");
    const BurstStep burst = PlanBurst("pdftk", folder / "filled.pdf", folder / "pages", people.size());
    said += RunTool(burst.words);
    EXPECT_TRUE(fs::exists(burst.dataFile));
    for (std::size_t i = 0; i < burst.pages.size(); ++i) {
        const FinishedPage page = WithFormMetadata(ReadFile(burst.pages[i]), metadata);
        EXPECT_EQ(page.problem, "");
        WriteFile(folder / ("cert-" + std::to_string(i) + ".pdf"), page.bytes);
    }
    const auto files = std::distance(fs::directory_iterator(folder / "pages"), fs::directory_iterator());
    EXPECT_EQ(static_cast<std::size_t>(files), people.size() + 1) << "a page a row, and doc_data.txt";
    return said;
}

class BatchOfCertificates : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<test::ScratchDirectory>();
        people_ = SampleOfEveryScript();
        said_ = MakeBatch(scratch_->path(), ReadFile(TAMSEL_TEMPLATE), people_);
        test::InParallel(people_.size(), [](std::size_t i, unsigned) { FillAlone(scratch_->path(), people_[i], i); });
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static fs::path Certificate(std::size_t i) { return scratch_->path() / ("cert-" + std::to_string(i) + ".pdf"); }
    static fs::path Alone(std::size_t i) { return scratch_->path() / ("row-" + std::to_string(i) + ".pdf"); }

    static std::unique_ptr<test::ScratchDirectory> scratch_;
    static std::vector<Person> people_;
    static std::string said_;
};

std::unique_ptr<test::ScratchDirectory> BatchOfCertificates::scratch_;
std::vector<Person> BatchOfCertificates::people_;
std::string BatchOfCertificates::said_;

TEST_F(BatchOfCertificates, TheBatchFormPassesQpdfsCheckAndTheToolSaysNothing) {
    EXPECT_TRUE(Succeeds("qpdf --check batch.pdf"));
    EXPECT_EQ(said_, "") << "Tamsel reads any word of the form filler as a failure";
    EXPECT_GT(people_.size(), 60u);
}

TEST_F(BatchOfCertificates, EachPageIsTheCertificateOfItsRowFilledAlone) {
    std::vector<std::string> differences(people_.size());
    test::InParallel(people_.size(), [&](std::size_t i, unsigned) {
        const std::string who = people_[i].family.substr(0, 40) + " " + people_[i].first;
        if (Pixels(Certificate(i)) != Pixels(Alone(i))) differences[i] += who + ": pixels\n";
        if (Text(Certificate(i)) != Text(Alone(i))) differences[i] += who + ": text\n";
        if (Fonts(Certificate(i)) != Fonts(Alone(i))) differences[i] += who + ": fonts\n";
        if (Information(Certificate(i)) != Information(Alone(i))) differences[i] += who + ": pdfinfo\n";
    });
    std::string firstFew;
    std::size_t differing = 0;
    for (const std::string& difference : differences) {
        if (!difference.empty() && ++differing <= 5) firstFew += difference;
    }
    EXPECT_EQ(differing, 0u) << "of " << people_.size() << " rows, first:\n" << firstFew;
    // The comparison tells two people apart.
    EXPECT_NE(Pixels(Certificate(0)), Pixels(Alone(1)));
    EXPECT_NE(Text(Certificate(0)), Text(Alone(1)));
}

TEST_F(BatchOfCertificates, EachPageKeepsTheFormsLanguage) {
    for (std::size_t i = 0; i < people_.size(); i += 17) {
        EXPECT_TRUE(Succeeds("qpdf --check " + ShellQuoted(Certificate(i))));
        EXPECT_TRUE(Succeeds("qpdf --qdf " + ShellQuoted(Certificate(i)) + " - | grep -a -q '/Lang (fr-FR)'")) << i;
    }
}

TEST_F(BatchOfCertificates, AFormOfObjectStreamsIsRefusedThenNormalisedByTheToolAndBatched) {
    const fs::path folder = scratch_->path() / "foreign";
    fs::create_directories(folder);
    Capture(std::string("qpdf --object-streams=generate ") + TAMSEL_TEMPLATE + " " + ShellQuoted(folder / "form.pdf"));
    const BatchForm refused = MakeBatchForm(ReadFile(folder / "form.pdf"), 2);
    EXPECT_EQ(refused.refusal, "le fichier range ses références dans un flux compressé (PDF 1.5 et plus)");

    EXPECT_EQ(RunTool(NormalisedFormWords("pdftk", folder / "form.pdf", folder / "normal.pdf")), "");
    EXPECT_EQ(MakeBatch(folder, ReadFile(folder / "normal.pdf"), {people_[0], people_[1]}), "");
    EXPECT_TRUE(Succeeds("qpdf --check " + ShellQuoted(folder / "batch.pdf")));
    for (std::size_t i = 0; i < 2; ++i) {
        const fs::path made = folder / ("cert-" + std::to_string(i) + ".pdf");
        EXPECT_EQ(Pixels(made), Pixels(Alone(i))) << i;
        EXPECT_EQ(Text(made), Text(Alone(i))) << i;
    }
}

// Burst would say "no info dictionary found" of a form without any.
TEST_F(BatchOfCertificates, AFormWithoutDocumentInformationIsSplitSilentlyAndStaysWithout) {
    const fs::path folder = scratch_->path() / "no-information";
    fs::create_directories(folder);
    std::string form = ReadFile(TAMSEL_TEMPLATE);
    const std::size_t information = form.find("/Info 31 0 R", form.rfind("trailer"));
    ASSERT_NE(information, std::string::npos);
    form.replace(information, 12, std::string(12, ' '));  // the offsets stay right
    WriteFile(folder / "form.pdf", form);
    EXPECT_EQ(MakeBatch(folder, form, {people_[0]}), "");
    FillAlone(folder, people_[0], 0, folder / "form.pdf");
    EXPECT_EQ(Information(folder / "cert-0.pdf"), Information(folder / "row-0.pdf"));
    EXPECT_EQ(Pixels(folder / "cert-0.pdf"), Pixels(folder / "row-0.pdf"));
}

// What the check before the fill prevents: the tool takes a form-data file
// whose value ended its string early, says nothing, and leaves the names out.
TEST_F(BatchOfCertificates, AMalformedFormDataIsCaughtThoughTheToolWouldSayNothing) {
    const BatchFields copies = {CertificateFields(FullName({0, "Dupont", "Zoé\\"}), kStamp),
                                CertificateFields(FullName({0, "Durand", "Luc"}), kStamp)};
    std::string formData = BuildBatchFormData("batch.pdf", copies);
    formData.replace(formData.find("\\\\)"), 3, "\\)");
    EXPECT_NE(BatchFormDataProblem(formData, copies), "");

    WriteFile("malformed.fdf", formData);
    EXPECT_EQ(RunTool({"pdftk", "batch.pdf", "fill_form", "malformed.fdf", "output", "malformed.pdf", "flatten"}), "");
    EXPECT_EQ(Text("malformed.pdf").find("Durand"), std::string::npos);
}

TEST_F(BatchOfCertificates, TheToolCannotSplitIntoAFolderWithAPercentSign) {
    fs::create_directory("100%");
    EXPECT_NE(BurstFolderProblem("100%"), "");
    EXPECT_NE(RunTool(PlanBurst("pdftk", "filled.pdf", "100%", 1).words), "");
    EXPECT_FALSE(fs::exists("100%/pg_0001.pdf"));
}

}  // namespace
}  // namespace tamsel
