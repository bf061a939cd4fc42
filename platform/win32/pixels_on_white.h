#pragma once

// What the Windows front-ends take from the system's image codecs (WIC): a
// JPEG's or PNG's pixels, laid on white as transparent paper prints, to
// draw; and pixels written as a PNG.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::platform {

struct PixelsOnWhite {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> bgr;  // rows from the top, 3 bytes a pixel (blue, green, red), no padding
};

// The first frame of `image`, as stored (no Exif turn applied); no value
// when the system cannot read it. Needs COM on the calling thread, as every
// WIC call does: it is started for the call when it is not.
std::optional<PixelsOnWhite> DecodeOnWhite(std::string_view image);

// `picture` as a PNG file's bytes, 8-bit RGB; no value when the system
// cannot write one. COM as for DecodeOnWhite.
std::optional<std::string> EncodePng(const PixelsOnWhite& picture);

}  // namespace tamsel::platform
