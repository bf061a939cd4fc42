/*
 * Turns a signature or stamp file into a FormImage, then draws such images on a form's first page
 * by appending an update to its bytes. ReadFormImage recognises and checks the file; a PNG with
 * transparency goes through SplitPngAlpha, and what that declines goes to PictureForPdf.
 * FormWithImages then relies on one thing to choose how to draw: a filled `alpha` becomes a soft
 * mask, an empty one means a multiply blend. Failures to read come back as French reasons, while a
 * form of the wrong shape throws ShapeError.
 */
#include "design/form_pictures.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "base/french_text.h"
#include "design/design_form.h"
#include "design/picture.h"
#include "pdf/pdf_page.h"
#include "platform/folders.h"
#include "platform/image_codec.h"
#include "platform/platform.h"

namespace tamsel::design {
namespace {

using pdf::Object;
using pdf::ShapeError;

// Stops at the end of `bytes`, so a short input gives the value of the bytes there are instead of
// reading past them. The bytes 01 00 give 256.
unsigned BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    unsigned value = 0;
    for (std::size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The result is a zlib stream, which is what /FlateDecode reads. compressBound leaves room for the
// worst case, so a failure here means a lack of memory and is thrown as such; `size` then holds
// the real length, hence the resize.
std::string Compressed(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::bad_alloc();
    }
    out.resize(size);
    return out;
}

// The PNG filters undone in place, row by row: `rows` holds each row after
// its filter byte; false for an unknown filter.
bool Unfilter(std::string& rows, std::size_t height, std::size_t stride, std::size_t pixelBytes) {
    // Predictions are made from bytes already restored, so they read `out`, whose rows have no
    // filter byte, and never the filtered input.
    std::string out(height * stride, '\0');
    const auto at = [&](std::size_t row, std::size_t i) -> int {
        return static_cast<unsigned char>(out[row * stride + i]);
    };
    for (std::size_t row = 0; row < height; ++row) {
        const auto filter = static_cast<unsigned char>(rows[row * (stride + 1)]);
        const char* in = rows.data() + row * (stride + 1) + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            // The neighbour is the same byte of the pixel before, 4 bytes back for 8-bit RGBA.
            // Neighbours outside the image count as 0.
            const int left = i >= pixelBytes ? at(row, i - pixelBytes) : 0;
            const int up = row > 0 ? at(row - 1, i) : 0;
            const int upLeft = row > 0 && i >= pixelBytes ? at(row - 1, i - pixelBytes) : 0;
            int predicted = 0;
            switch (filter) {
                case 0: break;
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                // Added as int, so that 200 and 101 give 150 and the sum does not wrap at 256
                // before the halving.
                case 3: predicted = (left + up) / 2; break;
                // The Paeth filter: the neighbour nearest to left + up - upLeft wins. With 10, 20
                // and 12 the estimate is 18, the distances are 8, 2 and 6, and `up` is taken. Ties
                // go to left, then up; another order would corrupt the row and those after it.
                case 4: {
                    const int p = left + up - upLeft;
                    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                    predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                    break;
                }
                default: return false;
            }
            // The sum is kept modulo 256, as the filters require: 250 plus a prediction of 10 is
            // stored as 4.
            out[row * stride + i] = static_cast<char>(static_cast<unsigned char>(in[i]) + predicted);
        }
    }
    rows = std::move(out);
    return true;
}

// A name of `stem` and a number that none of `resources` has.
std::string FreeName(const Object& resources, const std::string& stem) {
    // Only the dictionary passed in is searched, so a caller must add each name to it before
    // asking for the next.
    for (unsigned n = 1;; ++n) {
        const std::string name = stem + std::to_string(n);
        if (resources.Find(name) == nullptr) return name;
    }
}

Object Dictionary() { return Object{Object::Kind::Dictionary, {}, 0, 0, {}}; }

// `image` gives only the pixel size here, which lets one function write both the picture and its
// mask. /Length counts the data alone, without the line end before endstream.
Object ImageStream(const FormImage& image, const std::string& entries, const std::string& data) {
    return pdf::Token("<< /Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                      std::to_string(image.height) + " " + entries + " /Length " + std::to_string(data.size()) +
                      " >>\nstream\n" + data + "\nendstream");
}

}  // namespace

