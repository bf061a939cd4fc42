/*
 * Builds image files as byte strings for tests and checks the cross-reference tables of a PDF.
 * Both PNG builders frame a header, the extra chunks, a zlib stream of rows and an end chunk, each
 * with its length and checksum. One takes the rows ready made and stores them, the other deflates
 * the same zero row again and again. The big-endian helpers serve the JPEG and Exif builders too.
 * The strings can hold zero bytes, so literals containing them are given an explicit length.
 */
#include "tests/design/design_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>
#include <vector>

namespace tamsel::test {
namespace {

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// zlib with stored blocks: no compression, as valid as any.
std::string StoredZlib(const std::string& data) {
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // The body runs at least once, so empty data still gets its final block. 70000 bytes make a
    // block of 65535, the most a 16-bit length can say, then a last one of 4465.
    do {
        const std::size_t size = std::min<std::size_t>(data.size() - at, 65535);
        const bool last = at + size == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(size & 0xFF);
        out += static_cast<char>(size >> 8);
        // The length is followed by its complement, low byte first: 5 is written 05 00 FA FF.
        out += static_cast<char>(~size & 0xFF);
        out += static_cast<char>((~size >> 8) & 0xFF);
        out += data.substr(at, size);
        at += size;
    } while (at < data.size());
    std::uint32_t a = 1, b = 0;
    for (const char c : data) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return out + BigEndian32(b << 16 | a);
}

std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers the type as well.
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

std::string BigEndian16(unsigned value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

}  // namespace

std::string BigEndian32(std::uint32_t value) { return BigEndian16(value >> 16) + BigEndian16(value & 0xFFFF); }

std::string MakePng(std::uint32_t width, std::uint32_t height, int depth, int colourType, const std::string& rows,
                    const std::vector<PngChunk>& extra, int interlace) {
    const std::string header = BigEndian32(width) + BigEndian32(height) + static_cast<char>(depth) +
                               static_cast<char>(colourType) + '\0' + '\0' + static_cast<char>(interlace);
    std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header);
    // An extra chunk typed IDAT comes before the real one, so a decoder joining them meets its
    // bytes first.
    for (const PngChunk& chunk : extra) png += Chunk(chunk.type, chunk.data);
    return png + Chunk("IDAT", StoredZlib(rows)) + Chunk("IEND", "");
}

std::string MakeBlankPng(std::uint32_t width, std::uint32_t height, int depth, int colourType, int channels,
                         const std::vector<PngChunk>& extra) {
    // One filter byte, then the pixels rounded up to whole bytes: 9000 pixels of 1 bit give 1 +
    // 1125.
    const std::size_t rowBytes = 1 + (std::size_t{width} * static_cast<std::size_t>(channels * depth) + 7) / 8;
    std::vector<unsigned char> row(rowBytes, 0), out(std::size_t{1} << 16);
    std::string compressed;
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    // One pass more than there are rows: the last has no input and only finishes the stream.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (last && stream.avail_in > 0));
    }
    deflateEnd(&stream);
    const std::string header = BigEndian32(width) + BigEndian32(height) + static_cast<char>(depth) +
                               static_cast<char>(colourType) + '\0' + '\0' + '\0';
    std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header);
    for (const PngChunk& chunk : extra) png += Chunk(chunk.type, chunk.data);
    return png + Chunk("IDAT", compressed) + Chunk("IEND", "");
}

std::string MakeJpegStart(unsigned char frameMarker, int precision, int components, std::uint16_t width,
                          std::uint16_t height, const std::vector<JpegSegment>& segments) {
    std::string jpeg = "\xFF\xD8";
    const auto add = [&](unsigned char marker, const std::string& data) {
        jpeg += '\xFF';
        jpeg += static_cast<char>(marker);
        // The length counts its own two bytes but not the marker.
        jpeg += BigEndian16(static_cast<unsigned>(data.size() + 2)) + data;
    };
    for (const JpegSegment& segment : segments) add(segment.marker, segment.data);
    // A frame header gives the height before the width.
    std::string frame = std::string(1, static_cast<char>(precision)) + BigEndian16(height) + BigEndian16(width) +
                        static_cast<char>(components);
    for (int i = 0; i < components; ++i) frame += std::string{static_cast<char>(i + 1), '\x11', '\0'};
    add(frameMarker, frame);
    add(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    return jpeg;
}

std::string ExifOrientation(int orientation, bool bigEndian) {
    const auto u16 = [&](unsigned v) {
        const std::string be = BigEndian16(v);
        return bigEndian ? be : std::string{be[1], be[0]};
    };
    const auto u32 = [&](std::uint32_t v) {
        return u16(bigEndian ? v >> 16 : v & 0xFFFF) + u16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    // The TIFF header, then IFD0 at offset 8 with one other tag before the orientation.
    std::string tiff = std::string(bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(2);
    tiff += u16(0x010F) + u16(2) + u32(4) + u32(0);  // Make, ignored
    // A two-byte value sits at the start of its four-byte field in either byte order, hence the
    // padding after it.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(static_cast<unsigned>(orientation)) + u16(0);
    return std::string("Exif\0\0", 6) + tiff + u32(0);
}

void ExpectConsistentPdf(const std::string& pdf) {
    const std::size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_TRUE(pdf.ends_with("\n%%EOF\n"));
    // Each cross-reference section, the newest first, then back along /Prev.
    std::size_t xref = std::stoul(pdf.substr(start + 10));
    for (int sections = 1;; ++sections) {
        ASSERT_LE(sections, 8) << "a loop of sections";
        ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0) << xref;
        std::size_t at = xref + 5;
        while (pdf.compare(at, 8, "trailer\n") != 0) {
            const std::size_t lineEnd = pdf.find('\n', at);
            ASSERT_NE(lineEnd, std::string::npos);
            std::size_t first = 0, count = 0;
            std::istringstream(pdf.substr(at, lineEnd - at)) >> first >> count;
            ASSERT_GT(count, 0u) << "a subsection at " << at;
            for (std::size_t i = 0; i < count; ++i) {
                const std::string entry = pdf.substr(lineEnd + 1 + 20 * i, 20);
                ASSERT_EQ(entry.size(), 20u);
                // An entry is ten digits, a space, five digits and a space, so its type is at
                // index 17; free entries have no object to look for.
                if (entry[17] != 'n') continue;
                const std::string object = std::to_string(first + i) + " 0 obj";
                EXPECT_EQ(pdf.compare(std::stoul(entry.substr(0, 10)), object.size(), object), 0) << first + i;
            }
            at = lineEnd + 1 + 20 * count;
        }
        const std::size_t trailerEnd = pdf.find("startxref", at);
        // An older section lies earlier in the file, so this search can run on into a newer
        // trailer. A /Prev found past this section's own startxref is therefore not its own, and
        // the walk ends.
        const std::size_t prev = pdf.find("/Prev ", at);
        if (prev == std::string::npos || prev > trailerEnd) break;
        xref = std::stoul(pdf.substr(prev + 6));
    }
}

}  // namespace tamsel::test
