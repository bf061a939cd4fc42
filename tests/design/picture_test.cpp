// Pictures as a design: what is read of a JPEG's and a PNG's header, which
// of them PDF can hold as they are, the page each gets, and the PDF that
// shows it.

#include "design/picture.h"

#include <gtest/gtest.h>

#include "tests/design/design_files.h"

namespace tamsel::design {
namespace {

using test::BigEndian32;
using test::ExifOrientation;
using test::ExpectConsistentPdf;
using test::MakeJpegStart;
using test::MakePng;

// Builds the body of a JFIF APP0 segment: the tag with its NUL, version 1.2, the unit, the density
// across and down as two big-endian bytes each, and a thumbnail of 0 x 0. A density of 300 is
// 0x012C, so it goes in as 01 2C, twice. The length 7 is spelled out because the literal holds a
// NUL, at which a plain C string would end.
std::string Jfif(int unit, int density) {
    return std::string("JFIF\0\x01\x02", 7) + static_cast<char>(unit) + static_cast<char>(density >> 8) +
           static_cast<char>(density & 0xFF) + static_cast<char>(density >> 8) + static_cast<char>(density & 0xFF) +
           std::string(2, '\0');
}

// One JPEG header and what ReadJpeg must make of it. The frame byte is the second byte of the
// start-of-frame marker, and the segments are handed to MakeJpegStart along with it. A density of
// 0 means that the file says none, and orientation 1 that it is shown as stored.
struct JpegCase {
    const char* label;
    unsigned char frame;
    int precision;
    int components;
    std::vector<test::JpegSegment> segments;
    const char* entries;  // empty: PDF cannot hold it as it is
    double dotsPerInch;
    int orientation;
};

class JpegHeader : public testing::TestWithParam<JpegCase> {};

// Even a picture PDF cannot hold comes back as a Picture with its size, density and turn. What
// marks it is that both imageEntries and data are empty, and callers tell the two kinds apart by
// that.
TEST_P(JpegHeader, GivesTheEntriesDensityAndTurnOfTheFile) {
    const JpegCase& c = GetParam();
    const std::string jpeg = MakeJpegStart(c.frame, c.precision, c.components, 640, 480, c.segments);
    const std::optional<Picture> picture = ReadJpeg(jpeg);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640u);
    EXPECT_EQ(picture->height, 480u);
    EXPECT_EQ(picture->imageEntries, c.entries);
    EXPECT_EQ(picture->data, *c.entries ? jpeg : "") << "the bytes go into the PDF unchanged";
    EXPECT_NEAR(picture->dotsPerInch, c.dotsPerInch, 0.01);
    EXPECT_EQ(picture->orientation, c.orientation);
}

// Frames C0, C1 and C2 with 8 bits and 1, 3 or 4 components get entries; C3, C9, 12 bits or 2
// components get none. Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 becomes 118
// x 2.54 = 299.72. Four components take the inverting /Decode when the Adobe segment is there, and
// go without it otherwise. An Exif orientation of 9 lies outside 1 to 8 and counts as 1.
const JpegCase kJpegCases[] = {
    {"BaselineGrey", 0xC0, 8, 1, {}, "/Filter /DCTDecode /ColorSpace /DeviceGray /BitsPerComponent 8", 0, 1},
    {"BaselineColourAt300Dpi",
     0xC0,
     8,
     3,
     {{0xE0, Jfif(1, 300)}},
     "/Filter /DCTDecode /ColorSpace /DeviceRGB /BitsPerComponent 8",
     300,
     1},
    {"ProgressiveInDotsPerCentimetre",
     0xC2,
     8,
     3,
     {{0xE0, Jfif(2, 118)}},
     "/Filter /DCTDecode /ColorSpace /DeviceRGB /BitsPerComponent 8",
     299.72,
     1},
    {"AdobeCmykIsInverted",
     0xC1,
     8,
     4,
     {{0xEE, std::string("Adobe\0\x64\0\0\0\0\x02", 12)}},
     "/Filter /DCTDecode /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0]",
     0,
     1},
    {"PlainCmyk", 0xC0, 8, 4, {}, "/Filter /DCTDecode /ColorSpace /DeviceCMYK /BitsPerComponent 8", 0, 1},
    {"ExifTurnedBigEndian",
     0xC0,
     8,
     3,
     {{0xE1, ExifOrientation(6, true)}},
     "/Filter /DCTDecode /ColorSpace /DeviceRGB /BitsPerComponent 8",
     0,
     6},
    {"ExifTurnedLittleEndian",
     0xC0,
     8,
     3,
     {{0xE0, Jfif(1, 72)}, {0xE1, ExifOrientation(8, false)}},
     "/Filter /DCTDecode /ColorSpace /DeviceRGB /BitsPerComponent 8",
     72,
     8},
    {"ExifOrientationOutOfRange",
     0xC0,
     8,
     1,
     {{0xE1, ExifOrientation(9, true)}},
     "/Filter /DCTDecode /ColorSpace "
     "/DeviceGray /BitsPerComponent 8",
     0,
     1},
    {"LosslessNeedsTheSystem", 0xC3, 8, 3, {}, "", 0, 1},
    {"TwelveBitsNeedTheSystem", 0xC1, 12, 3, {}, "", 0, 1},
    {"ArithmeticNeedsTheSystem", 0xC9, 8, 3, {}, "", 0, 1},
    {"TwoComponentsNeedTheSystem", 0xC0, 8, 2, {}, "", 0, 1},
};

// The label becomes part of the test's name, so it must be unique within its table and made of
// letters, digits and underscores; GoogleTest refuses anything else when the program starts.
INSTANTIATE_TEST_SUITE_P(Kinds, JpegHeader, testing::ValuesIn(kJpegCases),
                         [](const testing::TestParamInfo<JpegCase>& testInfo) { return testInfo.param.label; });

// None is kept for bytes whose header cannot be read to its end, unlike a readable header of a
// kind PDF cannot hold, which still gives a Picture with empty entries.
TEST(JpegHeader, WhatIsNotAWholeJpegHeaderIsNone) {
    const std::string whole = MakeJpegStart(0xC0, 8, 3, 640, 480);
    // Cases with a NUL inside are built with an explicit length, or they would end at that NUL and
    // test something shorter. In the last one the segment length is 1, while that field counts its
    // own two bytes and so can never be below 2.
    const std::string cases[] = {
        "",
        "GIF89a",
        "\xFF\xD8",
        whole.substr(0, whole.size() - 10 - 2),                // cut inside the frame header
        MakeJpegStart(0xC0, 8, 3, 640, 0),                     // a height given later, by a DNL marker
        "\xFF\xD8\xFF\xDA" + whole.substr(2),                  // a scan before any frame
        std::string("\xFF\xD8\x00\x00", 4) + whole.substr(2),  // no marker where one must be
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),            // a length shorter than itself
    };
    // PrintToString escapes the bytes that cannot be printed, so a failure shows which case it
    // was.
    for (const std::string& bytes : cases) EXPECT_FALSE(ReadJpeg(bytes)) << testing::PrintToString(bytes);
}