// No value means "not handled here", not "damaged": ReadFormImage then tries the general way.
std::optional<FormImage> SplitPngAlpha(std::string_view png) {
    const std::optional<PngChunks> chunks = ReadPngChunks(png);
    if (!chunks) return std::nullopt;
    const unsigned width = chunks->width, height = chunks->height, depth = chunks->depth;
    const unsigned colourType = chunks->colourType, interlace = chunks->interlace;
    const std::string &palette = chunks->palette, &transparency = chunks->transparency;
    const std::string& compressed = chunks->compressed;
    // Types 4 and 6 carry an alpha sample in each pixel; the others are transparent only through a
    // separate list or key colour.
    const bool alphaChannel = colourType == 4 || colourType == 6;
    const bool keyed = !transparency.empty() && (colourType == 0 || colourType == 2 || colourType == 3);
    // An interlaced file stores its rows in several passes, which the single run of Unfilter over
    // full rows cannot undo.
    if (width == 0 || height == 0 || interlace != 0 || !(alphaChannel || keyed)) return std::nullopt;
    // Below 8 bits several pixels share a byte, while the code below steps by whole bytes.
    if (!(depth == 8 || (depth == 16 && colourType != 3))) return std::nullopt;
    if (colourType == 3 && (palette.empty() || palette.size() % 3 != 0)) return std::nullopt;
    // Widened before multiplying, since 65536 × 65536 would wrap to 0 in 32 bits. It comes before
    // the buffers are sized from these numbers.
    if (std::uint64_t{width} * height > platform::kMostRedrawnPixels) return std::nullopt;

    const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // For 16-bit RGBA this gives 2 bytes a sample and 8 bytes a pixel.
    const std::size_t sampleBytes = depth / 8, pixelBytes = channels * sampleBytes;
    const std::size_t stride = std::size_t{width} * pixelBytes;
    // One more byte a row for its filter: 10 pixels of 8-bit RGBA take 41 bytes.
    std::string rows((stride + 1) * height, '\0');
    uLongf inflated = static_cast<uLongf>(rows.size());
    // The size must match exactly: too much data makes uncompress fail, too little leaves
    // `inflated` short. Unfilter runs last and drops the filter bytes, which the pixel offsets
    // below count on.
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &inflated, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        inflated != rows.size() || !Unfilter(rows, height, stride, pixelBytes)) {
        return std::nullopt;
    }

    const bool grey = colourType == 0 || colourType == 4;
    FormImage image;
    image.width = width;
    image.height = height;
    std::string colour, alpha;
    colour.reserve(std::size_t{width} * height * (grey ? 1 : 3));
    alpha.reserve(std::size_t{width} * height);
    const std::size_t colourSamples = grey ? 1 : 3;
    for (std::size_t pixel = 0; pixel < std::size_t{width} * height; ++pixel) {
        const std::string_view bytes = std::string_view(rows).substr(pixel * pixelBytes, pixelBytes);
        if (colourType == 3) {
            const unsigned index = static_cast<unsigned char>(bytes[0]);
            // An index past the palette refuses the file. With 6 bytes of palette, index 1 ends at
            // byte 5 and passes; index 2 would end at byte 8.
            if (3 * index + 2 >= palette.size()) return std::nullopt;
            colour.append(palette, 3 * index, 3);
            // The list may be shorter than the palette; the colours after its end are opaque.
            alpha += index < transparency.size() ? transparency[index] : '\xFF';
            continue;
        }
        for (std::size_t c = 0; c < colourSamples; ++c) colour += bytes[c * sampleBytes];  // the high byte
        if (alphaChannel) {
            // With 16 bits this is the high byte, as for the colours.
            alpha += bytes[colourSamples * sampleBytes];
        } else {
            // The one colour the file calls transparent, in samples of two bytes.
            bool matches = transparency.size() >= 2 * colourSamples;
            // Compared at full depth, before the colour is cut to 8 bits: two 16-bit colours
            // differing only in their low bytes must not both become transparent.
            for (std::size_t c = 0; c < colourSamples && matches; ++c) {
                const unsigned key = BigEndian(transparency, 2 * c, 2);
                matches = BigEndian(bytes, c * sampleBytes, sampleBytes) == key;
            }
            alpha += matches ? '\0' : '\xFF';
        }
    }
    // Palette images are written as RGB too, their indexes having been replaced by colours above.
    image.entries = std::string("/Filter /FlateDecode /ColorSpace ") + (grey ? "/DeviceGray" : "/DeviceRGB") +
                    " /BitsPerComponent 8";
    image.data = Compressed(colour);
    image.alpha = Compressed(alpha);
    return image;
}

