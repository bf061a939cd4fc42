// Pictures put into a form: PNG transparency split into a soft mask,
// pictures refused with the reason, the pictures' drawing on the form's page.

#include "design/form_pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "pdf/pdf_file.h"
#include "tests/design/design_files.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel::design {
namespace {

using test::BigEndian32;
using test::MakePng;

// Inflates zlib data into a buffer one byte larger than the size expected. The spare byte lets a
// result that is one byte too long come back whole and fail the caller's comparison, and gives
// zlib room to write even when the expected size is 0.
std::string Inflated(const std::string& compressed, std::size_t size) {
    // On entry `length` is the room available and on return the number of bytes written, hence the
    // resize below. A result longer than the buffer makes uncompress return something other than
    // Z_OK, which is recorded without ending the test.
    std::string out(size + 1, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(compressed.data()), static_cast<uLong>(compressed.size())),
              Z_OK);
    out.resize(length);
    return out;
}

// One PNG and the two planes it must give. The label becomes part of a test name, so it has to be
// unique and made of letters, digits or underscores.
struct AlphaCase {
    const char* label;
    std::string png;
    bool grey;
    std::string colour, alpha;  // as drawn, 8 bits a sample
};

// Two entries, red then blue. The length is given because the bytes contain zeros, and the
// definition stands before the table below, which reads it while being initialised.
const std::string kPalette = std::string("\xFF\x00\x00\x00\x00\xFF", 6);

// Each row starts with its filter byte. Sixteen-bit samples keep their high byte: 80 01 gives 80.
// A tRNS chunk shorter than the palette leaves the remaining entries opaque, so index 1 gets FF.
// In FilteredRows the first row adds the left pixel, 10 80 then 05 7F giving 10 80 15 FF; the
// second adds 01 to the row above, giving 11 81 16 00, the last byte wrapping round from FF.
const AlphaCase kAlphaCases[] = {
    {"ColourAndAlpha", MakePng(2, 1, 8, 6, std::string("\0\x10\x20\x30\x00\x40\x50\x60\xFF", 9)), false,
     "\x10\x20\x30\x40\x50\x60", std::string("\x00\xFF", 2)},
    {"GreyAndAlphaOfSixteenBits", MakePng(2, 1, 16, 4, std::string("\0\x80\x01\xFF\xFF\x20\x02\x00\x03", 9)), true,
     "\x80\x20", std::string("\xFF\x00", 2)},
    {"PaletteWithTransparentEntries",
     MakePng(3, 1, 8, 3, std::string("\0\x00\x01\x00", 4), {{"PLTE", kPalette}, {"tRNS", std::string("\x00", 1)}}),
     false, std::string("\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00", 9), std::string("\x00\xFF\x00", 3)},
    {"ColourWithATransparentColour",
     MakePng(2, 1, 8, 2, std::string("\0\xFF\xFF\xFF\x01\x02\x03", 7),
             {{"tRNS", std::string("\0\xFF\0\xFF\0\xFF", 6)}}),
     false, "\xFF\xFF\xFF\x01\x02\x03", std::string("\x00\xFF", 2)},
    // Rows filtered by the left pixel, then by the one above.
    {"FilteredRows", MakePng(2, 2, 8, 4, std::string("\x01\x10\x80\x05\x7F\x02\x01\x01\x01\x01", 10)), true,
     "\x10\x15\x11\x16", std::string("\x80\xFF\x81\x00", 4)},
};

class PngAlpha : public testing::TestWithParam<AlphaCase> {};

