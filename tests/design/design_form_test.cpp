// A design made into a form, with a stand-in form filler: what is read of
// the design and what is refused, what the form filler is asked, what is
// written and what is never written over; and tamsel-modele over it.

#include "design/design_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "design/design_options.h"
#include "design/design_program.h"
#include "design/form_template.h"
#include "design/test_page.h"
#include "design/window_texts.h"
#include "generation/form_data.h"
#include "tests/design/design_files.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/pdf/font_forms.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel::design {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using test::ReadFile;
using test::Utf8Path;
using test::WriteFile;

// 841.89 by 595.28 points, at 72 to the inch, is an A4 page of 297 by 210 mm lying on its side.
const std::string kA4Landscape =
    "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaRotation: 0\nPageMediaRect: 0 0 841.89 "
    "595.28\nPageMediaDimensions: 841.89 595.28\n";
// Enough of a PDF to be recognised, but without a cross-reference table. The test of a page that
// cannot be moved depends on that lack.
const std::string kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

// Stands in for pdftk: a report is written where "output" says; the
// background writes "FORM[<form>]UNDER[<design>]"; a fill writes the form
// data it was given.
class FakePdftk {
public:
    // The reports and the refusals are read without the lock, so a test sets them before it calls
    // the code that runs the tool.
    std::string pageReport = kA4Landscape;
    std::string fieldsReport;
    std::map<std::string, std::string> saysOn;  // operation -> what it says instead of working
    // Whole command lines in the order they came: the program, its input file, the operation, then
    // what the operation takes.
    std::vector<std::vector<std::string>> calls;

    // The runner keeps a pointer to this object, which must outlive every copy of it. It ignores
    // the cancel flag it is handed, so an interruption seen in a test was noticed by the code
    // under test. An operation with no branch below, such as a plain "output" rewrite, succeeds
    // but writes no file.
    ToolRunner Runner() {
        return [this](const std::vector<std::string>& words, const std::atomic<bool>&) {
            {
                // The two reports on a PDF can be asked for from two threads at once, and the list
                // of calls is shared between them.
                const std::lock_guard<std::mutex> lock(mutex_);
                calls.push_back(words);
            }
            ToolResult result;
            const std::string& operation = words.at(2);
            // The call is already recorded by now, so a test can still see what was asked. The
            // answer goes back with its text, before anything is written and before success is
            // set.
            if (const auto says = saysOn.find(operation); says != saysOn.end()) {
                result.text = says->second;
                return result;
            }
            // The output path is the last word, except when "flatten" follows it.
            const fs::path output = Utf8Path(words.back() == "flatten" ? words.at(words.size() - 2) : words.back());
            if (operation == "dump_data") WriteFile(output, pageReport);
            if (operation == "dump_data_fields") WriteFile(output, fieldsReport);
            if (operation == "background") {
                WriteFile(output,
                          "FORM[" + ReadFile(Utf8Path(words[1])) + "]UNDER[" + ReadFile(Utf8Path(words[3])) + "]");
            }
            // The result is the form data itself and not a PDF, which lets the tests read field
            // values back from the finished sample.
            if (operation == "fill_form") WriteFile(output, ReadFile(Utf8Path(words[3])));
            result.succeeded = true;
            return result;
        };
    }

private:
    std::mutex mutex_;
};

// Gives each test a scratch directory, the fake tool and the tools that point at it. The directory
// is declared first, so it is destroyed last, after the members that may still use it. The tools
// hold the address of the cancel flag and a runner bound to the fake, both of which live as long
// as the fixture.
class DesignForm : public testing::Test {
protected:
    DesignForm() { tools = {"/outils/pdftk.exe", pdftk.Runner(), ".", &cancel}; }

    // Throws instead of asserting, because a gtest ASSERT can only return from a function that
    // returns void. The exception fails the test with the reason for the refusal as its message.
    Design Open(const std::string& file) {
        Result<Design> opened = OpenDesign(file, tools);
        if (!opened.ok()) throw std::runtime_error(opened.reason());
        return std::move(opened.value());
    }

    // A design that opens gives a text that no refusal uses, so a comparison with the expected
    // reason fails legibly.
    std::string Refusal(const std::string& file) {
        const Result<Design> opened = OpenDesign(file, tools);
        return opened.ok() ? "(opened)" : opened.reason();
    }

    test::ScratchDirectory scratch;
    FakePdftk pdftk;
    std::atomic<bool> cancel{false};
    DesignTools tools;
};

// Follows a PDF all the way: two reports when it is opened, then one background call when the form
// is made. The form that was there before is replaced, and the directory listings show that no
// temporary file outlasts either step.
TEST_F(DesignForm, APdfIsMeasuredByItsReportsAndMadeIntoAFormUnderTheFilledTemplate) {
    WriteFile(Utf8Path("école.pdf"), kPdf);
    const Design design = Open("école.pdf");
    EXPECT_EQ(design.kind(), DesignKind::Pdf);
    EXPECT_EQ(design.pdf(), "école.pdf");
    EXPECT_NEAR(design.page().width, 297, 0.01);
    EXPECT_NEAR(design.page().height, 210, 0.01);
    EXPECT_TRUE(design.notes().empty());
    // The operations themselves are not compared here, since the two reports may be asked for in
    // either order.
    ASSERT_EQ(pdftk.calls.size(), 2u);
    for (const auto& words : pdftk.calls) {
        ASSERT_EQ(words.size(), 5u);
        EXPECT_EQ(words[0], "/outils/pdftk.exe");
        EXPECT_EQ(words[1], "école.pdf");
        EXPECT_EQ(words[3], "output");
    }
    EXPECT_EQ(FilesIn("."), std::vector<std::string>{"école.pdf"}) << "the reports are gone";

    // Forgets the two reports, so that the count below is of the calls of MakeForm alone.
    pdftk.calls.clear();
    const Placement placement = DefaultPlacement(design.page());
    WriteFile("diplome.pdf", "the form of before");
    ASSERT_EQ(test::ReasonOf(MakeForm(design, placement, "diplome.pdf", tools)), "");
    ASSERT_EQ(pdftk.calls.size(), 1u);
    EXPECT_EQ(pdftk.calls[0][2], "background");
    EXPECT_EQ(pdftk.calls[0][3], "école.pdf");
    // The fake's output names both layers: the filled template is the form on top, and the
    // untouched design lies under it.
    EXPECT_EQ(ReadFile("diplome.pdf"),
              "FORM[" + FillFormTemplate(EmbeddedFormTemplate(), design.page(), placement) + "]UNDER[" + kPdf + "]");
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"diplome.pdf", "école.pdf"}));
}