Result<FormImage> ReadFormImage(const std::string& file) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(file, kLargestDesign);
    } catch (const platform::FileError& error) {
        return Problem{"impossible de lire l’image " + Quoted(file) + " : " + error.reason() + "."};
    } catch (const std::bad_alloc&) {
        return Problem{"impossible de lire l’image " + Quoted(file) + " : la mémoire est insuffisante."};
    }
    if (!bytes.whole)
        return Problem{"l’image " + Quoted(file) + " dépasse 256 Mio : ce n’est pas une signature ni un tampon."};
    if (bytes.bytes.empty()) return Problem{"le fichier " + Quoted(file) + " est vide."};
    // A view into `bytes`, which must outlive all uses of it below.
    const std::string_view content = bytes.bytes;
    // Recognised by its first bytes, so the file's extension plays no part.
    const bool isJpeg = content.starts_with("\xFF\xD8\xFF");
    if (!isJpeg && !content.starts_with("\x89PNG\r\n\x1A\n")) {
        return Problem{"le fichier " + Quoted(file) +
                       " n’est pas une image JPEG ou PNG : enregistrez la signature ou le " +
                       "tampon dans l’un de ces formats, puis recommencez."};
    }
    // When this reading fails or is incomplete, nothing is refused yet; PictureForPdf below gets
    // the file and its reason is the one reported.
    const std::optional<Picture> read = isJpeg ? ReadJpeg(content) : ReadPng(content);
    if (read && read->complete) {
        // The pixel count is checked before SplitPngAlpha unpacks anything.
        if (Status fits = CheckPixelCount(file, read->width, read->height); !fits.ok()) return fits.problem();
        try {
            if (std::optional<FormImage> split = isJpeg ? std::nullopt : SplitPngAlpha(content)) {
                return std::move(*split);
            }
        } catch (const std::bad_alloc&) {
            return Problem{"l’image " + Quoted(file) + " ne peut pas être lue : la mémoire est insuffisante."};
        }
    }
    // Reached by JPEGs and by the PNGs that were not split. `alpha` stays empty for them, so they
    // are drawn with the multiply blend.
    Result<Picture> picture = PictureForPdf(file, content, isJpeg);
    if (!picture.ok()) return picture.problem();
    Picture& ready = picture.value();
    FormImage image;
    image.width = ready.width;
    image.height = ready.height;
    image.orientation = ready.orientation;
    image.entries = std::move(ready.imageEntries);
    image.data = std::move(ready.data);
    return image;
}

