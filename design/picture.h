#pragma once

// A picture design (a scan, a photograph, a drawing saved as an image) as a
// one-page PDF that pdftk can put under the form. pdftk reads no image
// itself; PDF holds a JPEG's bytes as they are (DCTDecode), and a plain
// PNG's compressed rows too (FlateDecode with PNG predictors). Anything else
// is first redrawn by the system (platform/image_codec.h).

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "design/placement.h"

namespace tamsel::design {

struct Picture {
    unsigned width = 0;  // pixels, as stored
    unsigned height = 0;
    double dotsPerInch = 0;  // 0: the file does not say
    int orientation = 1;     // as Exif numbers them: 1 upright, 6 to be turned a quarter clockwise...
    // Its image data is all there, as its header describes it: a JPEG's
    // scan reaches the end marker; a PNG's rows inflate to the size its
    // pixels need. A file cut short, data that is not zlib, or a header
    // claiming far more pixels than the data holds is not.
    bool complete = false;
    // The PDF image's entries and stream, when PDF can hold the file's
    // bytes as they are; empty otherwise.
    std::string imageEntries;
    std::string data;
};

// A PNG file's chunks as the program reads them: its header's facts, its
// palette, its transparency, its compressed rows joined.
struct PngChunks {
    unsigned width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
    double dotsPerInch = 0;  // 0: the file does not say
    std::string palette, transparency, compressed;
    bool ended = false;  // its end chunk was reached
};

// The chunks of `bytes`; no value when they do not start as a PNG file or a
// chunk runs past their end.
std::optional<PngChunks> ReadPngChunks(std::string_view bytes);

// What a JPEG or a PNG file holds; no value when `bytes` do not start as one.
std::optional<Picture> ReadJpeg(std::string_view bytes);
std::optional<Picture> ReadPng(std::string_view bytes);

// The page that shows the picture upright: at the density the file gives,
// or, when it gives none that makes a page of paper, with its long side as
// long as A4's.
PageSize ShownSize(const Picture& picture);

// The picture in `content`, the bytes of the JPEG (`isJpeg`) or PNG file
// `file`, as a PDF image can hold it: as it is, or redrawn on white by the
// system. The French reason when it cannot be: damaged or cut, too many
// pixels for the system to redraw, of a kind the system does not read.
Result<Picture> PictureForPdf(const std::string& file, std::string_view content, bool isJpeg);

// Whether a picture of `width` × `height` pixels is small enough to be
// read; the French reason when it is too large.
Status CheckPixelCount(const std::string& file, unsigned width, unsigned height);

// The matrix ("a b c d e f cm") drawing an image upright, as the Exif
// `orientation` says, into the rectangle at `left`, `bottom` of `width` ×
// `height` points, as shown.
std::string UprightMatrix(int orientation, double left, double bottom, double width, double height);

// A PDF of one page of `page`'s size wholly covered by the picture, upright.
// The picture must have imageEntries.
std::string PicturePdf(const Picture& picture, PageSize page);

}  // namespace tamsel::design