// pdftk's background step would move a page both turned and cropped away
// from the origin: its first page is moved to the origin first, in a copy.
const std::string kTurnedAndCropped =
    "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaRotation: 90\nPageMediaRect: 0 0 1,000 "
    "1,000\nPageMediaDimensions: 1,000 1,000\nPageMediaCropRect: 100 100 695 942\n";

// The crop box measures 695 - 100 = 595 by 942 - 100 = 842 points, and the quarter turn swaps the
// sides, so the page is shown 842 wide and 595 high. The report writes 1000 as "1,000", so the
// reader of the numbers has to accept a comma between thousands.
TEST_F(DesignForm, APageTurnedAndCroppedAwayFromTheOriginIsMovedToItFirst) {
    // Objects are numbered by their place in this list, from 1 to 4. The page has no media box of
    // its own and takes that of object 2, its parent.
    const std::string pdf = test::ClassicPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 1000 1000] >>",
        "<< /Type /Page /Parent 2 0 R /CropBox [100 100 695 942] /Rotate 90 /Contents 4 0 R >>",
        "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream",
    });
    WriteFile("dessin.pdf", pdf);
    pdftk.pageReport = kTurnedAndCropped;
    const Design design = Open("dessin.pdf");
    EXPECT_NEAR(design.page().width, 842 / kPointsPerMillimetre, 0.01);
    EXPECT_NEAR(design.page().height, 595 / kPointsPerMillimetre, 0.01);
    ASSERT_NE(design.pdf(), "dessin.pdf");
    const std::string moved = ReadFile(design.pdf());
    EXPECT_EQ(moved.substr(0, pdf.size()), pdf) << "the design's own bytes stay as they are";
    // The copy is the old file with an update appended, so the check starts at the new table and
    // goes back along /Prev to the first.
    test::ExpectConsistentPdf(moved);
    // Only the appended part is searched, since the original also holds boxes and a /Contents
    // entry that could match by mistake.
    const std::string update = moved.substr(pdf.size());
    // The media box it took from its parent, moved with the crop box.
    EXPECT_NE(update.find("/MediaBox [-100.0000 -100.0000 900.0000 900.0000]"), std::string::npos) << update;
    // Both corners move by -100: 100 becomes 0, 695 becomes 595 and 942 becomes 842. The media box
    // goes from 0 and 1000 to -100 and 900 in the same way.
    EXPECT_NE(update.find("/CropBox [0.0000 0.0000 595.0000 842.0000]"), std::string::npos) << update;
    // Objects 5 and 6 are new, numbered after the four of the original. They stand on either side
    // of the page's own content, which is object 4 as before, and object 5 saves the graphics
    // state and shifts the origin.
    EXPECT_NE(update.find("/Rotate 90 /Contents [5 0 R 4 0 R 6 0 R]"), std::string::npos) << update;
    EXPECT_NE(update.find("stream\nq 1 0 0 1 -100.0000 -100.0000 cm\nendstream"), std::string::npos) << update;
    ASSERT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", tools)), "");
    // The moved copy, not the file the user named, is what goes under the fields.
    EXPECT_EQ(pdftk.calls.back().at(3), design.pdf());
}

// For printed paper the form is the filled template alone, its page the
// design's as shown: the design is neither put under it nor moved.
TEST_F(DesignForm, AFormForPrintedPaperHasTheDesignsPageAndOnlyTheFields) {
    const struct {
        const char* label;
        std::string report;
        PageSize shown;
    } designs[] = {
        {"upright", kA4Landscape, {297, 210}},
        {"turned and cropped", kTurnedAndCropped, {842 / kPointsPerMillimetre, 595 / kPointsPerMillimetre}},
    };
    // Both rounds open this same file, and the report alone makes it upright or turned. It has a
    // proper cross-reference table, without which the turned round would be refused on opening.
    WriteFile("dessin.pdf", test::ClassicPdf({
                                "<< /Type /Catalog /Pages 2 0 R >>",
                                "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 1000 1000] >>",
                                "<< /Type /Page /Parent 2 0 R /CropBox [100 100 695 942] /Rotate 90 >>",
                            }));
    for (const auto& d : designs) {
        // Set before the design is opened, as the page is measured then and not when the form is
        // made.
        pdftk.pageReport = d.report;
        const Design design = Open("dessin.pdf");
        EXPECT_NEAR(design.page().width, d.shown.width, 0.01) << d.label;
        EXPECT_NEAR(design.page().height, d.shown.height, 0.01) << d.label;
        // Drops the calls made on opening. Without this the check that nothing was run for the
        // form would fail on the reports.
        pdftk.calls.clear();
        Placement placement = DefaultPlacement(design.page());
        placement.extras = {{"Classe", {{30, 120, 100, 10}, kAutomaticSize, Alignment::Centre}}};
        WriteFile("diplome.pdf", "the form of before");
        ASSERT_EQ(test::ReasonOf(MakeForm(design, placement, "diplome.pdf", tools, Backdrop::PrintedPaper)), "")
            << d.label;
        EXPECT_TRUE(pdftk.calls.empty()) << d.label << ": nothing put under the fields";
        EXPECT_EQ(ReadFile("diplome.pdf"),
                  PrintedAtTrueSize(FillFormTemplate(EmbeddedFormTemplate(), design.page(), placement)))
            << d.label;
        // No temporary stays but the turned design's copy, which goes with the design.
        if (design.pdf() == "dessin.pdf") {
            // Skipped for the turned design: its moved copy is still in the directory at this
            // point, because the design is still alive.
            EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"dessin.pdf", "diplome.pdf"})) << d.label;
        }
    }
    // A box off the page is refused there as over a design, and leaves the form of before.
    pdftk.pageReport = kA4Landscape;
    const Design design = Open("dessin.pdf");
    WriteFile("diplome.pdf", "the form of before");
    // The date box starts 174.7 mm down, so a shift of 40 puts it at 214.7 and its foot at 222.7,
    // past the 210 mm of the page.
    EXPECT_EQ(test::ReasonOf(MakeForm(design, Moved(DefaultPlacement(design.page()), {0, 40}), "diplome.pdf", tools,
                                      Backdrop::PrintedPaper)),
              "la case de la date (X 29,7, Y 214,7, L 80, H 8 mm) sort de la page, qui mesure 297 × 210 mm.");
    EXPECT_EQ(ReadFile("diplome.pdf"), "the form of before");
}