// The entries are compared as a whole string, so the colours must come out at 8 bits whatever the
// PNG's depth, a palette must be resolved to RGB, and no /Predictor may appear: the rows are
// stored without filter bytes.
TEST_P(PngAlpha, IsSplitFromTheColours) {
    const AlphaCase& c = GetParam();
    const std::optional<FormImage> image = SplitPngAlpha(c.png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->entries, std::string("/Filter /FlateDecode /ColorSpace ") +
                                  (c.grey ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8");
    EXPECT_EQ(Inflated(image->data, c.colour.size()), c.colour);
    EXPECT_EQ(Inflated(image->alpha, c.alpha.size()), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngAlpha, testing::ValuesIn(kAlphaCases),
                         [](const testing::TestParamInfo<AlphaCase>& testInfo) { return testInfo.param.label; });

// A plain TEST may share the name PngAlpha with the fixture, because the parameterised tests are
// registered as Kinds/PngAlpha.
TEST(PngAlpha, NoneForWhatItDoesNotSplit) {
    // Apart from the defect noted beside it, an entry is well formed: the opaque picture has its 1
    // + 2 × 3 bytes, while the short one has 8 where a row of two RGBA pixels needs 1 + 2 × 4 = 9.
    // PNG defines filters 0 to 4, so 7 is unknown.
    const std::string cases[] = {
        MakePng(2, 1, 8, 2, std::string(7, '\0')),                                                        // opaque
        MakePng(2, 2, 8, 6, std::string(2 * 9, '\0'), {}, 1),                                             // interlaced
        MakePng(8, 1, 1, 3, std::string(2, '\0'), {{"PLTE", kPalette}, {"tRNS", std::string(1, '\0')}}),  // 1 bit
        MakePng(2, 1, 8, 6, std::string(8, '\0')),                           // rows cut short
        MakePng(2, 1, 8, 6, std::string("\x07", 1) + std::string(8, '\0')),  // an unknown filter
        "GIF89a",
    };
    for (const std::string& png : cases) EXPECT_FALSE(SplitPngAlpha(png)) << testing::PrintToString(png);
}

class FormPictureFile : public testing::Test {
protected:
    // The tests write and read files by bare names, so they count on this directory being the
    // working folder for as long as the fixture lives.
    test::ScratchDirectory scratch;
};

TEST_F(FormPictureFile, WhatCannotBeAPictureIsRefusedWithItsReason) {
    test::WriteFile("vide.png", "");
    test::WriteFile("dessin.png", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // Four rows of 17 bytes: a filter byte and four RGBA pixels. The picture is valid until it is
    // cut below.
    const std::string png = MakePng(4, 4, 8, 6, std::string(4 * 17, '\0'));
    // The closing IEND chunk takes 12 bytes, so cutting 20 also reaches into the chunk before it.
    test::WriteFile("coupe.png", png.substr(0, png.size() - 20));
    test::WriteFile("grande.png", test::MakeBlankPng(9000, 9000, 8, 6, 4));
    // The file absente.png is deliberately not written. The reasons are compared by their
    // beginning: what follows, such as the system's own message or the largest size it reads, is
    // left open.
    const std::pair<const char*, std::string> cases[] = {
        {"absente.png", "impossible de lire l’image « absente.png » : "},
        {"vide.png", "le fichier « vide.png » est vide."},
        {"dessin.png",
         "le fichier « dessin.png » n’est pas une image JPEG ou PNG : enregistrez la signature ou le tampon dans l’un "
         "de ces formats, puis recommencez."},
        {"coupe.png", "l’image « coupe.png » est abîmée ou incomplète : elle ne peut pas être lue."},
        {"grande.png", "l’image « grande.png » est trop grande (9 000 × 9 000 pixels) : le système en lit au plus "},
    };
    for (const auto& [file, reason] : cases) {
        const Result<FormImage> read = ReadFormImage(file);
        // Stops at the first file that is accepted, since there would be no reason to read below.
        ASSERT_FALSE(read.ok()) << file;
        EXPECT_TRUE(read.reason().starts_with(reason)) << read.reason();
    }
}

TEST_F(FormPictureFile, AnOpaqueScanKeepsItsBytesAndATransparentPngItsMask) {
    const std::string opaque = MakePng(2, 1, 8, 2, std::string(7, '\0'));
    test::WriteFile("scan.png", opaque);
    test::WriteFile("signature.png", MakePng(2, 1, 8, 6, std::string(9, '\0')));
    const Result<FormImage> scan = ReadFormImage("scan.png");
    ASSERT_TRUE(scan.ok()) << scan.reason();
    EXPECT_TRUE(scan->alpha.empty());
    // Predictor 15 tells a PDF reader that the rows still carry PNG filter bytes, which is what
    // lets the compressed data be taken over without being decoded.
    EXPECT_NE(scan->entries.find("/Predictor 15"), std::string::npos) << "its rows as they are";
    const Result<FormImage> signature = ReadFormImage("signature.png");
    ASSERT_TRUE(signature.ok()) << signature.reason();
    EXPECT_FALSE(signature->alpha.empty());
}

// A page of 200 × 100 points with its box shown from (10, 20), its
// resources those of its parent.
std::string SmallPage() {
    // Objects are numbered from 1 in the order listed, and the references rely on it. The
    // /TamselImage1 inherited from the parent forces new pictures to start at 2, and /Length 8
    // counts the drawing with its first line end.
    return test::ClassicPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /TamselImage1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 220 130] /CropBox [10 20 210 120] /Contents 4 0 R >>",
        "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\nstream\n\nendstream",
    });
}

TEST(FormWithImages, EachPictureFittedAndCentredInItsBoxOverThePage) {
    FormImage square;
    square.width = square.height = 40;
    // No /Filter here, so the data is the raw 40 × 40 = 1600 grey bytes.
    square.entries = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    square.data = std::string(1600, '\x80');
    FormImage masked = square;
    // A non-empty alpha is what marks a picture as masked; its content is not decoded in this
    // test.
    masked.alpha = "mask";
    // A box twice as wide as high: the square is as high as the box, in its middle.
    const Box box{0, 0, 50 / kPointsPerMillimetre, 25 / kPointsPerMillimetre};
    // Both pictures use the same box, so their drawings differ by the mask alone. The square
    // becomes 25 points wide and high: x is 10 + (50 − 25) / 2 = 22.5, and y is 120 − 25 = 95, as
    // boxes are measured from the top left of the visible page while PDF counts upwards.
    const std::string pdf = FormWithImages(SmallPage(), {{square, box}, {masked, box}});
    test::ExpectConsistentPdf(pdf);
    const pdf::ClassicFile file(pdf);
    const pdf::Object page = file.Read(3);
    // The resources are looked up on the page itself although the original had them on its parent:
    // a page's own dictionary hides the inherited one, so the inherited entries must be copied
    // into it.
    const pdf::Object* xobjects = page.Find("/Resources")->Find("/XObject");
    ASSERT_NE(xobjects, nullptr);
    EXPECT_NE(xobjects->Find("/TamselImage1"), nullptr) << "the page's own stays";
    ASSERT_NE(xobjects->Find("/TamselImage2"), nullptr);
    ASSERT_NE(xobjects->Find("/TamselImage3"), nullptr);
    EXPECT_NE(page.Find("/Resources")->Find("/ExtGState")->Find("/TamselMultiply1"), nullptr);
    EXPECT_EQ(pdf::Write(*page.Find("/Contents")), "[10 0 R 4 0 R 11 0 R]") << "the page's drawing first, then theirs";
    // The leading Q restores the graphics state saved ahead of the page's own drawing, so whatever
    // that drawing changed cannot shift the pictures. The opaque picture is drawn with the
    // multiply state, the masked one without it.
    EXPECT_NE(pdf.find("stream\nQ q /TamselMultiply1 gs 25.00 0.00 0.00 25.00 22.50 95.00 cm /TamselImage2 Do Q q "
                       "25.00 0.00 0.00 25.00 22.50 95.00 cm /TamselImage3 Do Q\nendstream"),
              std::string::npos)
        << pdf.substr(SmallPage().size());
    EXPECT_NE(pdf.find("/SMask "), std::string::npos);
}

TEST(FormWithImages, ATurnedPageIsNotOfTheShapeRead) {
    const std::string turned = test::ClassicPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Rotate 90 >>",
    });
    // The box lies well within the page, which leaves /Rotate as the reason for the exception.
    EXPECT_THROW(FormWithImages(turned, {{FormImage{1, 1, 1, "", "x", ""}, Box{0, 0, 10, 10}}}), pdf::ShapeError);
}

}  // namespace
}  // namespace tamsel::design
