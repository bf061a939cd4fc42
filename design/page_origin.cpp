/*
 * Shifts a PDF's first page so that the lower left corner of its visible box lies at 0,0.
 * PageMovedToTheOrigin walks down the page tree to the first page, takes its boxes, inherited ones
 * included, and moves them all by the same offset, while two small content streams around the
 * existing ones move the drawing to match. The changes are appended as an incremental update, so
 * the bytes of `pdf` stay as they were. Files of an unexpected shape end in a ShapeError for the
 * caller to handle.
 */
#include "design/page_origin.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "design/placement.h"
#include "list/pdf_file.h"

namespace tamsel::design {
namespace {

using pdf::Object;
using pdf::ShapeError;

double NumberOf(const pdf::ClassicFile& file, const Object& object) {
    const Object value = file.Resolve(object);
    const std::string& token = value.token;
    double number = 0;
    const auto read = std::from_chars(token.data(), token.data() + token.size(), number);
    // The number must fill the whole token: "12" is read, "12pt" is refused.
    if (value.kind != Object::Kind::Token || read.ec != std::errc() || read.ptr != token.data() + token.size()) {
        throw ShapeError("un nombre de la page est mal formé");
    }
    return number;
}

// The four numbers of a box.
std::vector<double> BoxOf(const pdf::ClassicFile& file, const Object& box) {
    // The corners are returned in the file's order; a caller that needs the left or bottom edge
    // takes the minimum itself.
    const Object array = file.Resolve(box);
    if (array.kind != Object::Kind::Array || array.items.size() != 4)
        throw ShapeError("un cadre de la page est mal formé");
    std::vector<double> numbers;
    for (const Object& item : array.items) numbers.push_back(NumberOf(file, item));
    return numbers;
}

Object Moved(const std::vector<double>& box, double left, double bottom) {
    std::vector<Object> items;
    // Even places are x and odd ones y: with left 10 and bottom 20, [10 20 605.28 861.89] becomes
    // [0 0 595.28 841.89].
    for (std::size_t i = 0; i < box.size(); ++i)
        items.push_back(pdf::Token(DecimalText(box[i] - (i % 2 ? bottom : left), 4)));
    return pdf::Array(std::move(items));
}

// `key` of the page, or of the nearest of the page's parents that has it.
std::optional<Object> Inherited(const pdf::ClassicFile& file, Object node, std::string_view key) {
    // The limit ends the climb when /Parent links form a loop.
    for (int depth = 0; depth < 64; ++depth) {
        if (const Object* value = node.Find(key)) return *value;
        const Object* parent = node.Find("/Parent");
        if (parent == nullptr || parent->kind != Object::Kind::Reference) return std::nullopt;
        node = file.Read(parent->number);
    }
    return std::nullopt;
}

// A content stream holding `operators`.
Object ContentStream(const std::string& operators) {
    // /Length counts the operators alone, not the line break before endstream.
    return pdf::Token("<< /Length " + std::to_string(operators.size()) + " >>\nstream\n" + operators + "\nendstream");
}

// The page's content streams, in order.
std::vector<Object> ContentsOf(const pdf::ClassicFile& file, const Object& page) {
    const Object* contents = page.Find("/Contents");
    // A page without contents is valid and blank; it still receives the two added streams.
    if (contents == nullptr) return {};
    if (contents->kind == Object::Kind::Array) return contents->items;
    if (contents->kind != Object::Kind::Reference) throw ShapeError("le contenu de la page est mal formé");
    // A reference may lead to an array of streams or to a single stream, and only reading it tells
    // which.
    try {
        const Object array = file.Read(contents->number);
        if (array.kind == Object::Kind::Array) return array.items;
    } catch (const ShapeError&) {
        // A stream, which the reader does not read: the page's one content stream.
    }
    return {*contents};
}

}  // namespace

std::string PageMovedToTheOrigin(std::string_view pdf) {
    const pdf::ClassicFile file(pdf);
    const Object* root = file.trailer().Find("/Root");
    if (root == nullptr || root->kind != Object::Kind::Reference)
        throw ShapeError("le fichier PDF n’a pas de catalogue");
    const Object catalog = file.Read(root->number);
    const Object* pages = catalog.Find("/Pages");
    if (pages == nullptr || pages->kind != Object::Kind::Reference) throw ShapeError("le fichier PDF n’a pas de pages");
    const auto isPage = [](const Object& node) {
        const Object* type = node.Find("/Type");
        return type != nullptr && type->IsName("/Page");
    };
    unsigned number = pages->number;
    Object page = file.Read(number);
    // `number` follows `page` down the tree, because the changed page must be stored under its own
    // object number. Only the first kid is tried at each level, and 64 levels end a tree that
    // loops.
    for (int depth = 0; !isPage(page); ++depth) {
        const Object* kids = page.Find("/Kids");
        // Missing /Kids become an empty object, so they are refused by the same test as an empty
        // list.
        const Object first = kids == nullptr ? Object{} : file.Resolve(*kids);
        if (depth == 64 || first.items.empty() || first.items[0].kind != Object::Kind::Reference) {
            throw ShapeError("les pages du fichier PDF sont mal formées");
        }
        number = first.items[0].number;
        page = file.Read(number);
    }
    const std::optional<Object> media = Inherited(file, page, "/MediaBox");
    if (!media) throw ShapeError("la page n’a pas de taille");
    const std::optional<Object> crop = Inherited(file, page, "/CropBox");
    const std::vector<double> shown = BoxOf(file, crop ? *crop : *media);
    // A box may list its corners in any order, hence the minimum of each pair.
    const double left = std::min(shown[0], shown[2]), bottom = std::min(shown[1], shown[3]);

    pdf::Update update(file);
    // Both boxes are set on the page itself even when inherited, so other pages under the same
    // parent keep theirs. Without a crop box, the new one equals the media box.
    page.Set("/MediaBox", Moved(BoxOf(file, *media), left, bottom));
    page.Set("/CropBox", Moved(shown, left, bottom));
    // These boxes are not inheritable in PDF, so only the page's own are looked up.
    for (const char* key : {"/BleedBox", "/TrimBox", "/ArtBox"}) {
        if (const Object* box = page.Find(key)) page.Set(key, Moved(BoxOf(file, *box), left, bottom));
    }
    const unsigned before = update.NewNumber(), after = update.NewNumber();
    // With the corner at 10,20 the drawing moves by -10,-20. The q here and the Q in the last
    // stream confine that shift to the page's existing content; a page's streams are read as one
    // sequence, so none of them needs rewriting.
    update.Put(before, ContentStream("q 1 0 0 1 " + DecimalText(-left, 4) + " " + DecimalText(-bottom, 4) + " cm"));
    update.Put(after, ContentStream("Q"));
    std::vector<Object> contents = {pdf::Reference(before)};
    // The old streams are collected before /Contents is replaced below, and their order is kept
    // because it is the painting order.
    for (Object& part : ContentsOf(file, page)) contents.push_back(std::move(part));
    contents.push_back(pdf::Reference(after));
    page.Set("/Contents", pdf::Array(std::move(contents)));
    update.Put(number, std::move(page));
    // The appendix belongs after exactly the bytes `file` was read from.
    return std::string(pdf) + update.Appendix();
}

}  // namespace tamsel::design