// Moving the page needs a cross-reference table to build on, and this file has none. The form
// filler is then asked to rewrite the file, the fake writes nothing, and the design is refused
// with no copy left behind.
TEST_F(DesignForm, APageTurnedAndCroppedThatCannotBeMovedIsRefused) {
    WriteFile("dessin.pdf", kPdf);  // no cross-reference table, and the form filler rewrites nothing
    pdftk.pageReport = kTurnedAndCropped;
    EXPECT_EQ(Refusal("dessin.pdf"),
              "le dessin « dessin.pdf » a une page tournée et rognée que Tamsel ne sait pas reprendre : exportez-le à "
              "nouveau en PDF, puis recommencez.");
    // The third word is "output" itself, so this last call named no operation: it was the plain
    // rewrite.
    EXPECT_EQ(pdftk.calls.back().at(2), "output");
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"dessin.pdf"}));
}

// When no second thread can be started, both reports are read one after the other and the page
// comes out the same size. The count of one refusal shows that a thread really was asked for, so
// the fallback is what ran.
TEST_F(DesignForm, APdfIsReadOnThisThreadAloneWhenTheSystemHasNoOtherToGive) {
    WriteFile(Utf8Path("école.pdf"), kPdf);
    // Must be a named object: a temporary would be gone before the design is opened.
    const test::ThreadsRefused refused;
    const Design design = Open("école.pdf");
    EXPECT_NEAR(design.page().width, 297, 0.01);
    EXPECT_NEAR(design.page().height, 210, 0.01);
    EXPECT_EQ(pdftk.calls.size(), 2u) << "both reports, one after the other";
    EXPECT_EQ(test::ThreadsRefused::refusals(), 1);
}

TEST_F(DesignForm, MorePagesAndFieldsOfItsOwnAreSaid) {
    // The first line of the A4 report, its page count, is cut off and replaced by another. The
    // rest, with the size of page 1, is kept.
    pdftk.pageReport = "NumberOfPages: 3\n" + kA4Landscape.substr(kA4Landscape.find('\n') + 1);
    // Two fields, each opened by "---", which the second note counts as 2. The notes come in a
    // fixed order, the pages before the fields.
    pdftk.fieldsReport = "---\nFieldType: Text\nFieldName: Nom\n---\nFieldType: Text\nFieldName: Date\n";
    WriteFile("dessin.pdf", kPdf);
    EXPECT_EQ(Open("dessin.pdf").notes(),
              (std::vector<std::string>{
                  "le dessin « dessin.pdf » a 3 pages : seule la première sert de fond au formulaire.",
                  "le dessin « dessin.pdf » a déjà 2 champs : le formulaire ne les garde pas, il n’a que le nom et "
                  "la date de Tamsel."}));
}

// One row of the table of refusals. The label also names the test, and the reason is compared
// whole, so a change of wording in the program must be made here too.
struct RefusedCase {
    const char* label;
    std::string bytes;  // none: no file at all
    std::string pageReport;
    std::string reason;
};

// Joins the fixture to the table, so that each row runs with its own scratch directory and its own
// fake.
class RefusedDesign : public DesignForm, public testing::WithParamInterface<RefusedCase> {};

// The file is called "dessin", without an extension, so its kind can only be told from its bytes.
TEST_P(RefusedDesign, IsRefusedWithItsReasonAndLeavesNothing) {
    const RefusedCase& c = GetParam();
    if (!c.bytes.empty()) WriteFile("dessin", c.bytes);
    pdftk.pageReport = c.pageReport;
    EXPECT_EQ(Refusal("dessin"), c.reason);
    // The design itself is the one file that may remain. In the case with no bytes it was never
    // written, hence 0.
    EXPECT_EQ(FilesIn(".").size(), c.bytes.empty() ? 0u : 1u) << "nothing left behind";
}

// The bad IDAT chunk comes before the one that MakePng adds for the empty rows. The image data
// thus starts with bytes that are no zlib stream, although the header and the checksums are right.
const std::string kPngNoSystemReads = test::MakePng(2, 2, 16, 2, "", {{"IDAT", "not a zlib stream at all"}});
// A JPEG whose scan is cut at a third, far from its end marker.
const std::string kJpegCutAtAThird = [] {
    // The headers take 31 bytes, the scan 3000 and the end marker 2, so of 3033 bytes the first
    // 1011 are kept. The header stays whole, and only the missing end can show the damage.
    const std::string whole = test::MakeJpegStart(0xC0, 8, 3, 640, 480) + std::string(3000, '\x5A') + "\xFF\xD9";
    return whole.substr(0, whole.size() / 3);
}();
const char* const kDamaged = "l’image « dessin » est abîmée ou incomplète : elle ne peut pas être lue.";