// One PNG header, given by its bit depth, colour type, extra chunks and interlace method, with the
// image entries expected for it.
struct PngCase {
    const char* label;
    int depth;
    int colourType;
    std::vector<test::PngChunk> extra;
    int interlace;
    const char* entries;  // empty: PDF cannot hold it as it is
};

class PngHeader : public testing::TestWithParam<PngCase> {};

TEST_P(PngHeader, GivesTheEntriesOfWhatPdfHoldsAsItIs) {
    const PngCase& c = GetParam();
    // Four rows of a filter byte and 5 pixels of 3 bytes, 64 bytes in all. That fits 8-bit colour;
    // the other depths and colour types get the same bytes, which does no harm here because this
    // test does not look at whether the picture is complete.
    const std::string rows(4 * (1 + 3 * 5), '\0');
    const std::optional<Picture> picture = ReadPng(MakePng(5, 4, c.depth, c.colourType, rows, c.extra, c.interlace));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 5u);
    EXPECT_EQ(picture->height, 4u);
    EXPECT_EQ(picture->imageEntries, c.entries);
    // Entries and data go together: either both are filled or both are empty.
    EXPECT_EQ(picture->data.empty(), *c.entries == '\0');
}

// The compressed rows go into the PDF as they are, so /DecodeParms must repeat the PNG's own
// layout for the viewer to undo the row filters. A palette image has one value a pixel, hence
// /Colors 1. Its 6 palette bytes are 2 colours, so the highest index written is 1. A palette image
// without PLTE, an alpha channel, a tRNS chunk, interlacing or 16 bits leaves the entries empty.
const PngCase kPngCases[] = {
    {"Colour",
     8,
     2,
     {},
     0,
     "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 5 >> "
     "/ColorSpace /DeviceRGB /BitsPerComponent 8"},
    {"OneBitGrey",
     1,
     0,
     {},
     0,
     "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns 5 >> "
     "/ColorSpace /DeviceGray /BitsPerComponent 1"},
    {"Palette",
     4,
     3,
     {{"PLTE", std::string("\xFF\x00\x10\x00\xAB\xFF", 6)}},
     0,
     "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 4 /Columns 5 >> "
     "/ColorSpace [/Indexed /DeviceRGB 1 <FF001000ABFF>] /BitsPerComponent 4"},
    {"PaletteWithoutItsColours", 8, 3, {}, 0, ""},
    {"ColourWithAlpha", 8, 6, {}, 0, ""},
    {"GreyWithAlpha", 8, 4, {}, 0, ""},
    {"TransparentColour", 8, 2, {{"tRNS", std::string(6, '\0')}}, 0, ""},
    {"Interlaced", 8, 2, {}, 1, ""},
    {"SixteenBits", 16, 2, {}, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PngHeader, testing::ValuesIn(kPngCases),
                         [](const testing::TestParamInfo<PngCase>& testInfo) { return testInfo.param.label; });

// The extra IDAT holding "first" comes before the one MakePng writes for the rows, whose zlib
// stream starts with 78 01. Finding the two back to back shows that the chunks are joined without
// their lengths, types or checksums.
TEST(PngHeader, ImageDataOfEveryChunkInOrderAndTheDensity) {
    const std::string rows(2 * 4, '\x07');
    // pHYs counts pixels per metre when its last byte is 1: 11811 x 0.0254 is 299.9994 dots per
    // inch, hence the tolerance further down.
    const std::string png =
        MakePng(1, 2, 8, 2, rows, {{"pHYs", BigEndian32(11811) + BigEndian32(11811) + '\x01'}, {"IDAT", "first"}});
    const std::optional<Picture> picture = ReadPng(png);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->data.starts_with("first\x78\x01")) << "the chunks' data joined, in order";
    EXPECT_NEAR(picture->dotsPerInch, 300, 0.01);
    // With unit byte 0 the two numbers give just the shape of a pixel, so the density must stay 0,
    // the value for a file that says none.
    const std::optional<Picture> unknownUnit =
        ReadPng(MakePng(1, 2, 8, 2, rows, {{"pHYs", BigEndian32(11811) + BigEndian32(11811) + '\x00'}}));
    EXPECT_EQ(unknownUnit->dotsPerInch, 0) << "pixels per an unknown unit give no size";
}

