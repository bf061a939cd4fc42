// The list engine's batches with a stand-in form filler: each batch filled
// once and split, a bad row told apart by the fills per row of its batch,
// the print file from the filled batches, a form rewritten once, a folder
// burst cannot split into, and an interruption in mid-batch.

#include "list/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "folders/folder_claim.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/list_engine_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FilesIn;
using test::ReadFile;
using test::Rows;
using test::Utf8Path;
using State = RowOutcome::State;

struct SizesCase {
    std::size_t rows;
    unsigned atOnce;
};

class Sizes : public testing::TestWithParam<SizesCase> {};

// Every row in one batch, batches of about one size, small enough for
// memory, large enough to be worth their split, and whole rounds of those
// run at once where the list allows.
TEST_P(Sizes, CoverTheListInBatchesOfAboutOneSize) {
    const auto [rows, atOnce] = GetParam();
    const std::vector<std::size_t> sizes = BatchSizes(rows, atOnce);
    std::size_t sum = 0;
    for (const std::size_t size : sizes) sum += size;
    EXPECT_EQ(sum, rows);
    const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_LE(*largest - *smallest, 1u);
    EXPECT_LE(*largest, kLargestBatch);
    if (sizes.size() > 1) {
        EXPECT_GE(*smallest, kSmallestBatch);
    }
    if (rows >= atOnce * kSmallestBatch) {
        EXPECT_EQ(sizes.size() % atOnce, 0u) << "a round of fewer batches";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Sizes,
                         testing::Values(SizesCase{2, 3}, SizesCase{15, 3}, SizesCase{16, 3}, SizesCase{48, 3},
                                         SizesCase{500, 3}, SizesCase{2000, 3}, SizesCase{2000, 1},
                                         SizesCase{20001, 2}),
                         [](const testing::TestParamInfo<SizesCase>& testInfo) {
                             return std::to_string(testInfo.param.rows) + "_rows_" +
                                    std::to_string(testInfo.param.atOnce) + "_at_once";
                         });

struct AtOnceCase {
    std::size_t rows;
    unsigned jobs;
};

class AtOnce : public testing::TestWithParam<AtOnceCase> {};

// As many batches at once as the processes allowed and the memory hold, by
// the fills' measured cost: never more than -j, the fills together within
// their share of the 300 MB, and both processors of a small machine busy.
TEST_P(AtOnce, KeepTheFillsWithinTheirMemoryOnTheProcessorsAllowed) {
    const auto [rows, jobs] = GetParam();
    const unsigned atOnce = BatchesAtOnce(rows, jobs);
    EXPECT_GE(atOnce, 1u);
    EXPECT_LE(atOnce, std::max(1u, jobs));
    const std::vector<std::size_t> sizes = BatchSizes(rows, atOnce);
    const std::size_t largest = *std::max_element(sizes.begin(), sizes.end());
    EXPECT_LE(std::min<std::size_t>(atOnce, sizes.size()) * (kFillMegabytes + kFillMegabytesPerRow * largest),
              kFillsMegabytes);
    if (jobs >= 2 && rows >= 2 * kSmallestBatch) {
        EXPECT_GE(atOnce, 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AtOnce,
                         testing::Values(AtOnceCase{20, 4}, AtOnceCase{50, 8}, AtOnceCase{500, 8}, AtOnceCase{2000, 8},
                                         AtOnceCase{500, 2}, AtOnceCase{2000, 2}, AtOnceCase{500, 1},
                                         AtOnceCase{500, 0}),
                         [](const testing::TestParamInfo<AtOnceCase>& testInfo) {
                             return std::to_string(testInfo.param.rows) + "_rows_" +
                                    std::to_string(testInfo.param.jobs) + "_jobs";
                         });

class ByBatches : public test::ListEngine {
protected:
    void SetUp() override {
        ListEngine::SetUp();
        UseBatches();
    }

    // The row was last filled by a fill of its own.
    bool FilledAlone(const std::string& fullName) const {
        return filler.formData.at(fullName).find("/T(TextBox~2)") == std::string::npos;
    }
};

TEST_F(ByBatches, EachBatchIsFilledOnceAndSplitIntoItsRowsCertificates) {
    const ListResult result = Make(Rows(20));

    ASSERT_EQ(result.made, 20u);
    const auto fills = Calls("fill_form");
    ASSERT_EQ(fills.size(), 2u) << "two batches of ten";
    EXPECT_EQ(Calls("burst").size(), 2u);
    for (const auto& words : fills) {
        ASSERT_EQ(words.size(), 7u);
        EXPECT_TRUE(words[1].starts_with(folder + "/.tamsel-") && words[1].ends_with(".lot/lot.pdf")) << words[1];
        EXPECT_EQ(words[6], "flatten");
    }
    // The batch's form data: every copy's values as a certificate of its own
    // gets them, the form named as the list's, one date stamp a batch.
    const std::string& data = filler.formData.at("Nom3 Prenom");
    EXPECT_EQ(data, filler.formData.at("Nom0 Prenom"));
    EXPECT_NE(data.find("/F(diplome.pdf)"), std::string::npos);
    EXPECT_EQ(test::FieldValue(data, "TextBox~4"), "Nom3 Prenom");
    EXPECT_EQ(test::FieldValue(data, "TextBox1~10"), FormatDateStamp(test::FixedTime()));

    std::vector<std::string> expected;
    for (const RowOutcome& row : result.rows) {
        EXPECT_EQ(row.state, State::Made);
        expected.push_back(row.fileName);
        const std::string bytes = ReadFile(Utf8Path(folder + "/" + row.fileName));
        EXPECT_EQ(test::FilledLine(bytes), row.fileName.substr(0, row.fileName.size() - 4) + "|flattened");
        EXPECT_NE(bytes.find("/Lang (fr-FR)"), std::string::npos) << "the form's language, which burst drops";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(folder), expected) << "a batch's folder or a temporary was left";
    // Each row told as started before its batch is filled, and finished once.
    EXPECT_EQ(progress.events.size(), 40u);
    EXPECT_EQ(std::count_if(progress.events.begin(), progress.events.begin() + 10,
                            [](const std::string& event) { return event.starts_with("start"); }),
              10);
}

// A row the form filler will not fill fails its batch, whose rows are then
// filled one by one: that row alone fails, with the tool's words as a fill
// of its own gives them, and the print file holds the others in list order,
// from the other batches' filled files and that batch's certificates.
TEST_F(ByBatches, ABadRowIsToldApartByItsBatchsFillsPerRow) {
    job.printFileName = "tous.pdf";
    filler.saysInstead["Nom12 Prenom"] = "Error: Failed to open form data file: {data}\nUnable to write {output}";
    const ListResult result = Make(Rows(30));

    EXPECT_EQ(result.made, 29u);
    EXPECT_EQ(result.rows[12].state, State::Failed);
    EXPECT_EQ(result.rows[12].problem,
              "Error: Failed to open form data file: Diplômes/Nom12 Prenom.pdf\n"
              "Unable to write Diplômes/Nom12 Prenom.pdf");
    EXPECT_EQ(Calls("fill_form").size(), 3u + 10u) << "three batches, then the ten rows of the bad one";
    EXPECT_EQ(Calls("burst").size(), 2u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(FilledAlone("Nom" + std::to_string(i) + " Prenom"), i >= 10 && i < 20) << "row " << i;
    }

    ASSERT_TRUE(result.printFilesMade) << test::ReasonOf(result.merge);
    std::string expected;
    for (std::size_t i = 0; i < 30; ++i) {
        if (i != 12) expected += "Nom" + std::to_string(i) + " Prenom|flattened\n";
    }
    EXPECT_EQ(ReadFile("tous.pdf"), expected);
    const std::vector<std::string>& merge = filler.calls.back();
    EXPECT_EQ(merge.size(), 1u + 1u + 9u + 1u + 3u) << "a batch's filled file, nine certificates, a filled file";
    EXPECT_EQ(result.SinglePrintFilePages(), 29u);
    std::vector<std::string> made;
    for (const RowOutcome& row : result.rows) {
        if (row.state == State::Made) made.push_back(row.fileName);
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(FilesIn(folder), made);
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Diplômes", "diplome.pdf", "tous.pdf"}));

    // Exactly what a fill per row says of that row.
    test::ScratchDirectory again;
    job.oneByOne = true;
    platform::MakeFolders(folder);
    EXPECT_EQ(Make(Rows(30)).rows[12].problem, result.rows[12].problem);
}

// A split with a page missing, or one too many, cannot say which page is
// whose: the batch is made again row by row.
TEST_F(ByBatches, ABatchSplitIntoTheWrongNumberOfPagesIsMadeRowByRow) {
    for (const int lost : {1, -1}) {
        filler.calls.clear();
        filler.pagesLostByBurst = lost > 0 ? 1 : 0;
        filler.pagesPerCertificate = lost > 0 ? 1 : 2;
        const ListResult result = Make(Rows(10));
        EXPECT_EQ(result.made, 10u) << lost;
        EXPECT_EQ(Calls("fill_form").size(), 1u + 10u) << lost;
        for (const RowOutcome& row : result.rows) {
            EXPECT_TRUE(Certificate(row.fileName).starts_with(row.fileName.substr(0, row.fileName.size() - 4) + "|"))
                << lost << " " << row.fileName;
        }
    }
}

// The print file of batches has a page a certificate, or it is not kept.
TEST_F(ByBatches, APrintFileOfTheWrongNumberOfPagesIsNotKept) {
    job.printFileName = "tous.pdf";
    filler.pagesPerCertificate = 2;  // split into too many pages: made row by row, each of two pages
    const ListResult result = Make(Rows(3));
    EXPECT_EQ(result.made, 3u);
    EXPECT_FALSE(result.printFilesMade);
    EXPECT_EQ(test::ReasonOf(result.merge), "l’assemblage a donné 6 pages au lieu de 3");
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Diplômes", "diplome.pdf"}));
}

// A form another editor saved (object streams and the like) is rewritten
// once by the form filler and batched; one that cannot be is filled row by row.
TEST_F(ByBatches, AFormOfAnotherShapeIsRewrittenOnceThenBatched) {
    filler.normalForm = ReadFile(TAMSEL_TEMPLATE);
    test::WriteFile("diplome.pdf", "%PDF-1.5 with object streams");
    ListResult result = Make(Rows(20));
    EXPECT_EQ(result.made, 20u);
    const auto rewritings = Calls("output");
    ASSERT_EQ(rewritings.size(), 1u);
    EXPECT_EQ(rewritings[0][1], "diplome.pdf");
    EXPECT_TRUE(rewritings[0][3].starts_with(folder + "/.tamsel-")) << rewritings[0][3];
    EXPECT_EQ(Calls("fill_form").size(), 2u);
    EXPECT_EQ(FilesIn(folder).size(), 20u) << "the rewritten form was left";

    filler.calls.clear();
    filler.normalForm.clear();
    result = Make(Rows(20));
    EXPECT_EQ(result.made, 20u);
    EXPECT_EQ(Calls("output").size(), 1u);
    EXPECT_EQ(Calls("burst").size(), 0u);
    EXPECT_EQ(Calls("fill_form").size(), 20u);
}

// burst reads its output as a pattern: into a folder whose path holds a '%',
// the rows are filled one by one.
TEST_F(ByBatches, AnOutputFolderWithAPercentSignIsFilledRowByRow) {
    job.outputFolder = "Réussite à 100 %";
    job.printFileName = "tous.pdf";
    const ListResult result = Make(Rows(20));
    EXPECT_EQ(result.made, 20u);
    EXPECT_TRUE(result.printFilesMade);
    EXPECT_EQ(Calls("burst").size(), 0u);
    EXPECT_EQ(Calls("fill_form").size(), 20u);
    EXPECT_EQ(FilesIn(job.outputFolder).size(), 20u);
}

// Ctrl+C while batches are filled: the running fills end, no batch starts,
// and only complete certificates remain; every row told as started is told
// as finished, so that no window shows it at work.
TEST_F(ByBatches, AnInterruptionInMidBatchLeavesOnlyCompleteCertificates) {
    job.printFileName = "tous.pdf";
    filler.interruptAt = "Nom200 Prenom";  // in the sixth of nine batches of 34, three at once
    filler.interrupt = &cancel;
    const ListResult result = Make(Rows(300));

    EXPECT_TRUE(result.interrupted);
    EXPECT_FALSE(result.printFilesMade);
    EXPECT_LE(Calls("fill_form").size(), BatchSizes(300, BatchesAtOnce(300, job.jobs)).size())
        << "a row filled alone after the interruption";
    EXPECT_EQ(result.rows[200].state, State::Cancelled);
    std::vector<std::string> made;
    for (const RowOutcome& row : result.rows) {
        EXPECT_NE(row.state, State::Failed) << row.fileName;
        if (row.state != State::Made) continue;
        made.push_back(row.fileName);
        EXPECT_EQ(Certificate(row.fileName), row.fileName.substr(0, row.fileName.size() - 4) + "|flattened");
    }
    EXPECT_GE(made.size(), 100u) << "the two batches done before the fifth started";
    std::sort(made.begin(), made.end());
    EXPECT_EQ(FilesIn(folder), made) << "a batch's folder, a temporary or half a certificate was left";
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Diplômes", "diplome.pdf"}));
    std::map<std::string, int> running;  // by line
    for (const std::string& event : progress.events) {
        std::istringstream words(event);
        std::string kind, line;
        words >> kind >> line;
        running[line] += kind == "start" ? 1 : -1;
    }
    for (const auto& [line, count] : running) EXPECT_EQ(count, 0) << "line " << line;
}

// One row, or editable certificates, or a fill per row asked for: no batch.
TEST_F(ByBatches, AreLeftOutWhereTheyDoNoGood) {
    const auto bursts = [this](ListJob changed, std::size_t rows) {
        job = changed;
        filler.calls.clear();
        EXPECT_EQ(Make(Rows(rows)).made, rows);
        return Calls("burst").size();
    };
    const ListJob batched = job;
    ListJob editable = job;
    editable.editable = true;
    ListJob oneByOne = job;
    oneByOne.oneByOne = true;
    EXPECT_EQ(bursts(batched, 1), 0u);
    EXPECT_EQ(bursts(editable, 10), 0u);
    EXPECT_EQ(bursts(oneByOne, 10), 0u);
    EXPECT_EQ(bursts(batched, 2), 1u);
}

}  // namespace
}  // namespace tamsel