// Copies strings defined above, so it has to stay below them. Some rows sit just past a limit:
// 14401 points are 5080.4 mm where 14400 are 5080, and 9000 × 8000 is 72 000 000 pixels where 7016
// × 9921 is 69 605 736. The PNG with rows cut short holds 50 of its 100 rows, each of 1 + 100 × 3
// bytes. The one claiming two billion pixels a side brings 7 bytes, so its size must not be
// believed before the data is read.
const RefusedCase kRefused[] = {
    {"Missing", "", kA4Landscape, "impossible de lire le dessin « dessin » : le fichier n’existe pas."},
    {"Text", "Nom;Prénom\r\nDupont;Jean\r\n", kA4Landscape,
     "le fichier « dessin » n’est ni un PDF, ni une image JPEG ou PNG."},
    {"Gif", "GIF89a\x01\x00\x01\x00", kA4Landscape, "le fichier « dessin » n’est ni un PDF, ni une image JPEG ou PNG."},
    {"Encrypted", "%PDF-1.6\n1 0 obj\n<< >>\nendobj\ntrailer\n<< /Root 1 0 R /Encrypt 7 0 R >>\n", kA4Landscape,
     "le dessin « dessin » est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le "
     "sans protection, puis recommencez."},
    {"EncryptedByAnXrefStream", "%PDF-1.7\n9 0 obj\n<</Type/XRef/Encrypt<</Filter/Standard>>/Size 9>>stream\n",
     kA4Landscape,
     "le dessin « dessin » est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le "
     "sans protection, puis recommencez."},
    {"NoPage", kPdf, "NumberOfPages: 0\n", "le dessin « dessin » n’a aucune page."},
    {"PageOfNoSize", kPdf, "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaDimensions: 0 0\n",
     "la page du dessin « dessin » est vide : elle mesure 0 × 0 mm."},
    {"PageTooLarge", kPdf, "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaDimensions: 14401 300\n",
     "la page du dessin « dessin » est trop grande (5080,4 × 105,8 mm) : un PDF mesure au plus 5 080 mm de côté."},
    {"JpegCut", "\xFF\xD8\xFF\xE0\x00\x10JFIF", kA4Landscape,
     "l’image « dessin » est abîmée ou incomplète : elle ne peut pas être lue."},
    {"SixteenBitPngNotZlib", kPngNoSystemReads, kA4Landscape, kDamaged},
    {"JpegCutAtAThird", kJpegCutAtAThird, kA4Landscape, kDamaged},
    {"PngNotZlib", test::MakePng(2, 2, 8, 2, "", {{"IDAT", "not a zlib stream at all"}}), kA4Landscape, kDamaged},
    {"PngRowsCutShort", test::MakePng(100, 100, 8, 2, std::string(50 * 301, '\0')), kA4Landscape, kDamaged},
    {"PngClaimingTwoBillionPixelsASide", test::MakePng(2000000000, 2000000000, 8, 2, std::string(7, '\0')),
     kA4Landscape, kDamaged},
    // Transparent grey needs redrawing, on a few more pixels than an A3 page at 600 dpi.
    {"PngTooLargeToRedraw", test::MakeBlankPng(9000, 8000, 1, 0, 1, {{"tRNS", std::string(2, '\0')}}), kA4Landscape,
     "l’image « dessin » est trop grande (9 000 × 8 000 pixels) : le système en lit au plus 69 605 736, ceux "
     "d’une page A3 scannée à 600 points par pouce (7 016 × 9 921) ; réduisez-la, ou enregistrez-la en JPEG, puis "
     "recommencez."},
};

// The label becomes part of the test's name, so it must be unique in the table and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Designs, RefusedDesign, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& testInfo) { return testInfo.param.label; });

// An empty file is refused without any help from the tool. One that starts like a PDF goes to the
// tool, whose own message is then repeated to the user.
TEST_F(DesignForm, AnEmptyFileAndWhatTheFormFillerSaysOfABrokenPdf) {
    WriteFile("vide.pdf", "");
    EXPECT_EQ(Refusal("vide.pdf"), "le fichier « vide.pdf » est vide.");
    WriteFile(Utf8Path("cassé.pdf"), "%PDF-1.4\ngarbage");
    pdftk.saysOn["dump_data"] = "Error: Unexpected Exception in open_reader()";
    EXPECT_EQ(Refusal("cassé.pdf"),
              "le dessin « cassé.pdf » ne peut pas être lu : Error: Unexpected Exception in "
              "open_reader()");
    // The two designs and nothing else: a failed report leaves no file.
    EXPECT_EQ(FilesIn(".").size(), 2u);
}

// The pixels give the page through the density in the JFIF segment, whose bytes 01 2C are 300 dots
// per inch each way: 2480 / 300 × 25.4 is 209.97 mm and 3508 / 300 × 25.4 is 297.01. The two bytes
// before the end marker take the place of the scan.
TEST_F(DesignForm, AJpegIsWrappedAsItIsIntoAPdfThatLastsAsLongAsTheDesign) {
    const std::string jpeg = test::MakeJpegStart(0xC0, 8, 3, 2480, 3508,
                                                 {{0xE0, std::string("JFIF\0\x01\x02\x01\x01\x2C\x01\x2C\0\0", 14)}}) +
                             "\x12\x34\xFF\xD9";
    WriteFile("scan.jpg", jpeg);
    std::string wrapped;
    {
        // The inner block ends the design's life before the last checks, because the wrapped PDF
        // is deleted along with it.
        const Design design = Open("scan.jpg");
        EXPECT_EQ(design.kind(), DesignKind::Jpeg);
        EXPECT_NEAR(design.page().width, 210, 0.05);
        EXPECT_NEAR(design.page().height, 297, 0.05);
        EXPECT_TRUE(pdftk.calls.empty()) << "an image is measured by its own header";
        EXPECT_NE(design.pdf(), "scan.jpg");
        // Kept in a string as well, for the comparison with the form after the file itself is
        // gone.
        wrapped = ReadFile(design.pdf());
        EXPECT_TRUE(wrapped.starts_with("%PDF-1.4\n"));
        EXPECT_NE(wrapped.find("/Filter /DCTDecode"), std::string::npos);
        // The whole JPEG is found inside byte for byte, so it was not decoded and encoded again.
        EXPECT_NE(wrapped.find(jpeg), std::string::npos);

        ASSERT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", tools)), "");
        EXPECT_EQ(pdftk.calls.at(0)[3], design.pdf());
        // The scan, its wrapped PDF and the form; the second goes when the block ends.
        EXPECT_EQ(FilesIn(".").size(), 3u);
    }
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"formulaire.pdf", "scan.jpg"}));
    EXPECT_NE(ReadFile("formulaire.pdf").find(wrapped), std::string::npos);
}

