#pragma once

// Pictures put into a form once, so that every certificate shows them: the
// head's signature, the school's stamp. Each is an image of the form's page,
// drawn over what the page draws and under the fields, fitted into its box.
// What the form draws under a picture stays visible: a PNG's transparency
// is kept (its alpha as a soft mask), and an opaque scan is drawn with a
// multiply blend, its white paper leaving the page as it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "design/placement.h"

namespace tamsel::design {

struct FormImage {
    unsigned width = 0;  // pixels, as stored
    unsigned height = 0;
    int orientation = 1;  // as Exif numbers them
    std::string entries;  // the image dictionary's, but its size and length
    std::string data;
    std::string alpha;  // the soft mask's rows, zlib-compressed, one byte a pixel; empty for an opaque image
};

// The picture file `file` as a form's image; the French reason when it
// cannot be one: unreadable, neither a JPEG nor a PNG, damaged, too large.
Result<FormImage> ReadFormImage(const std::string& file);

// Of a PNG with transparency of 8 or 16 bits a channel, not interlaced, the
// image with its alpha apart; no value for any other file.
std::optional<FormImage> SplitPngAlpha(std::string_view png);

struct PlacedImage {
    FormImage image;
    Box box;  // in millimetres from the top-left corner of the page as shown
};

// The bytes of the form `form` with `images` drawn on its first page, as an
// incremental update; throws pdf::ShapeError when the file is not of the
// shape read here (pdf::ClassicFile's) or its page is turned.
std::string FormWithImages(std::string_view form, const std::vector<PlacedImage>& images);

}  // namespace tamsel::design
