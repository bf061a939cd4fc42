/*
 * Turns the bytes of a JPEG or PNG into the text of a one-page PDF. PictureForPdf picks a reader,
 * which walks the file's segments or chunks and fills a Picture with its size, density,
 * orientation and completeness. When PDF can hold the compressed data unchanged, the reader also
 * sets imageEntries and data; empty imageEntries tell PictureForPdf to have the system redraw the
 * picture as a PNG and to read that instead. ShownSize then gives a page size from the Picture,
 * and PicturePdf writes the page, with UprightMatrix doing the turning. Every multi-byte number in
 * the files goes through Read, which checks bounds.
 */
#include "design/picture.h"

#include <zlib.h>

#include "base/french_text.h"
#include "platform/image_codec.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "pdf/pdf_writing.h"

namespace tamsel::design {
namespace {

// Big-endian or little-endian integers in `bytes` at `at`; 0 past the end.
unsigned Read(std::string_view bytes, std::size_t at, std::size_t size, bool bigEndian = true) {
    // The order matters: once `at` is known to be within the bytes, the subtraction cannot wrap,
    // whereas `at + size` might for a huge offset taken from a file.
    if (at > bytes.size() || bytes.size() - at < size) return 0;
    unsigned value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The most significant byte comes first in either order. For the little-endian bytes 12
        // 01, the loop takes 01, then 12, and gives 0x0112.
        const auto byte = static_cast<unsigned char>(bytes[bigEndian ? at + i : at + size - 1 - i]);
        value = value << 8 | byte;
    }
    return value;
}

// The orientation tag (0x0112) of IFD0 in an Exif segment; 1 when absent.
int ExifOrientation(std::string_view exif) {
    // Skips the six bytes "Exif\0\0". Offsets inside the TIFF data count from its byte order mark,
    // so every later read is relative to `tiff`.
    const std::string_view tiff = exif.substr(std::min<std::size_t>(6, exif.size()));
    const bool bigEndian = tiff.starts_with("MM");
    if (!bigEndian && !tiff.starts_with("II")) return 1;
    const unsigned ifd = Read(tiff, 4, 4, bigEndian);
    // An `ifd` offset past the end reads as 0 entries, so the loop does not run and the picture
    // counts as upright.
    const unsigned entries = Read(tiff, ifd, 2, bigEndian);
    for (unsigned i = 0; i < entries; ++i) {
        // An IFD is a two-byte count followed by entries of 12 bytes: tag, type, count, then the
        // value at offset 8.
        const std::size_t entry = ifd + 2 + 12 * std::size_t{i};
        if (entry + 12 > tiff.size()) break;
        if (Read(tiff, entry, 2, bigEndian) == 0x0112) {
            // A two-byte value sits at the start of its four-byte field in both byte orders, hence
            // a read of 2 bytes and not 4. Values outside 1 to 8 fall back to upright.
            const auto value = static_cast<int>(Read(tiff, entry + 8, 2, bigEndian));
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

const char* DeviceSpace(unsigned components) {
    switch (components) {
        case 1: return "/DeviceGray";
        case 3: return "/DeviceRGB";
        default: return "/DeviceCMYK";
    }
}

// The bytes of a PNG's rows once inflated, each with its filter byte, in
// the seven passes of an interlaced one (past 2^62, 2^62); 0 for a kind PNG
// has not.
std::uint64_t PngRowBytes(std::uint64_t width, std::uint64_t height, unsigned depth, unsigned colourType,
                          bool interlaced) {
    const bool fewBits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    unsigned channels = 0;
    switch (colourType) {
        case 0: channels = fewBits || depth == 16 ? 1 : 0; break;     // grey
        case 2: channels = depth == 8 || depth == 16 ? 3 : 0; break;  // colour
        case 3: channels = fewBits ? 1 : 0; break;                    // a palette
        case 4: channels = depth == 8 || depth == 16 ? 2 : 0; break;  // grey and alpha
        case 6: channels = depth == 8 || depth == 16 ? 4 : 0; break;  // colour and alpha
        default: break;
    }
    if (channels == 0) return 0;
    // Half the range of the type, so that two numbers at this cap still add up without wrapping;
    // the total below relies on it.
    constexpr std::uint64_t kTooMany = std::numeric_limits<std::uint64_t>::max() / 2;
    const auto rows = [&](std::uint64_t across, std::uint64_t down) -> std::uint64_t {
        // An empty pass has no rows at all, so not even filter bytes may be counted for it.
        if (across == 0 || down == 0) return 0;
        // The bits are rounded up to whole bytes, plus the filter byte: 10 grey pixels of 1 bit
        // take 1 + (10 + 7) / 8 = 3 bytes.
        const std::uint64_t row = 1 + (across * channels * depth + 7) / 8;  // at most 2^35
        // Dividing first detects a product that would pass the cap without ever computing it.
        return row > kTooMany / down ? kTooMany : down * row;
    };
    if (!interlaced) return rows(width, height);
    struct Pass {
        unsigned x, y, stepX, stepY;
    };
    // For each pass, the first column and row it takes and the steps between them, as the PNG
    // standard lays them out.
    static constexpr Pass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& pass : kPasses) {
        // Columns from pass.x on, one in stepX, rounded up: the second pass takes (5 - 4 + 7) / 8
        // = 1 column of a picture 5 wide, and none of one 4 wide. An 8 × 8 picture in 8-bit grey
        // needs 79 bytes over its passes, against 72 when not interlaced, because it has 15 short
        // rows instead of 8.
        const std::uint64_t across = width > pass.x ? (width - pass.x + pass.stepX - 1) / pass.stepX : 0;
        const std::uint64_t down = height > pass.y ? (height - pass.y + pass.stepY - 1) / pass.stepY : 0;
        total = std::min(kTooMany, total + rows(across, down));
    }
    return total;
}

// Whether `compressed` is a zlib stream that inflates to at least `size`
// bytes. Deflate shrinks at most 1,032 to 1: a header claiming more pixels
// than that is refused without inflating.
bool InflatesTo(std::string_view compressed, std::uint64_t size) {
    constexpr std::uint64_t kMostShrinking = 1032;
    // A size of 0 is how PngRowBytes reports an unknown kind, so it is refused here. The division
    // rounds down: 10 compressed bytes may claim up to 11,351 bytes, and 11,352 are refused.
    if (size == 0 || size / kMostShrinking > compressed.size()) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    std::uint64_t inflated = 0;
    int status = Z_OK;
    std::size_t at = 0;
    // Stops as soon as enough bytes have come out, so what follows in the stream is not examined.
    // A stream that ends or fails earlier leaves the loop with too few bytes, and the final
    // comparison gives false.
    while (inflated < size && status == Z_OK) {
        if (stream.avail_in == 0 && at < compressed.size()) {
            // zlib counts its input in a uInt, which can be narrower than size_t, so a very long
            // stream is fed in pieces.
            const std::size_t chunk = std::min<std::size_t>(compressed.size() - at, std::numeric_limits<uInt>::max());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + at));
            stream.avail_in = static_cast<uInt>(chunk);
            at += chunk;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // The rows are counted and then overwritten by the next round, so memory stays at one
        // buffer whatever size the header claims.
        inflated += buffer.size() - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && at == compressed.size()) break;  // cut short
        // Z_BUF_ERROR means no progress was possible this time and is not fatal to zlib; the next
        // round supplies more input or a fresh output buffer.
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&stream);
    return inflated >= size;
}

// 20 000, as French groups the thousands.
std::string GroupedText(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes wherever a multiple of three digits remains: in 20000, before index 2,
        // where 5 - 2 = 3.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
        text += digits[i];
    }
    return text;
}