TEST_F(DesignForm, APngWithTransparencyIsRedrawnByTheSystemAtItsOwnDensity) {
    // 2 x 1 pixels, red then transparent, 300 dpi.
    const std::string rows = std::string("\0\xFF\0\0\xFF\0\0\0\0", 9);
    // Colour type 6 has an alpha channel, so the single row is a filter byte and two pixels of
    // four bytes. 11811 pixels per metre come to 300 dots per inch, the last byte of the chunk
    // choosing the metre as the unit.
    WriteFile("logo.png", test::MakePng(2, 1, 8, 6, rows,
                                        {{"pHYs", test::BigEndian32(11811) + test::BigEndian32(11811) + '\x01'}}));
    const Design design = Open("logo.png");
    EXPECT_EQ(design.kind(), DesignKind::Png);
    const std::string wrapped = ReadFile(design.pdf());
    // Three colours are left where the file had four channels, so the alpha is gone from what is
    // embedded.
    EXPECT_NE(wrapped.find("/Width 2 /Height 1 /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 "
                           "/BitsPerComponent 8 /Columns 2 >> /ColorSpace /DeviceRGB"),
              std::string::npos)
        << wrapped.substr(0, 700);
    // Far too small a page for paper at 300 dpi: an A4 long side instead.
    EXPECT_NEAR(design.page().width, 297, 0.01);
    // Two pixels at 300 dots per inch would be about 0.17 mm wide. The long side is set to 297
    // instead, and the 2 to 1 shape makes the other 148.5.
    EXPECT_NEAR(design.page().height, 148.5, 0.01);
}

// Fails the background step in two ways, by the tool's refusal and then by cancelling. Each time
// the older form must keep its contents and be alone in its folder, so the new one cannot be
// written straight to the final name.
TEST_F(DesignForm, AFailedFormLeavesWhatHadItsNameAndNoTemporary) {
    WriteFile("dessin.pdf", kPdf);
    const Design design = Open("dessin.pdf");
    fs::create_directory(Utf8Path("Modèles"));
    WriteFile(Utf8Path("Modèles/diplome.pdf"), "the form of before");
    pdftk.saysOn["background"] = "Error: Failed to open background PDF file";
    EXPECT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "Modèles/diplome.pdf", tools)),
              "le dessin « dessin.pdf » n’a pas pu être mis sous les champs : Error: Failed to open background PDF "
              "file");
    EXPECT_EQ(ReadFile(Utf8Path("Modèles/diplome.pdf")), "the form of before");
    EXPECT_EQ(FilesIn("Modèles"), std::vector<std::string>{"diplome.pdf"});

    pdftk.saysOn.clear();
    // The fake's refusal was cleared just above and it ignores this flag, so the flag alone stops
    // the form.
    cancel = true;
    EXPECT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "Modèles/diplome.pdf", tools)),
              "le dessin « dessin.pdf » n’a pas pu être mis sous les champs : interrompu");
    EXPECT_EQ(ReadFile(Utf8Path("Modèles/diplome.pdf")), "the form of before");
    EXPECT_EQ(FilesIn("Modèles"), std::vector<std::string>{"diplome.pdf"});
}

TEST_F(DesignForm, NeverWritesOverTheDesignNorWithABoxOffThePage) {
    WriteFile("dessin.pdf", kPdf);
    // The folder has to exist for the spelling "sous/../dessin.pdf" below to lead back to the
    // design.
    fs::create_directory("sous");
    const Design design = Open("dessin.pdf");
    // Leaves the list empty, so that the check at the end shows both refusals came before the tool
    // was run.
    pdftk.calls.clear();
    for (const char* sameFile : {"dessin.pdf", "./dessin.pdf", "sous/../dessin.pdf"}) {
        EXPECT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), sameFile, tools)),
                  "le formulaire ne peut pas remplacer le dessin « dessin.pdf » : donnez-lui un autre nom.");
    }
    Placement offThePage = DefaultPlacement(design.page());
    // The box is 237.6 mm wide, so starting at 100 it ends at 337.6 on a page of 297.
    offThePage.name.box.x = 100;
    EXPECT_EQ(test::ReasonOf(MakeForm(design, offThePage, "f.pdf", tools)),
              "la case du nom (X 100, Y 78,2, L 237,6, H 20 mm) sort de la page, qui mesure 297 × 210 mm.");
    EXPECT_TRUE(pdftk.calls.empty());
    EXPECT_EQ(ReadFile("dessin.pdf"), kPdf);
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"dessin.pdf", "sous"}));
}

// Checks the command line for a sample, then the values put in the form. The files "f.pdf" here
// are plain text, which is enough since the fake never reads the form as a PDF.
TEST_F(DesignForm, TheSampleIsTheFormFilledWithALongNameAndFlattened) {
    WriteFile("f.pdf", "a form");
    WriteFile("essai.pdf", "the sample of before");
    ASSERT_EQ(test::ReasonOf(FillSample("f.pdf", "essai.pdf", tools)), "");
    ASSERT_EQ(pdftk.calls.size(), 1u);
    const auto& words = pdftk.calls[0];
    // The program, the form, "fill_form", the data file, "output", the result and "flatten".
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[1], "f.pdf");
    EXPECT_EQ(words[2], "fill_form");
    EXPECT_EQ(words[6], "flatten");
    // The fake's sample is the form data it was given, so the name can be compared with what
    // BuildFormData makes for the same sample name.
    EXPECT_EQ(test::FieldValue(ReadFile("essai.pdf"), "TextBox"),
              test::FieldValue(BuildFormData("f.pdf", kSampleFamilyName, kSampleFirstName, ""), "TextBox"));
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"essai.pdf", "f.pdf"}));

    // Each extra box shows its own name, to be told from the others.
    const std::vector<ExtraBox> extras = {{"Classe"}, {"Mention"}};
    ASSERT_EQ(test::ReasonOf(FillSample("f.pdf", "essai.pdf", tools, extras)), "");
    EXPECT_EQ(test::FieldValue(ReadFile("essai.pdf"), "Classe"), "Classe");
    EXPECT_EQ(test::FieldValue(ReadFile("essai.pdf"), "Mention"), "Mention");

    // The sample made just before is still listed after this failure, and the data file is not
    // left beside it.
    pdftk.saysOn["fill_form"] = "Error: not a form";
    EXPECT_EQ(test::ReasonOf(FillSample("f.pdf", "essai.pdf", tools)),
              "le diplôme d’essai n’a pas pu être fait : Error: not a form");
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"essai.pdf", "f.pdf"}));
}

