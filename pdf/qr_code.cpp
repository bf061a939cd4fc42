/*
 * Puts a QR code on a certificate, from the pattern of its address to the finished PDF.
 * QrPattern::Read checks a pattern once, and Address then fills it for each certificate without
 * checking again. ReadQrPlace finds the square reserved in the form, QrDrawing turns an address
 * and that square into drawing operators, and WithPageDrawing appends them to a one-page PDF as an
 * incremental update. A ShapeError from the PDF reading is caught here: it becomes an empty place
 * in ReadQrPlace and a Problem in WithPageDrawing.
 */
#include "pdf/qr_code.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/french_text.h"
#include "generation/utf8.h"
#include "pdf/pdf_file.h"

namespace tamsel {
namespace {

using pdf::Object;

// The blank margin on each side of the code, counted in modules; it is taken out of the place's
// side, not added around it.
constexpr int kQuietModules = 4;

enum class Placeholder { Code, Number };

std::optional<Placeholder> PlaceholderNamed(std::string_view name) {
    if (name == "code") return Placeholder::Code;
    if (name == "numéro" || name == "numero") return Placeholder::Number;
    return std::nullopt;
}

// Works byte by byte, so "é" in UTF-8 becomes "%C3%A9". A "/" or "&" in a value is encoded too and
// cannot split the address into other parts.
std::string PercentEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        // The unsigned byte keeps the shift below from giving a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

double NumberIn(const pdf::ClassicFile& file, const Object& object) {
    const Object value = file.Resolve(object);
    double number = 0;
    const char* end = value.token.data() + value.token.size();
    const auto read = std::from_chars(value.token.data(), end, number);
    if (value.kind != Object::Kind::Token || read.ec != std::errc() || read.ptr != end) {
        throw pdf::ShapeError("un nombre du formulaire est mal formé");
    }
    return number;
}

// The largest square centred in the rectangle `rect`.
std::optional<QrPlace> SquareIn(const pdf::ClassicFile& file, const Object* rect) {
    if (rect == nullptr) return std::nullopt;
    const Object box = file.Resolve(*rect);
    if (box.kind != Object::Kind::Array || box.items.size() != 4) return std::nullopt;
    const double x0 = NumberIn(file, box.items[0]), y0 = NumberIn(file, box.items[1]);
    const double x1 = NumberIn(file, box.items[2]), y1 = NumberIn(file, box.items[3]);
    // Corners may come in either order, hence the absolute values. [100 200 160 240] is 60 by 40:
    // the side is 40 and the square starts at x = (260 - 40) / 2 = 110, y = (440 - 40) / 2 = 200.
    const double side = std::min(std::abs(x1 - x0), std::abs(y1 - y0));
    return QrPlace{(x0 + x1 - side) / 2, (y0 + y1 - side) / 2, side};
}

// The place of the field kQrField among `fields` or below them: its own
// rectangle, or its first widget's.
std::optional<QrPlace> PlaceAmong(const pdf::ClassicFile& file, const Object& fields, int depth) {
    constexpr int kDeepestField = 8;
    // Also ends the descent when a field is listed among its own descendants.
    if (depth > kDeepestField) return std::nullopt;
    const Object list = file.Resolve(fields);
    for (const Object& item : list.items) {
        if (item.kind != Object::Kind::Reference) continue;
        const Object field = file.Read(item.number);
        const Object* name = field.Find("/T");
        const Object* kids = field.Find("/Kids");
        // Compares the field's own /T, not a full name joined from its parents', so the field is
        // found under whatever parent it has.
        const bool named = name != nullptr && name->IsString() && EncodeUtf8(pdf::TextOf(*name)) == kQrField;
        if (named && field.Find("/Rect") == nullptr && kids != nullptr) {
            const Object widgets = file.Resolve(*kids);
            if (widgets.items.empty() || widgets.items[0].kind != Object::Kind::Reference) return std::nullopt;
            // The object read here is a temporary, and the pointer from Find leads into it. It
            // lives until the end of this statement, so the call to SquareIn must stay inside it.
            return SquareIn(file, file.Read(widgets.items[0].number).Find("/Rect"));
        }
        // The first field of that name settles the search, even when it has no usable rectangle.
        if (named) return SquareIn(file, field.Find("/Rect"));
        if (kids != nullptr) {
            if (std::optional<QrPlace> below = PlaceAmong(file, *kids, depth + 1)) return below;
        }
    }
    return std::nullopt;
}

// `value` in a content stream: fixed, four decimals at most.
std::string Fixed(double value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    // Zeros are dropped only while a point is left: "12.5000" becomes "12.5", and "100.0000"
    // becomes "100." and then "100", where the loop stops before the zeros that count. A tiny
    // negative value ends as "-0" and is written "0".
    std::string fixed(text, written.ptr);
    while (fixed.find('.') != std::string::npos && (fixed.back() == '0' || fixed.back() == '.')) fixed.pop_back();
    return fixed == "-0" || fixed.empty() ? "0" : fixed;
}

}  // namespace

// Accepts a pattern only when each "{" is closed, each name is known and its value will be
// supplied, and at least one placeholder is there. Address relies on all of this. A "}" without
// its "{" is plain text.
Result<QrPattern> QrPattern::Read(std::string_view pattern, bool numbered, bool coded) {
    const std::string named = "le modèle de l’adresse du code QR " + Quoted(pattern);
    bool placeholders = false;
    for (std::size_t at = pattern.find('{'); at != std::string_view::npos; at = pattern.find('{', at + 1)) {
        const std::size_t end = pattern.find('}', at);
        if (end == std::string_view::npos) return Problem{named + " ouvre une « { » sans la fermer"};
        const std::string_view name = pattern.substr(at + 1, end - at - 1);
        const std::optional<Placeholder> placeholder = PlaceholderNamed(name);
        if (!placeholder) {
            // Whole, not "{" + name: MinGW's GCC 12 takes that for an overlapping copy.
            return Problem{named + " contient " + Quoted(pattern.substr(at, end - at + 1)) +
                           " : seuls {code} et {numéro} y sont remplacés"};
        }
        if (*placeholder == Placeholder::Code && !coded) return Problem{named + " contient {code}, qui demande --code"};
        if (*placeholder == Placeholder::Number && !numbered) {
            return Problem{named + " contient {numéro}, qui demande --numero"};
        }
        placeholders = true;
    }
    if (!placeholders) {
        return Problem{named + " ne contient ni {code} ni {numéro} : tous les diplômes auraient le même code QR"};
    }
    QrPattern read;
    read.pattern_ = std::string(pattern);
    return read;
}

// Copies the text between placeholders and encodes only the values: "c={code}&n={numéro}" with the
// code "A B" and the number "12/3" gives "c=A%20B&n=12%2F3".
std::string QrPattern::Address(std::string_view number, std::string_view code) const {
    std::string address;
    const std::string_view pattern = pattern_;
    std::size_t at = 0;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', at)) {
        const std::size_t close = pattern.find('}', open);
        address.append(pattern.substr(at, open - at));
        // Any name but "code" means the number here, which holds because Read has refused all
        // others.
        const bool isCode = PlaceholderNamed(pattern.substr(open + 1, close - open - 1)) == Placeholder::Code;
        address += PercentEncoded(isCode ? code : number);
        // The search goes on in the pattern, not in the address, so a value put in is never
        // searched for placeholders.
        at = close + 1;
    }
    return address.append(pattern.substr(at));
}

