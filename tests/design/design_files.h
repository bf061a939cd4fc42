#pragma once

// Design files made in the tests, byte for byte: PNGs of any kind (their
// rows stored uncompressed in a valid zlib stream, so that any decoder reads
// them), the start of a JPEG up to its scan, as far as a reader of its
// header goes; and a check of a PDF's cross-references.

#include <cstdint>
#include <string>
#include <vector>

namespace tamsel::test {

struct PngChunk {
    std::string type;
    std::string data;
};

// A PNG of `width` x `height` whose rows (each with its filter byte 0) are
// `rows`, with the chunks `extra` before the image data.
std::string MakePng(std::uint32_t width, std::uint32_t height, int depth, int colourType, const std::string& rows,
                    const std::vector<PngChunk>& extra = {}, int interlace = 0);

// A large PNG of `width` x `height` blank pixels of `channels` channels of
// `depth` bits, not interlaced, its rows compressed, so that the file stays
// small.
std::string MakeBlankPng(std::uint32_t width, std::uint32_t height, int depth, int colourType, int channels,
                         const std::vector<PngChunk>& extra = {});

// A PNG chunk's data: big-endian numbers of 4 bytes, then single bytes.
std::string BigEndian32(std::uint32_t value);

// A JPEG's start: the image's marker and header, with `segments` (each a
// marker byte and its data) before it, then a scan marker.
struct JpegSegment {
    unsigned char marker;
    std::string data;
};
std::string MakeJpegStart(unsigned char frameMarker, int precision, int components, std::uint16_t width,
                          std::uint16_t height, const std::vector<JpegSegment>& segments = {});

// An Exif segment's data saying `orientation`, in either byte order.
std::string ExifOrientation(int orientation, bool bigEndian);

// Checks that each object of `pdf` is where its cross-reference tables say,
// the last where startxref says and each before it where /Prev says.
void ExpectConsistentPdf(const std::string& pdf);

}  // namespace tamsel::test