// With the list window's list, the sample is its first row as the list
// fills it for the form's text fields; a box no column fills shows its own
// name.
TEST_F(DesignForm, TheSampleOfAListIsItsFirstRowAsTheListFillsIt) {
    WriteFile("f.pdf", "a form");
    std::vector<std::string> asked;
    // Keeps the field names it is asked for, and answers for three fields only. "Mention" gets no
    // value, which tests what happens to a box the list does not fill.
    const ListSample list{"Marie Dupont", {"Classe", "Option"}, [&](const std::vector<std::string>& textFields) {
                              asked = textFields;
                              return std::vector<FormField>{
                                  {"TextBox", "DUPONT Marie"}, {"TextBox1", "le 4 juillet 2026"}, {"classe", "3e B"}};
                          }};
    const std::vector<ExtraBox> extras = {{"classe"}, {"Mention"}};
    ASSERT_TRUE(FillSample("f.pdf", "essai.pdf", tools, extras, &list).ok());
    // The two fields that a form has in any case come first, then the extra boxes in their own
    // order.
    EXPECT_EQ(asked, (std::vector<std::string>{"TextBox", "TextBox1", "classe", "Mention"}));
    const std::string sample = ReadFile("essai.pdf");
    EXPECT_EQ(test::FieldValue(sample, "TextBox"), "DUPONT Marie");
    EXPECT_EQ(test::FieldValue(sample, "TextBox1"), "le 4 juillet 2026");
    EXPECT_EQ(test::FieldValue(sample, "classe"), "3e B");
    // With no answer from the list, the box falls back to its own name, as it does in a sample
    // made without a list.
    EXPECT_EQ(test::FieldValue(sample, "Mention"), "Mention");
    EXPECT_EQ(PreviewShownText(&list), "Aperçu : le diplôme d’essai de la première ligne de la liste, Marie Dupont");
}

// A form whose fonts cannot print the sample name makes no sample: the
// letters are named, nothing is filled.
TEST_F(DesignForm, NoSampleIsMadeOfAFormThatCannotPrintIt) {
    // This one has to be a real form, since its fonts are examined. Each letter they lack is named
    // once in the message, and the tool is never run.
    WriteFile("f.pdf", test::CertificateForm("Ascii", "Ascii"));
    EXPECT_EQ(test::ReasonOf(FillSample("f.pdf", "essai.pdf", tools)),
              "le diplôme d’essai n’a pas pu être fait : le formulaire ne sait pas imprimer « è », « ł », « ę », "
              "« Π », « α », « π », « δ », « ο », « ύ », « λ », « υ », « é », « А », « н », « а », « с », « т », "
              "« и », « я ».");
    EXPECT_TRUE(pdftk.calls.empty());
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"f.pdf"}));
}

// Runs the command-line program with its services replaced: its texts are gathered in strings, the
// search for the tool is answered here, and the tool is the fake. The base fixture is built first,
// so the scratch directory is there when the constructor writes the design.
class DesignProgram : public DesignForm {
protected:
    DesignProgram() {
        // Texts are appended, never replaced, so a test that runs the program several times clears
        // them in between.
        services.output = [this](std::string_view text) { output += text; };
        services.errors = [this](std::string_view text) { errors += text; };
        // Records each name asked for before answering, and gives none when a test has set the
        // tool as absent.
        services.findProgram = [this](const std::string& name) -> std::optional<std::string> {
            looked.push_back(name);
            if (!toolPresent) return std::nullopt;
            return "/outils/" + name;
        };
        services.run = pdftk.Runner();
        services.cancel = &cancel;
        WriteFile("dessin.pdf", kPdf);
    }

    int Run(const std::vector<std::string>& arguments) { return RunDesignProgram(arguments, services); }

    DesignServices services;
    std::string output, errors;
    std::vector<std::string> looked;
    bool toolPresent = true;
};

// The box left out of the command line is printed too, with its default place, so the printed
// options are enough to make the same form again. They use a decimal point, as typed, where the
// messages for reading use a comma.
TEST_F(DesignProgram, MakesTheFormAndSaysItsCasesAsTheyAreTyped) {
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf", "--nom", "30,60,237,25", "--champ", "Classe=30,120,100,10,12",
                   "--exemple", "essai.pdf"}),
              kFormMade)
        << errors;
    EXPECT_EQ(output,
              "Formulaire « f.pdf » fait d’après « dessin.pdf », page de 297 × 210 mm.\n"
              "Ses cases : --nom 30,60,237,25 --date 29.7,174.7,80,8 --champ Classe=30,120,100,10,12\n"
              "Diplôme d’essai : « essai.pdf ».\n");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(looked, std::vector<std::string>{"pdftk.exe"});
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"dessin.pdf", "essai.pdf", "f.pdf"}));
}

