/*
 * Turns the bytes of a JPEG or PNG into an upright picture of bounded size, and resamples pictures
 * for drawing. Reading goes header first, then the system's decoder, then a shrink if a side is
 * too long, and the turn last. Shrinking and drawing share one averaging routine, which works out
 * the source columns and rows under a target pixel and averages that rectangle. Pictures are held
 * as three bytes a pixel, blue first, rows without padding; the averaging routine gives packed
 * 32-bit values instead.
 */
#include "ui/win32/design_picture.h"

#include <algorithm>

#include "design/picture.h"

using tamsel::platform::PixelsOnWhite;

namespace {

// The source pixels [first, last) that each of `count` target pixels covers
// on a side of `length`: at least the one it falls on, when it grows.
std::vector<std::pair<unsigned, unsigned>> Covered(unsigned count, unsigned length) {
    // Shrinking 10 to 3 gives [0,3), [3,6), [6,10): no gap and no overlap. Growing 2 to 4 gives
    // [0,1), [0,1), [1,2), [1,2). The product is taken in 64 bits so that it cannot wrap before
    // the division.
    std::vector<std::pair<unsigned, unsigned>> covered(count);
    for (unsigned index = 0; index < count; ++index) {
        const auto first = static_cast<unsigned>(std::uint64_t{index} * length / count);
        const auto last = static_cast<unsigned>(std::uint64_t{index + 1} * length / count);
        // When growing, first and last can be equal; the extra one keeps the range from being
        // empty, and so the averaging from dividing by zero.
        covered[index] = {first, std::max(last, first + 1)};
    }
    return covered;
}

PixelsOnWhite Shrunk(const PixelsOnWhite& picture, unsigned width, unsigned height) {
    PixelsOnWhite shrunk{width, height, {}};
    shrunk.bgr.reserve(std::size_t{width} * height * 3);
    for (const std::uint32_t pixel : ScaledPixels(picture, width, height)) {
        for (const unsigned shift : {0u, 8u, 16u}) shrunk.bgr.push_back(static_cast<unsigned char>(pixel >> shift));
    }
    return shrunk;
}

}  // namespace

std::optional<PixelsOnWhite> ReadUprightPicture(std::string_view bytes) {
    // The orientation comes from this header, not from the decoded pixels. Whatever lacks the JPEG
    // signature is tried as a PNG.
    const std::optional<tamsel::design::Picture> header =
        bytes.starts_with("\xFF\xD8\xFF") ? tamsel::design::ReadJpeg(bytes) : tamsel::design::ReadPng(bytes);
    if (!header) return std::nullopt;
    std::optional<PixelsOnWhite> picture = tamsel::platform::DecodeOnWhite(bytes);
    if (!picture) return std::nullopt;
    const unsigned longest = std::max(picture->width, picture->height);
    // A 6000 x 4000 picture becomes 2000 x 1333. The lower bound of 1 matters for very thin ones:
    // 1 x 5000 would otherwise get a width of 0.
    if (longest > kLargestShownSide) {
        const auto shorter = [longest](unsigned side) {
            return std::max(1u, static_cast<unsigned>(std::uint64_t{side} * kLargestShownSide / longest));
        };
        picture = Shrunk(*picture, shorter(picture->width), shorter(picture->height));
    }
    // Turning after the shrink moves fewer pixels, and the limit still holds because a turn at
    // most swaps the sides.
    return Upright(*picture, header->orientation);
}

PixelsOnWhite Upright(const PixelsOnWhite& picture, int orientation) {
    // Orientation 1 is already upright, and values outside 1 to 8 are treated the same way: the
    // picture is copied as it is.
    if (orientation < 2 || orientation > 8) return picture;
    const unsigned w = picture.width, h = picture.height;
    const bool turned = orientation >= 5;
    PixelsOnWhite upright{turned ? h : w, turned ? w : h, std::vector<unsigned char>(picture.bgr.size())};
    for (unsigned y = 0; y < upright.height; ++y) {
        for (unsigned x = 0; x < upright.width; ++x) {
            // The stored pixel shown at (x, y).
            unsigned fromX = x, fromY = y;
            // The loop walks the target and looks up the source, so each target pixel is written
            // once. With orientation 6 and a stored picture of 3 x 2, the result is 2 x 3 and its
            // top left pixel comes from stored (0, 1), the bottom left: a quarter turn clockwise.
            switch (orientation) {
                case 2: fromX = w - 1 - x; break;
                case 3: fromX = w - 1 - x, fromY = h - 1 - y; break;
                case 4: fromY = h - 1 - y; break;
                case 5: fromX = y, fromY = x; break;
                case 6: fromX = y, fromY = h - 1 - x; break;
                case 7: fromX = w - 1 - y, fromY = h - 1 - x; break;
                default: fromX = w - 1 - y, fromY = x; break;  // 8
            }
            const std::size_t to = (std::size_t{y} * upright.width + x) * 3;
            const std::size_t from = (std::size_t{fromY} * w + fromX) * 3;
            std::copy_n(picture.bgr.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        upright.bgr.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return upright;
}

std::vector<std::uint32_t> ScaledPixels(const PixelsOnWhite& picture, unsigned width, unsigned height) {
    std::vector<std::uint32_t> pixels;
    // An empty side gives an empty result; past this point the ranges from Covered lie inside the
    // picture.
    if (width == 0 || height == 0 || picture.width == 0 || picture.height == 0) return pixels;
    pixels.reserve(std::size_t{width} * height);
    const auto columns = Covered(width, picture.width);
    const auto rows = Covered(height, picture.height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // 32 bits hold the sums of a pixel that covers up to 4,000 pixels a side.
            std::uint32_t sums[3] = {};
            const auto [top, bottom] = rows[y];
            const auto [left, right] = columns[x];
            for (unsigned row = top; row < bottom; ++row) {
                const unsigned char* pixel = picture.bgr.data() + (std::size_t{row} * picture.width + left) * 3;
                for (unsigned column = left; column < right; ++column, pixel += 3) {
                    sums[0] += pixel[0];
                    sums[1] += pixel[1];
                    sums[2] += pixel[2];
                }
            }
            const std::uint32_t count = (bottom - top) * (right - left);
            // At the limit a sum is 4,000 x 4,000 x 255 = 4,080,000,000, still under 2^32. An
            // average is at most 255, so the three shifted values do not overlap.
            pixels.push_back(sums[0] / count | (sums[1] / count) << 8 | (sums[2] / count) << 16);
        }
    }
    return pixels;
}
