#pragma once

// The system's own image codecs (Qt's on Linux, WIC on Windows), for the
// pictures PDF cannot hold as they are: a PNG with transparency, interlaced
// or of 16 bits a channel, a JPEG of a rare kind.

#include <optional>
#include <string>
#include <string_view>

namespace tamsel::platform {

// The picture in `image` (a JPEG's or a PNG's bytes) drawn on white, as
// transparent paper prints, and written as a PNG of 8-bit RGB, not
// interlaced, of the same pixels; no value when the system cannot read it.
std::optional<std::string> RedrawOnWhite(std::string_view image);

}  // namespace tamsel::platform