// The line between the two statuses is whether the form was made. Extra pages or a failed sample
// only warn, while a box off the page, a name already taken by the design, a missing option or a
// missing tool leave no new form.
TEST_F(DesignProgram, WarningsAreStatusOneAndFailuresStatusTwo) {
    pdftk.pageReport = "NumberOfPages: 2\n" + kA4Landscape.substr(kA4Landscape.find('\n') + 1);
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf"}), kFormMadeWithWarnings);
    EXPECT_EQ(errors,
              "tamsel-modele : attention : le dessin « dessin.pdf » a 2 pages : seule la première sert de "
              "fond au formulaire.\n");

    errors.clear();
    pdftk.pageReport = kA4Landscape;
    // Stays set for the rest of the test. The later runs ask for no sample, so it does not touch
    // them.
    pdftk.saysOn["fill_form"] = "Error";
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf", "--exemple", "essai.pdf"}), kFormMadeWithWarnings);
    EXPECT_EQ(errors, "tamsel-modele : attention : le diplôme d’essai n’a pas pu être fait : Error\n");

    errors.clear();
    // The box ends at 205 + 8 = 213 mm on a page 210 high; the extra box of the next run ends at
    // 250 + 80 = 330 on one 297 wide.
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf", "--date", "0,205,80,8"}), kNothingMade);
    EXPECT_EQ(errors,
              "tamsel-modele : la case de la date (X 0, Y 205, L 80, H 8 mm) sort de la page, qui mesure 297 × "
              "210 mm.\n");

    errors.clear();
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf", "--champ", "Classe=250,100,80,8"}), kNothingMade);
    EXPECT_EQ(errors,
              "tamsel-modele : la case « Classe » (X 250, Y 100, L 80, H 8 mm) sort de la page, qui mesure 297 × "
              "210 mm.\n");

    errors.clear();
    EXPECT_EQ(Run({"dessin.pdf", "-o", "dessin.pdf"}), kNothingMade);
    EXPECT_EQ(errors,
              "tamsel-modele : le formulaire ne peut pas remplacer le dessin « dessin.pdf » : donnez-lui un "
              "autre nom.\n");
    // Read after the refusal, to be sure that not even a partial form was written over the design.
    EXPECT_EQ(ReadFile("dessin.pdf"), kPdf);

    errors.clear();
    EXPECT_EQ(Run({"dessin.pdf"}), kNothingMade);
    EXPECT_EQ(errors,
              "tamsel-modele : il manque le nom du formulaire à écrire (-o FORMULAIRE).\n"
              "Pour l’aide : tamsel-modele --help\n");

    errors.clear();
    toolPresent = false;
    EXPECT_EQ(Run({"dessin.pdf", "-o", "g.pdf"}), kNothingMade);
    EXPECT_TRUE(errors.starts_with("tamsel-modele : ") && errors.find("pdftk.exe") != std::string::npos) << errors;
    EXPECT_FALSE(fs::exists("g.pdf"));
}

// Printed paper: the form without the design, every box moved by the
// printer's offset, the test page's frames where the ink will fall; the
// cases are said as typed, with the offset, to be typed again.
TEST_F(DesignProgram, MakesAFormForPrintedPaperWithItsOffsetAndTestPage) {
    EXPECT_EQ(Run({"dessin.pdf", "-o", "f.pdf", "--sans-fond", "--nom", "30,60,237,25", "--champ",
                   "Classe=30,120,100,10", "--decalage", "1.5,-2", "--mire", "mire.pdf", "--exemple", "essai.pdf"}),
              kFormMade)
        << errors;
    // The boxes are printed where they were typed and the offset beside them. If they were printed
    // already moved, typing the line again would shift them twice.
    EXPECT_EQ(output,
              "Formulaire « f.pdf » fait d’après « dessin.pdf », page de 297 × 210 mm, sans le dessin : pour du "
              "papier déjà imprimé, à imprimer à 100 %.\n"
              "Ses cases : --nom 30,60,237,25 --date 29.7,174.7,80,8 --champ Classe=30,120,100,10 --decalage "
              "1.5,-2\n"
              "Diplôme d’essai : « essai.pdf ».\n"
              "Page d’essai de l’imprimante : « mire.pdf ».\n");
    EXPECT_EQ(errors, "");
    // Worked out from the points of the report, not from 297 and 210: the files are compared byte
    // for byte, and the rounded size could change the digits in them.
    const PageSize page = {841.89 / kPointsPerMillimetre, 595.28 / kPointsPerMillimetre};
    Placement moved = DefaultPlacement(page);
    // The offset adds 1.5 across and takes 2 off the height: 30 and 60 become 31.5 and 58, and the
    // extra box goes from 30 and 120 to 31.5 and 118.
    moved.name.box = {31.5, 58, 237, 25};
    moved.date.box.x += 1.5;
    moved.date.box.y -= 2;
    moved.extras = {{"Classe", {{31.5, 118, 100, 10}, kAutomaticSize, Alignment::Centre}}};
    EXPECT_EQ(ReadFile("f.pdf"), PrintedAtTrueSize(FillFormTemplate(EmbeddedFormTemplate(), page, moved)));
    EXPECT_EQ(ReadFile("mire.pdf"), TestPagePdf(page, moved));
    // Filling the sample still runs the tool, so the list is not empty; it is only the background
    // step that must be absent.
    for (const auto& words : pdftk.calls) EXPECT_NE(words.at(2), "background");
    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"dessin.pdf", "essai.pdf", "f.pdf", "mire.pdf"}));

    // An offset that takes a box off the page makes nothing.
    errors.clear();
    EXPECT_EQ(Run({"dessin.pdf", "-o", "g.pdf", "--sans-fond", "--decalage", "0,40"}), kNothingMade);
    EXPECT_EQ(errors,
              "tamsel-modele : la case de la date (X 29,7, Y 214,7, L 80, H 8 mm) sort de la page, qui mesure 297 × "
              "210 mm.\n");
    EXPECT_FALSE(fs::exists("g.pdf"));

    // A page too small for the ruler still has its form, with a warning.
    errors.clear();
    output.clear();
    // 283.46 by 141.73 points are 100 by 50 mm, under the 120 by 60 that the ruler and its caption
    // need. The form has no such need and is made all the same.
    pdftk.pageReport =
        "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaRotation: 0\nPageMediaRect: 0 0 "
        "283.46 141.73\nPageMediaDimensions: 283.46 141.73\n";
    EXPECT_EQ(Run({"dessin.pdf", "-o", "carte.pdf", "--sans-fond", "--mire", "mire-carte.pdf"}), kFormMadeWithWarnings);
    EXPECT_EQ(errors,
              "tamsel-modele : attention : la page d’essai « mire-carte.pdf » n’a pas été faite : la page du dessin "
              "mesure 100 × 50 mm, et la règle de 10 cm et sa légende demandent au moins 120 × 60 mm.\n");
    EXPECT_TRUE(fs::exists("carte.pdf"));
    EXPECT_FALSE(fs::exists("mire-carte.pdf"));
}

// One command line that must be refused, with the message expected for it.
struct Unwritten {
    const char* label;
    std::vector<std::string> arguments;
    // Extra files for the case, or null for none. It is a plain function pointer, so a lambda
    // given here can capture nothing.
    void (*arrange)();
    std::string said;  // after "tamsel-modele : "
};

class DesignProgramRefusal : public DesignProgram, public testing::WithParamInterface<Unwritten> {};

