// The system's image codecs (Qt on Linux, WIC on Windows), for the pictures
// PDF cannot hold as they are: each comes back as a PNG that it can.

#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include "design/picture.h"
#include "tests/design/design_files.h"

namespace tamsel::design {
namespace {

TEST(ImageCodec, RedrawsWhatPdfCannotHoldAsAPlainPngOfTheSamePixels) {
    // 3 x 2 pixels, each row with its filter byte.
    const std::string alpha = std::string("\0", 1) + std::string("\xFF\0\0\xFF\0\xFF\0\x80\0\0\0\0", 12) +
                              std::string("\0", 1) + std::string(12, '\x40');
    const std::string deep =
        std::string("\0", 1) + std::string(18, '\x7F') + std::string("\0", 1) + std::string(18, '\x10');
    const std::string colour =
        std::string("\0", 1) + std::string(9, '\x20') + std::string("\0", 1) + std::string(9, '\x30');
    const std::pair<const char*, std::string> cases[] = {
        {"colour and alpha", test::MakePng(3, 2, 8, 6, alpha)},
        {"16 bits", test::MakePng(3, 2, 16, 2, deep)},
        {"a transparent colour", test::MakePng(3, 2, 8, 2, colour, {{"tRNS", std::string("\0\x20\0\x20\0\x20", 6)}})},
        // The seven passes of 3 x 2 pixels: 1, 4, 6 of a pixel, 7 of a row of 3.
        {"interlaced", test::MakePng(3, 2, 8, 2, std::string(22, '\0'), {}, 1)},
    };
    for (const auto& [label, png] : cases) {
        ASSERT_TRUE(ReadPng(png)) << label;
        ASSERT_TRUE(ReadPng(png)->imageEntries.empty()) << label << " is one PDF can hold";
        const std::optional<std::string> redrawn = platform::RedrawOnWhite(png);
        ASSERT_TRUE(redrawn) << label;
        const std::optional<Picture> plain = ReadPng(*redrawn);
        ASSERT_TRUE(plain) << label;
        EXPECT_EQ(plain->width, 3u) << label;
        EXPECT_EQ(plain->height, 2u) << label;
        EXPECT_NE(plain->imageEntries.find("/ColorSpace /DeviceRGB /BitsPerComponent 8"), std::string::npos)
            << label << ": " << plain->imageEntries;
    }
}

// Scans with transparency of an A4 page at 600 dpi, and of an A3 page, the
// largest picture the design takes.
TEST(ImageCodec, ReadsScansUpToAnA3PageAt600Dpi) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{7016, 4961}, {7016, 9921}};
    for (const auto& [width, height] : sizes) {
        const std::string png = test::MakeBlankPng(width, height, 8, 6, 4);
        ASSERT_TRUE(ReadPng(png) && ReadPng(png)->complete);
        const std::optional<std::string> redrawn = platform::RedrawOnWhite(png);
        ASSERT_TRUE(redrawn) << width << " x " << height;
        const std::optional<Picture> plain = ReadPng(*redrawn);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->width, width);
        EXPECT_EQ(plain->height, height);
        EXPECT_TRUE(plain->complete);
    }
    EXPECT_EQ(platform::kMostRedrawnPixels, std::uint64_t{7016} * 9921);
}

TEST(ImageCodec, WhatTheSystemCannotReadIsNone) {
    EXPECT_FALSE(platform::RedrawOnWhite(""));
    EXPECT_FALSE(platform::RedrawOnWhite("not an image"));
    EXPECT_FALSE(platform::RedrawOnWhite(test::MakePng(2, 2, 16, 2, "", {{"IDAT", "not a zlib stream at all"}})));
}

}  // namespace
}  // namespace tamsel::design