// A page of paper measures between these, in millimetres.
constexpr double kSmallestPaper = 50;
constexpr double kLargestPaper = 2000;
constexpr double kA4LongSide = 297;

}  // namespace

// Walks the marker segments up to the scan data, noting what each header says. Segments of no
// interest are stepped over by their length, and a file that runs out before a scan or end marker
// gives no value.
std::optional<Picture> ReadJpeg(std::string_view bytes) {
    if (!bytes.starts_with("\xFF\xD8")) return std::nullopt;
    Picture picture;
    bool adobe = false;
    std::size_t at = 2;
    for (;;) {
        while (at < bytes.size() && bytes[at] == '\xFF') ++at;  // a marker, after any fill bytes
        if (at >= bytes.size() || at < 3 || bytes[at - 1] != '\xFF') return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        // Reached before any scan, so `complete` stays false and PictureForPdf will refuse the
        // file.
        if (marker == 0xD9) break;                                           // the end
        if (marker == 0xDA) {
            // The scans' data escape every 0xFF but the markers': the end's comes last.
            picture.complete = bytes.find("\xFF\xD9", at) != std::string_view::npos;
            break;
        }
        // The length includes its own two bytes, so anything below 2 is malformed. Read gives 0
        // when the bytes run out, which the same test refuses.
        const unsigned length = Read(bytes, at, 2);
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        const std::string_view segment = bytes.substr(at + 2, length - 2);
        at += length;
        if (marker == 0xE0 && segment.starts_with(std::string_view("JFIF\0", 5))) {
            // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 per centimetre become
            // 299.72 per inch. Unit 0 gives just a pixel ratio, so the density stays 0, meaning
            // unknown.
            const unsigned unit = Read(segment, 7, 1), density = Read(segment, 8, 2);
            if (unit == 1) picture.dotsPerInch = density;
            if (unit == 2) picture.dotsPerInch = density * 2.54;
        } else if (marker == 0xE1 && segment.starts_with(std::string_view("Exif\0\0", 6))) {
            picture.orientation = ExifOrientation(segment);
        } else if (marker == 0xEE && segment.starts_with("Adobe")) {
            adobe = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            const unsigned precision = Read(segment, 0, 1), components = Read(segment, 5, 1);
            picture.height = Read(segment, 1, 2);
            picture.width = Read(segment, 3, 2);
            // Baseline, extended and progressive 8-bit JPEG are PDF's DCTDecode.
            const bool pdfCanHold =
                marker <= 0xC2 && precision == 8 && (components == 1 || components == 3 || components == 4);
            // For other frames imageEntries stays empty, which sends the picture to be redrawn;
            // its size is still needed for the pixel limit.
            if (pdfCanHold) {
                picture.imageEntries =
                    std::string("/Filter /DCTDecode /ColorSpace ") + DeviceSpace(components) + " /BitsPerComponent 8";
                // Adobe's programs write CMYK inverted, and say so by their segment.
                if (components == 4 && adobe) picture.imageEntries += " /Decode [1 0 1 0 1 0 1 0]";
            }
        }
    }
    if (picture.width == 0 || picture.height == 0) return std::nullopt;
    // The copy is made just for a JPEG that will be embedded; redrawing works from the caller's
    // bytes.
    if (!picture.imageEntries.empty()) picture.data = std::string(bytes);
    return picture;
}