// No form, no such field and an unreadable file all give the same empty answer; a caller cannot
// tell them apart.
std::optional<QrPlace> ReadQrPlace(std::string_view formBytes) {
    try {
        const pdf::ClassicFile file(formBytes);
        const Object* root = file.trailer().Find("/Root");
        if (root == nullptr) return std::nullopt;
        const Object catalog = file.Resolve(*root);
        const Object* acroForm = catalog.Find("/AcroForm");
        if (acroForm == nullptr) return std::nullopt;
        const Object form = file.Resolve(*acroForm);
        const Object* fields = form.Find("/Fields");
        return fields == nullptr ? std::nullopt : PlaceAmong(file, *fields, 0);
    } catch (const pdf::ShapeError&) {
        return std::nullopt;
    }
}

Result<std::string> QrDrawing(std::string_view text, const QrPlace& place) {
    const std::string said = "le code QR de l’adresse " + Quoted(text);
    std::optional<qrcodegen::QrCode> code;
    try {
        // encodeText needs a terminated string, which a view does not promise; the temporary copy
        // lasts until the call returns.
        code.emplace(qrcodegen::QrCode::encodeText(std::string(text).c_str(), qrcodegen::QrCode::Ecc::MEDIUM));
    } catch (const qrcodegen::data_too_long&) {
        return Problem{said + " ne peut pas être fait : l’adresse est trop longue"};
    }
    const int size = code->getSize();
    // A code of 25 modules takes 25 + 8 = 33 with its margins, so a side of 66 points gives
    // modules of 2 points.
    const double module = place.side / (size + 2 * kQuietModules);
    if (module < kSmallestModule) {
        return Problem{said + " serait trop fin pour sa place de " + Fixed(place.side) +
                       " points : raccourcissez l’adresse, ou agrandissez la place « QR » du modèle"};
    }
    // In modules, from the top left corner of the code, as it is read.
    std::string drawing = "q 0 g " + Fixed(module) + " 0 0 " + Fixed(-module) + " " +
                          Fixed(place.x + kQuietModules * module) + " " +
                          Fixed(place.y + place.side - kQuietModules * module) + " cm\n";
    // The matrix above has a negative height, so rows count downwards as getModule numbers them.
    // With modules of 2 points in a place at (100, 200) of side 66, the origin is (108, 258).
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size;) {
            if (!code->getModule(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring dark modules of a row become one rectangle: seven from column 0 in row
            // 0 are "0 0 7 1 re", which keeps the drawing short.
            const int start = x;
            while (x < size && code->getModule(x, y)) ++x;
            drawing += std::to_string(start) + " " + std::to_string(y) + " " + std::to_string(x - start) + " 1 re\n";
        }
    }
    // One fill paints all the rectangles, and "Q" undoes the colour and the matrix. Light modules
    // and the margin are not painted, so whatever the page has there shows through.
    return drawing + "f Q";
}

