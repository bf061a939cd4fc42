#pragma once

// The system's own image codecs (Qt's on Linux, WIC on Windows), for the
// pictures PDF cannot hold as they are: a PNG with transparency, interlaced
// or of 16 bits a channel, a JPEG of a rare kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel::platform {

// The most pixels of a picture RedrawOnWhite reads: an A3 page scanned at
// 600 dpi, 7,016 x 9,921.
inline constexpr std::uint32_t kMostRedrawnWidth = 7016;
inline constexpr std::uint32_t kMostRedrawnHeight = 9921;
inline constexpr std::uint64_t kMostRedrawnPixels = std::uint64_t{kMostRedrawnWidth} * kMostRedrawnHeight;

// The picture in `image` (a JPEG's or a PNG's bytes) drawn on white, as
// transparent paper prints, and written as a PNG of 8-bit RGB, not
// interlaced, of the same pixels; no value when the system cannot read it.
// A picture of up to kMostRedrawnPixels is read whatever its kind.
std::optional<std::string> RedrawOnWhite(std::string_view image);

}  // namespace tamsel::platform