std::optional<PngChunks> ReadPngChunks(std::string_view bytes) {
    if (!bytes.starts_with("\x89PNG\r\n\x1A\n")) return std::nullopt;
    PngChunks png;
    // A chunk takes 12 bytes besides its data: length, type and checksum, the last of which is
    // skipped unverified. This condition also keeps the subtraction below from wrapping.
    for (std::size_t at = 8; at + 12 <= bytes.size() && !png.ended;) {
        const unsigned length = Read(bytes, at, 4);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view chunk = bytes.substr(at + 8, length);
        at += 12 + std::size_t{length};
        if (type == "IHDR") {
            png.width = Read(chunk, 0, 4);
            png.height = Read(chunk, 4, 4);
            png.depth = Read(chunk, 8, 1);
            png.colourType = Read(chunk, 9, 1);
            png.interlace = Read(chunk, 12, 1);
        } else if (type == "PLTE") {
            png.palette = chunk;
        } else if (type == "tRNS") {
            png.transparency = chunk;
        } else if (type == "pHYs" && Read(chunk, 8, 1) == 1) {  // pixels per metre
            // One inch is 0.0254 metre: 11,811 pixels per metre give about 300 per inch.
            png.dotsPerInch = Read(chunk, 0, 4) * 0.0254;
        } else if (type == "IDAT") {
            // The IDAT chunks are one zlib stream cut at arbitrary places, so they make sense only
            // when joined in file order.
            png.compressed.append(chunk);
        } else if (type == "IEND") {
            png.ended = true;
        }
    }
    return png;
}

