#pragma once

// A picture design as the placement window draws it: its pixels decoded by
// the system (WIC), turned upright as its Exif orientation says, as the form
// shows it, and shrunk to the window's size by averaging, which keeps a
// scan's fine lines readable where a plain stretch drops them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/pixels_on_white.h"

// The longest side a picture is kept at: enough for any screen, and a large
// scan's pixels need not stay in memory.
inline constexpr unsigned kLargestShownSide = 2000;

// The upright picture of a JPEG's or PNG's bytes, no longer than
// kLargestShownSide; no value when neither the design reader nor the system
// can read it.
std::optional<tamsel::platform::PixelsOnWhite> ReadUprightPicture(std::string_view bytes);

// `picture` turned as the Exif orientation `orientation` (1 to 8) says:
// 6 a quarter turn clockwise, 8 a quarter turn the other way, 3 a half turn,
// 2, 4, 5 and 7 the same mirrored.
tamsel::platform::PixelsOnWhite Upright(const tamsel::platform::PixelsOnWhite& picture, int orientation);

// `picture` at `width` x `height` pixels, each the average of the pixels it
// covers (or the one it falls on when it grows), as the 32-bit rows of a
// top-down bitmap, blue in the low byte. A pixel may cover up to 4,000
// pixels a side.
std::vector<std::uint32_t> ScaledPixels(const tamsel::platform::PixelsOnWhite& picture, unsigned width,
                                        unsigned height);