std::string FormWithImages(std::string_view form, const std::vector<PlacedImage>& images) {
    const pdf::ClassicFile file(form);
    auto [number, page] = ReadFirstPage(file);
    // Whole turns such as 360 or 720 are accepted; at 90 the positions worked out below would no
    // longer match the page as seen.
    if (const std::optional<Object> rotate = Inherited(file, page, "/Rotate")) {
        if (std::fmod(NumberOf(file, *rotate), 360) != 0) throw ShapeError("la page du formulaire est tournée");
    }
    const std::optional<Object> media = Inherited(file, page, "/MediaBox");
    if (!media) throw ShapeError("la page n’a pas de taille");
    // The crop box comes first because it is what a viewer shows, and boxes are measured from the
    // corner of the page as shown.
    const std::optional<Object> crop = Inherited(file, page, "/CropBox");
    const std::vector<double> shown = BoxOf(file, crop ? *crop : *media);
    // A PDF rectangle may name its corners in either order, hence min and max.
    const double left = std::min(shown[0], shown[2]), top = std::max(shown[1], shown[3]);

    // Resources may come from a parent node shared with other pages. They are changed as a copy
    // and set on this page alone.
    const std::optional<Object> inherited = Inherited(file, page, "/Resources");
    Object resources = inherited ? file.Resolve(*inherited) : Dictionary();
    if (resources.kind != Object::Kind::Dictionary) throw ShapeError("les ressources de la page sont mal formées");
    // A missing entry starts as an empty dictionary; one held by reference is resolved, so that
    // additions do not alter an object used elsewhere.
    const auto entry = [&](const char* key) {
        const Object* value = resources.Find(key);
        Object dictionary = value != nullptr ? file.Resolve(*value) : Dictionary();
        if (dictionary.kind != Object::Kind::Dictionary) throw ShapeError("les ressources de la page sont mal formées");
        return dictionary;
    };
    Object xobjects = entry("/XObject"), states = entry("/ExtGState");

    pdf::Update update(file);
    // Closes the "q" that WrapContents puts before the page's own drawing; the two must stay
    // paired.
    std::string drawing = "Q";
    std::string multiply;
    for (const PlacedImage& placed : images) {
        const FormImage& image = placed.image;
        std::string entries = image.entries;
        if (!image.alpha.empty()) {
            // The mask gets its number first, since the picture's dictionary has to refer to it.
            const unsigned mask = update.NewNumber();
            update.Put(mask, ImageStream(image, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                         image.alpha));
            entries += " /SMask " + std::to_string(mask) + " 0 R";
        } else if (multiply.empty()) {
            // Made at the first opaque picture and shared by the later ones. When every picture
            // has alpha, the page's graphics states are left as they are.
            multiply = FreeName(states, "/TamselMultiply");
            const unsigned state = update.NewNumber();
            update.Put(state, pdf::Token("<< /Type /ExtGState /BM /Multiply >>"));
            states.Set(multiply, pdf::Reference(state));
        }
        const unsigned stream = update.NewNumber();
        update.Put(stream, ImageStream(image, entries, image.data));
        const std::string name = FreeName(xobjects, "/TamselImage");
        // Added at once, so that FreeName gives the next picture another name.
        xobjects.Set(name, pdf::Reference(stream));

        // Fitted into the box, proportions kept, centred.
        const bool turned = image.orientation >= 5;
        // Orientations 5 to 8 lie on their side: 600 × 200 pixels as stored are 200 × 600 as seen,
        // and the fit must use the latter.
        const double across = turned ? image.height : image.width, down = turned ? image.width : image.height;
        const Box& box = placed.box;
        const double boxWidth = box.width * kPointsPerMillimetre, boxHeight = box.height * kPointsPerMillimetre;
        // The smaller factor keeps the picture inside on both sides. For 600 × 200 pixels in a box
        // of 60 × 25 mm, the width allows 0.1 mm a pixel and the height 0.125; the picture becomes
        // 60 × 20 mm, with 2.5 mm free above and below.
        const double scale = std::min(boxWidth / across, boxHeight / down);
        const double width = across * scale, height = down * scale;
        const double x = left + box.x * kPointsPerMillimetre + (boxWidth - width) / 2;
        // PDF heights grow upwards while boxes are measured downwards, so the box's lower edge is
        // the start. On a page 210 mm high, a box at 170 with a height of 25 starts 15 mm above
        // the bottom.
        const double y = top - (box.y + box.height) * kPointsPerMillimetre + (boxHeight - height) / 2;
        // Each picture has its own q and Q, so its matrix and blend do not reach the next one.
        drawing += " q ";
        if (image.alpha.empty()) drawing += multiply + " gs ";
        drawing += UprightMatrix(image.orientation, x, y, width, height) + " " + name + " Do Q";
    }
    // Set only after the loop, when the dictionaries hold every picture and can be moved from.
    resources.Set("/XObject", std::move(xobjects));
    if (!multiply.empty()) resources.Set("/ExtGState", std::move(states));
    page.Set("/Resources", std::move(resources));

    // The page's own drawing wrapped, so that no change of state it leaves moves the pictures.
    WrapContents(file, update, page, "q", drawing);
    // Put under the page's own number, so that this later definition replaces the former one, and
    // last, once its resources and contents are settled.
    update.Put(number, std::move(page));
    // The form's bytes are kept unchanged in front, so the offsets its objects are found by still
    // hold.
    return std::string(form) + update.Appendix();
}

}  // namespace tamsel::design