std::optional<Picture> ReadPng(std::string_view bytes) {
    std::optional<PngChunks> png = ReadPngChunks(bytes);
    if (!png) return std::nullopt;
    Picture picture;
    picture.width = png->width;
    picture.height = png->height;
    picture.dotsPerInch = png->dotsPerInch;
    picture.data = std::move(png->compressed);
    const unsigned depth = png->depth, colourType = png->colourType, interlace = png->interlace;
    const bool transparent = !png->transparency.empty();
    const std::string& palette = png->palette;
    if (!png->ended || picture.width == 0 || picture.height == 0 || picture.data.empty()) return std::nullopt;
    // Checked for every kind, including those to be redrawn, so that a header's claimed size is
    // backed by data before the system decodes the file.
    picture.complete =
        InflatesTo(picture.data, PngRowBytes(picture.width, picture.height, depth, colourType, interlace != 0));

    // Rows of 8 bits or fewer, in grey, colour or a palette, opaque, in
    // order: what a PDF image with the PNG predictors holds as it is.
    const bool fewBits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    // Appended, not assigned: MinGW's GCC 12 takes an assignment of a
    // literal here for an overlapping copy.
    std::string space;
    unsigned colours = 1;
    if (colourType == 0 && fewBits) space.append("/DeviceGray");
    if (colourType == 2 && depth == 8) space.append("/DeviceRGB"), colours = 3;
    // /Indexed wants the highest index, not the count. A palette of red and blue has 6 bytes and
    // gives "[/Indexed /DeviceRGB 1 <FF00000000FF>]".
    if (colourType == 3 && fewBits && !palette.empty() && palette.size() % 3 == 0) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        space = "[/Indexed /DeviceRGB " + std::to_string(palette.size() / 3 - 1) + " <";
        for (const char c : palette) {
            const auto byte = static_cast<unsigned char>(c);
            space += kHex[byte >> 4];
            space += kHex[byte & 15];
        }
        space += ">]";
    }
    // An empty `space` covers 16-bit samples, alpha channels and a bad palette. The size, density
    // and `complete` remain valid for the caller; the rows are dropped because they cannot be
    // embedded.
    if (space.empty() || interlace != 0 || transparent) {
        picture.data.clear();
        return picture;
    }
    const std::string bits = std::to_string(depth);
    // Predictor 15 says that each row starts with its own PNG filter byte. Colors,
    // BitsPerComponent and Columns give the row length, and must match the header or every row
    // would be cut in the wrong place.
    picture.imageEntries = "/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + std::to_string(colours) +
                           " /BitsPerComponent " + bits + " /Columns " + std::to_string(picture.width) +
                           " >> /ColorSpace " + space + " /BitsPerComponent " + bits;
    return picture;
}

PageSize ShownSize(const Picture& picture) {
    const bool turned = picture.orientation >= 5;  // a quarter turn, mirrored or not
    const double across = turned ? picture.height : picture.width;
    const double down = turned ? picture.width : picture.height;
    if (picture.dotsPerInch > 0) {
        const PageSize page{across / picture.dotsPerInch * 25.4, down / picture.dotsPerInch * 25.4};
        // A density is believed only if it makes a plausible sheet. 600 × 400 pixels at 300 per
        // inch would be 50.8 × 33.9 mm, too small, so the page becomes 297 × 198 mm.
        if (std::min(page.width, page.height) >= kSmallestPaper && std::max(page.width, page.height) <= kLargestPaper)
            return page;
    }
    // The readers refuse a width or height of 0, so this never divides by zero for their pictures.
    const double scale = kA4LongSide / std::max(across, down);
    return {across * scale, down * scale};
}