// What the program would write is checked before the design is read: never
// over the design or the form, and where it can be written, or it says why.
TEST_P(DesignProgramRefusal, SaysWhatCannotBeWrittenAndMakesNothing) {
    // The folder and the file made first are there for the cases that name them as targets. The
    // listings are taken after the case's own arrangement, so that any difference at the end comes
    // from the program.
    const Unwritten& c = GetParam();
    fs::create_directory("sortie");
    WriteFile("fichier", "the user's");
    if (c.arrange != nullptr) c.arrange();
    const std::vector<std::string> before = FilesIn(".");
    const std::vector<std::string> beforeInFolder = FilesIn("sortie");
    EXPECT_EQ(Run(c.arguments), kNothingMade);
    EXPECT_EQ(errors, "tamsel-modele : " + c.said + "\n");
    // Not even a report was asked for, which places the check of the names ahead of the reading of
    // the design.
    EXPECT_TRUE(pdftk.calls.empty()) << "the design was read";
    EXPECT_EQ(FilesIn("."), before);
    EXPECT_EQ(FilesIn("sortie"), beforeInFolder);
    EXPECT_EQ(ReadFile("dessin.pdf"), kPdf);
}

// Names are compared as files, so "./", a doubled slash or other capitals do not make a different
// one, and the form's name is protected even before the form exists. Messages repeat the name as
// it was typed. For a folder they propose a file inside it, "diplome.pdf" for the form and
// "essai.pdf" for the sample, without doubling a slash already there.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignProgramRefusal,
    testing::Values(
        Unwritten{"ASampleOverTheDesign",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", "dessin.pdf"},
                  nullptr,
                  "le diplôme d’essai « dessin.pdf » remplacerait le dessin : donnez-lui un autre nom."},
        Unwritten{"ASampleOverTheDesignSpeltOtherwise",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", ".//DESSIN.pdf"},
                  nullptr,
                  "le diplôme d’essai « .//DESSIN.pdf » remplacerait le dessin : donnez-lui un autre nom."},
        Unwritten{"ASampleOverTheForm",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", "f.pdf"},
                  nullptr,
                  "le diplôme d’essai « f.pdf » remplacerait le formulaire « f.pdf » : donnez-lui un autre nom."},
        Unwritten{"ASampleOverAnExistingFormInOtherCase",
                  {"dessin.pdf", "-o", "sortie/f.pdf", "--exemple", "./sortie/F.PDF"},
                  [] { WriteFile("sortie/f.pdf", "the school's form"); },
                  "le diplôme d’essai « ./sortie/F.PDF » remplacerait le formulaire « sortie/f.pdf » : donnez-lui un "
                  "autre nom."},
        Unwritten{
            "AFormInAMissingFolder",
            {"dessin.pdf", "-o", "nodir/f.pdf"},
            nullptr,
            "le formulaire « nodir/f.pdf » ne peut pas être écrit dans le dossier « nodir » : le dossier n’existe "
            "pas."},
        Unwritten{"AFormInAFile",
                  {"dessin.pdf", "-o", "fichier/f.pdf"},
                  nullptr,
                  "le formulaire « fichier/f.pdf » ne peut pas être écrit dans le dossier « fichier » : le dossier "
                  "n’existe pas."},
        Unwritten{"ASampleInAMissingFolder",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", "nodir/essai.pdf"},
                  nullptr,
                  "le diplôme d’essai « nodir/essai.pdf » ne peut pas être écrit dans le dossier « nodir » : le "
                  "dossier n’existe pas."},
        Unwritten{"AFormNamedAsAFolder",
                  {"dessin.pdf", "-o", "./"},
                  nullptr,
                  "le formulaire « ./ » est un dossier : donnez le nom d’un fichier, par exemple « ./diplome.pdf »."},
        Unwritten{"AFormThatIsAFolder",
                  {"dessin.pdf", "-o", "sortie"},
                  nullptr,
                  "le formulaire « sortie » est un dossier : donnez le nom d’un fichier, par exemple « "
                  "sortie/diplome.pdf »."},
        Unwritten{"ATestPageOverTheDesign",
                  {"dessin.pdf", "-o", "f.pdf", "--mire", "dessin.pdf"},
                  nullptr,
                  "la page d’essai « dessin.pdf » remplacerait le dessin : donnez-lui un autre nom."},
        Unwritten{"ATestPageOverTheForm",
                  {"dessin.pdf", "-o", "f.pdf", "--sans-fond", "--mire", "./f.pdf"},
                  nullptr,
                  "la page d’essai « ./f.pdf » remplacerait le formulaire « f.pdf » : donnez-lui un autre nom."},
        Unwritten{"ATestPageOverTheSample",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", "essai.pdf", "--mire", "essai.pdf"},
                  nullptr,
                  "la page d’essai « essai.pdf » remplacerait le diplôme d’essai : donnez-lui un autre nom."},
        Unwritten{"ATestPageInAMissingFolder",
                  {"dessin.pdf", "-o", "f.pdf", "--mire", "nodir/mire.pdf"},
                  nullptr,
                  "la page d’essai « nodir/mire.pdf » ne peut pas être écrite dans le dossier « nodir » : le "
                  "dossier n’existe pas."},
        Unwritten{"ASampleThatIsAFolder",
                  {"dessin.pdf", "-o", "f.pdf", "--exemple", "sortie"},
                  nullptr,
                  "le diplôme d’essai « sortie » est un dossier : donnez le nom d’un fichier, par exemple « "
                  "sortie/essai.pdf »."}),
    [](const testing::TestParamInfo<Unwritten>& testInfo) { return testInfo.param.label; });

// Both options are answered without a design or a form name and without running the tool, and they
// return the same status as a form that was made.
TEST_F(DesignProgram, HelpAndVersion) {
    EXPECT_EQ(Run({"--help"}), kFormMade);
    EXPECT_EQ(output, DesignUsage());
    output.clear();
    EXPECT_EQ(Run({"--version"}), kFormMade);
    EXPECT_EQ(output, "tamsel-modele " TAMSEL_VERSION "\n");
    EXPECT_TRUE(pdftk.calls.empty());
}

}  // namespace
}  // namespace tamsel::design