Result<std::string> WithPageDrawing(std::string_view pdfBytes, const std::string& drawing) {
    try {
        const pdf::ClassicFile file(pdfBytes);
        // The update keeps a reference to `file`, which itself reads `pdfBytes` in place, so both
        // must last until Appendix has been called.
        pdf::Update update(file);
        const Object* root = file.trailer().Find("/Root");
        if (root == nullptr) throw pdf::ShapeError("le fichier PDF n’a pas de catalogue");
        const Object catalog = file.Resolve(*root);
        const Object* pages = catalog.Find("/Pages");
        if (pages == nullptr) throw pdf::ShapeError("le fichier PDF n’a pas de pages");
        const Object tree = file.Resolve(*pages);
        const Object* kids = tree.Find("/Kids");
        const Object pageList = kids == nullptr ? Object{} : file.Resolve(*kids);
        // The page must hang directly from the root of the page tree; a single intermediate node
        // would pass this test and be taken for the page.
        if (pageList.items.size() != 1 || pageList.items[0].kind != Object::Kind::Reference) {
            throw pdf::ShapeError("le diplôme n’a pas exactement une page");
        }
        const unsigned number = pageList.items[0].number;
        Object page = file.Read(number);
        // The page's own operators go between "q" and "Q", so a matrix or colour they leave set
        // does not shift or tint the drawing added after them.
        pdf::WrapContents(file, update, page, "q", "Q\n" + drawing);
        // Written under the page's own number, so references to the page lead to the new version.
        // It must come after WrapContents, which changes `page`, and before Appendix.
        update.Put(number, std::move(page));
        // The original bytes come first and unchanged, as the appendix is made to follow exactly
        // them.
        return std::string(pdfBytes) + update.Appendix();
    } catch (const pdf::ShapeError& error) {
        return Problem{error.what()};
    }
}

}  // namespace tamsel