Status CheckPixelCount(const std::string& file, unsigned width, unsigned height) {
    // Widened before multiplying: 65,536 × 65,536 would wrap to 0 in 32 bits and pass.
    if (std::uint64_t{width} * height <= platform::kMostRedrawnPixels) return {};
    return Problem{"l’image " + Quoted(file) + " est trop grande (" + GroupedText(width) + " × " + GroupedText(height) +
                   " pixels) : le système en lit au plus " + GroupedText(platform::kMostRedrawnPixels) +
                   ", ceux d’une page A3 scannée à 600 points par pouce (" + GroupedText(platform::kMostRedrawnWidth) +
                   " × " + GroupedText(platform::kMostRedrawnHeight) +
                   ") ; réduisez-la, ou enregistrez-la en JPEG, puis recommencez."};
}

Result<Picture> PictureForPdf(const std::string& file, std::string_view content, bool isJpeg) {
    std::optional<Picture> picture = isJpeg ? ReadJpeg(content) : ReadPng(content);
    if (!picture || !picture->complete) {
        return Problem{"l’image " + Quoted(file) + " est abîmée ou incomplète : elle ne peut pas être lue."};
    }
    if (!picture->imageEntries.empty()) return std::move(*picture);
    // The limit applies to redrawing alone; a picture embedded as it is has already been returned.
    // It comes before the redraw, so that an oversized picture is never decoded.
    if (Status fits = CheckPixelCount(file, picture->width, picture->height); !fits.ok()) return fits.problem();
    const std::optional<std::string> redrawn = platform::RedrawOnWhite(content);
    std::optional<Picture> plain = redrawn ? ReadPng(*redrawn) : std::nullopt;
    if (!plain || plain->imageEntries.empty()) {
        return Problem{"l’image " + Quoted(file) + " est d’un genre que le système ne sait pas lire."};
    }
    // ReadPng never sets an orientation, so the one read from a JPEG must be carried over for
    // UprightMatrix to apply it. The density likewise comes from the file the user gave.
    plain->dotsPerInch = picture->dotsPerInch;
    plain->orientation = picture->orientation;
    return std::move(*plain);
}

std::string UprightMatrix(int orientation, double left, double bottom, double width, double height) {
    // The image's unit square onto the rectangle, for each Exif orientation:
    // the matrix's entries in widths (a, c, e) and heights (b, d, f).
    static constexpr int kTurns[8][6] = {
        {1, 0, 0, 1, 0, 0},   {-1, 0, 0, 1, 1, 0}, {-1, 0, 0, -1, 1, 1}, {1, 0, 0, -1, 0, 1},
        {0, -1, -1, 0, 1, 1}, {0, -1, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 0},   {0, 1, -1, 0, 1, 0},
    };
    // Orientations outside 1 to 8 are brought to the nearest end, so the table is never read out
    // of bounds.
    const int* turn = kTurns[std::clamp(orientation, 1, 8) - 1];
    std::string matrix;
    for (int i = 0; i < 6; ++i) {
        // Odd places (b, d, f) are heights and even ones widths. Orientation 6 in a rectangle 200
        // wide and 100 high at 0, 0 gives 0 -100 200 0 0 100: the stored top left corner lands at
        // the top right, a quarter turn clockwise.
        const double value = turn[i] * (i % 2 ? height : width) + (i == 4 ? left : i == 5 ? bottom : 0);
        matrix += DecimalText(value, 2) + " ";
    }
    return matrix + "cm";
}

std::string PicturePdf(const Picture& picture, PageSize page) {
    const double w = page.width * kPointsPerMillimetre, h = page.height * kPointsPerMillimetre;
    // `page` is the size as shown, already swapped for a quarter turn by ShownSize, so the matrix
    // fills it from corner to corner.
    const std::string content = "q " + UprightMatrix(picture.orientation, 0, 0, w, h) + " /Dessin Do Q";
    const std::string size = DecimalText(w, 2) + " " + DecimalText(h, 2);
    // References such as "5 0 R" are places in this list counted from 1, so adding or moving an
    // object means renumbering them. Each /Length is the exact byte count of its stream, without
    // the line breaks around it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size +
            "] /Resources << /XObject << /Dessin 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height " +
            std::to_string(picture.height) + " " + picture.imageEntries + " /Length " +
            std::to_string(picture.data.size()) + " >>\nstream\n" + picture.data + "\nendstream",
    };
    return PdfOfObjects(objects);
}

}  // namespace tamsel::design
