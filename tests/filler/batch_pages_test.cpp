// From a filled batch to the certificates: the split of its pages and what
// each page takes back from the form.

#include "filler/batch_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/pdf_file.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

// The pattern pads to four digits but does not cut longer numbers, so page 10001 gets five. The
// planned names must follow the tool there too, which is why the batch is this long.
TEST(BurstStep, SplitsIntoTheFolderAndNamesThePageOfEachRow) {
    const BurstStep step = PlanBurst("pdftk.exe", "out/.tamsel-7-3.pdf", "out/.tamsel-7-4", 10001);
    EXPECT_EQ(step.words, (std::vector<std::string>{"pdftk.exe", "out/.tamsel-7-3.pdf", "burst", "output",
                                                    "out/.tamsel-7-4/pg_%04d.pdf"}));
    ASSERT_EQ(step.pages.size(), 10001u);
    EXPECT_EQ(step.pages[0], "out/.tamsel-7-4/pg_0001.pdf");
    EXPECT_EQ(step.pages[9998], "out/.tamsel-7-4/pg_9999.pdf");
    EXPECT_EQ(step.pages[10000], "out/.tamsel-7-4/pg_10001.pdf");
    EXPECT_EQ(step.dataFile, "out/.tamsel-7-4/doc_data.txt");
    // For the current folder the name comes without a "./" in front.
    EXPECT_EQ(PlanBurst("pdftk.exe", "b.pdf", ".", 1).pages[0], "pg_0001.pdf");
}

// PlanBurst puts its own %04d behind the folder, so a second percent sign in the path would be
// read as part of the pattern.
TEST(BurstStep, AFolderWhosePathHoldsAPercentSignIsRefused) {
    EXPECT_TRUE(CheckBurstFolder("Diplômes/.tamsel-7-4").ok());
    EXPECT_EQ(test::ReasonOf(CheckBurstFolder("C:\\Classe 100%\\.tamsel-7-4")),
              "le chemin du dossier « C:\\Classe 100%\\.tamsel-7-4 » contient « % », que l’outil de remplissage lit "
              "comme un modèle");
}

// The language and the information stay in PDF syntax, with parentheses and octal escapes, ready
// to be written into a page again. The version comes without its slash.
TEST(FormMetadata, IsReadFromTheRealForm) {
    const Result<FormMetadata> read = ReadFormMetadata(test::ReadFile(TAMSEL_TEMPLATE));
    ASSERT_TRUE(read.ok()) << read.reason();
    const FormMetadata& form = read.value();
    EXPECT_EQ(form.language, "(fr-FR)");
    EXPECT_EQ(form.version, "1.6");
    EXPECT_EQ(form.information, "<< /Title (Dipl\\364me) /Producer (Tamsel) >>");
}

// A page as burst writes it: an older version, no language, its own dates.
std::string BurstPage(const std::string& catalogExtra = "") {
    // Objects are numbered in the order given: catalog 1, page tree 2, page 3, information 4. The
    // references rely on that order.
    return test::ClassicPdf({"<< /Type /Catalog /Pages 2 0 R" + catalogExtra + " >>",
                             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R >>",
                             "<< /Creator (pdftk-java 3.3.2) /ModDate (D:20240305090703Z) /Producer (Tamsel) >>"},
                            "/Root 1 0 R /Info 4 0 R");
}

TEST(FormMetadata, GoesBackIntoABurstPageAsAnUpdate) {
    const FormMetadata form{"(fr-FR)", "1.6", "<< /Title (Dipl\\364me) /Producer (Tamsel) >>"};
    const std::string page = BurstPage();
    const Result<std::string> finished = WithFormMetadata(page, form);
    ASSERT_TRUE(finished.ok()) << finished.reason();
    // The update is appended, so the page's own bytes must still stand unchanged at the start.
    EXPECT_EQ(finished.value().substr(0, page.size()), page);
    const pdf::ClassicFile read(finished.value());
    EXPECT_EQ(pdf::Write(read.Read(1)), "<< /Type /Catalog /Pages 2 0 R /Lang (fr-FR) /Version /1.6 >>");
    // The information is looked up through the trailer, as the update may give it a new object
    // number. The tool's own creator and date must be gone.
    EXPECT_EQ(pdf::Write(read.Read(read.trailer().Find("/Info")->number)), form.information);
}

// A page at 1.7 is not lowered to the form's 1.4, and an empty language adds no entry.
TEST(FormMetadata, KeepsALaterVersionAndLeavesNoInformationWhereTheFormHasNone) {
    const FormMetadata form{"", "1.4", ""};
    const Result<std::string> finished = WithFormMetadata(BurstPage(" /Version /1.7"), form);
    ASSERT_TRUE(finished.ok()) << finished.reason();
    const pdf::ClassicFile read(finished.value());
    EXPECT_EQ(pdf::Write(read.Read(1)), "<< /Type /Catalog /Pages 2 0 R /Version /1.7 >>");
    // The entry is there but null, which PDF treats as absent. That hides the information that the
    // tool wrote.
    EXPECT_EQ(pdf::Write(*read.trailer().Find("/Info")), "null");
}

TEST(FormMetadata, AnUnreadablePageIsSaidSo) {
    const Result<std::string> finished = WithFormMetadata("not a page", {"(fr-FR)", "1.6", ""});
    EXPECT_EQ(test::ReasonOf(finished), "le fichier ne commence pas comme un PDF");
}

}  // namespace
}  // namespace tamsel