TEST(PngHeader, WhatIsNotAWholePngIsNone) {
    const std::string whole = MakePng(2, 2, 8, 2, std::string(2 * 7, '\0'));
    // An IEND chunk has no data and takes 12 bytes: length, type and checksum of 4 each. Cutting
    // 10 + 2 bytes thus takes away exactly that chunk. The last case overwrites the 4 length bytes
    // of the first chunk, which follow the 8 bytes of the signature.
    const std::string cases[] = {
        "",
        "\x89PNG\r\n\x1A\n",
        whole.substr(0, whole.size() - 10 - 2),  // no IEND
        MakePng(0, 2, 8, 2, ""),
        whole.substr(0, 8) + BigEndian32(0x7FFFFFFF) + whole.substr(12),  // a chunk longer than the file
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(ReadPng(bytes)) << testing::PrintToString(bytes);
}

struct DataCase {
    const char* label;
    std::string bytes;
    bool complete;
};

class PictureData : public testing::TestWithParam<DataCase> {};

// A damaged or cut picture is still read, with complete set to false, so a caller has to look at
// that flag as well as at the optional. For 5 x 4 colour pixels 64 bytes of rows are complete and
// 63 are not. The picture of two billion pixels a side would need about 1.2e19 bytes, more than a
// signed 64-bit number holds, and must come out as incomplete too.
TEST_P(PictureData, IsCompleteOnlyWhenAllThereAsTheHeaderSays) {
    const DataCase& c = GetParam();
    // The first two bytes choose the reader: FF D8 opens a JPEG, and the other cases are PNGs.
    const std::optional<Picture> picture = c.bytes.starts_with("\xFF\xD8") ? ReadJpeg(c.bytes) : ReadPng(c.bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->complete, c.complete);
}

// This string and the palette must stay above kDataCases: objects at namespace scope are built in
// the order they are written, and the table copies from both.
const std::string kJpeg = MakeJpegStart(0xC0, 8, 3, 640, 480) + "\x12\x34\xFF\x00\x56";
const std::string kPalette = std::string("\xFF\x00\x10\x00\xAB\xFF", 6);

// Rows with their filter byte: 5 x 4 colour pixels take 4 x 16 bytes; 10
// pixels of 1 bit, 1 + 2; 3 x 2 interlaced, the passes 1, 4, 6 of a pixel
// and 7 of a row of 3: 4 + 4 + 4 + 10.
const DataCase kDataCases[] = {
    {"JpegToItsEnd", kJpeg + "\xFF\xD9", true},
    {"JpegCutInItsScan", kJpeg, false},
    {"Png", MakePng(5, 4, 8, 2, std::string(64, '\0')), true},
    {"PngRowsCutShort", MakePng(5, 4, 8, 2, std::string(63, '\0')), false},
    {"PngOneBitPalette", MakePng(10, 1, 1, 3, std::string(3, '\0'), {{"PLTE", kPalette}}), true},
    {"PngInterlaced", MakePng(3, 2, 8, 2, std::string(22, '\0'), {}, 1), true},
    {"PngInterlacedCutShort", MakePng(3, 2, 8, 2, std::string(21, '\0'), {}, 1), false},
    {"PngSixteenBitsWithAlpha", MakePng(2, 2, 16, 6, std::string(2 * 17, '\0')), true},
    {"PngNotZlib", MakePng(2, 2, 8, 2, "", {{"IDAT", "not a zlib stream at all"}}), false},
    {"PngClaimingTwoBillionPixelsASide", MakePng(2000000000, 2000000000, 8, 2, std::string(7, '\0')), false},
    {"PngOfAnUnknownDepth", MakePng(2, 2, 7, 2, std::string(2 * 7, '\0')), false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PictureData, testing::ValuesIn(kDataCases),
                         [](const testing::TestParamInfo<DataCase>& testInfo) { return testInfo.param.label; });

// At 300 dpi 2480 pixels are 2480 / 300 x 25.4 = 209.97 mm and 3508 are 297.01 mm, an A4 page
// within the tolerance. Orientation 6 is a quarter turn and swaps the two sides; 3 is a half turn
// and keeps them.
TEST(PictureSize, TheFilesDensityOrAnA4LongSide) {
    Picture picture;
    picture.width = 2480;
    picture.height = 3508;
    picture.dotsPerInch = 300;
    EXPECT_NEAR(ShownSize(picture).width, 210, 0.05);
    EXPECT_NEAR(ShownSize(picture).height, 297, 0.05);
    picture.orientation = 6;  // stored lying, shown standing
    EXPECT_NEAR(ShownSize(picture).width, 297, 0.05);
    EXPECT_NEAR(ShownSize(picture).height, 210, 0.05);
    picture.orientation = 3;  // upside down
    EXPECT_NEAR(ShownSize(picture).width, 210, 0.05);

    // Starting from a new Picture also clears the orientation set above, which would otherwise go
    // on into the cases below.
    picture = Picture{};
    picture.width = 1000;
    picture.height = 500;
    // At 1 dpi 1000 pixels would be 25400 mm wide, at 10000 dpi 2.54 mm. Such densities are
    // dropped like a missing one: the long side becomes 297 mm and the other follows the
    // proportions, 297 x 500 / 1000 = 148.5.
    for (const double dotsPerInch : {0.0, 1.0, 10000.0}) {  // unsaid, or a page no paper has
        picture.dotsPerInch = dotsPerInch;
        EXPECT_NEAR(ShownSize(picture).width, 297, 0.01) << dotsPerInch;
        EXPECT_NEAR(ShownSize(picture).height, 148.5, 0.01) << dotsPerInch;
    }
}

TEST(PicturePdf, OnePageOfThePagesSizeWithThePictureUpright) {
    Picture picture;
    picture.width = 40;
    picture.height = 30;
    picture.imageEntries = "/Filter /DCTDecode /ColorSpace /DeviceRGB /BitsPerComponent 8";
    // The data holds the word endstream on purpose: a reader must go by /Length to find where the
    // stream ends, so the bytes may not be searched, escaped or changed.
    picture.data = "\xFF\xD8 any bytes, even endstream\n\xFF\xD9";
    // The matrix maps the unit square of the image to the page, 297 x 210 mm being 841.89 x 595.28
    // points at 72 / 25.4 a millimetre. The image's top left corner is (0, 1). For orientation 6
    // it lands at (841.89, 595.28), the top right of the page, which is a quarter turn clockwise;
    // for 8 it lands at (0, 0), the bottom left, and for 3 at the bottom right.
    const std::pair<int, const char*> turns[] = {
        {1, "q 841.89 0.00 0.00 595.28 0.00 0.00 cm /Dessin Do Q"},
        {3, "q -841.89 0.00 0.00 -595.28 841.89 595.28 cm /Dessin Do Q"},
        {6, "q 0.00 -595.28 841.89 0.00 0.00 595.28 cm /Dessin Do Q"},
        {8, "q 0.00 595.28 -841.89 0.00 841.89 0.00 cm /Dessin Do Q"},
    };
    for (const auto& [orientation, content] : turns) {
        picture.orientation = orientation;
        const std::string pdf = PicturePdf(picture, {297, 210});
        EXPECT_NE(pdf.find("/MediaBox [0 0 841.89 595.28]"), std::string::npos);
        EXPECT_NE(pdf.find(content), std::string::npos) << orientation << "\n" << pdf.substr(0, 600);
        // The length is that of the stored bytes alone; the line breaks after stream and before
        // endstream do not count.
        EXPECT_NE(pdf.find("/Width 40 /Height 30 " + picture.imageEntries + " /Length " +
                           std::to_string(picture.data.size()) + " >>\nstream\n" + picture.data + "\nendstream"),
                  std::string::npos);
        ExpectConsistentPdf(pdf);
    }
}

}  // namespace
}  // namespace tamsel::design
