/*
 * Walks the page tree of a ClassicFile in both directions: ReadFirstPage goes down from the
 * catalog to the first leaf, Inherited goes up through the parents for an entry the page may lack.
 * NumberOf and BoxOf then turn the values found into doubles, following references on the way.
 * Both walks stop after 64 steps, so a tree that loops back on itself cannot hold them for ever.
 */
#include "pdf/pdf_page.h"

#include <charconv>

namespace tamsel::design {

using pdf::Object;
using pdf::ShapeError;

FirstPage ReadFirstPage(const pdf::ClassicFile& file) {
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
    FirstPage first{pages->number, file.Read(pages->number)};
    for (int depth = 0; !isPage(first.page); ++depth) {
        const Object* kids = first.page.Find("/Kids");
        // Without /Kids the list is an empty Object, which the test below refuses together with an
        // empty array. It is a copy, so it outlasts the page replaced at the end of the turn.
        const Object kidList = kids == nullptr ? Object{} : file.Resolve(*kids);
        if (depth == 64 || kidList.items.empty() || kidList.items[0].kind != Object::Kind::Reference) {
            throw ShapeError("les pages du fichier PDF sont mal formées");
        }
        first.number = kidList.items[0].number;
        first.page = file.Read(first.number);
    }
    return first;
}

double NumberOf(const pdf::ClassicFile& file, const Object& object) {
    const Object value = file.Resolve(object);
    const std::string& token = value.token;
    double number = 0;
    const auto read = std::from_chars(token.data(), token.data() + token.size(), number);
    // The number must fill the whole token: "12x" is refused rather than read as 12. An array or
    // dictionary has an empty token and fails as well.
    if (value.kind != Object::Kind::Token || read.ec != std::errc() || read.ptr != token.data() + token.size()) {
        throw ShapeError("un nombre de la page est mal formé");
    }
    return number;
}

std::vector<double> BoxOf(const pdf::ClassicFile& file, const Object& box) {
    const Object array = file.Resolve(box);
    if (array.kind != Object::Kind::Array || array.items.size() != 4)
        throw ShapeError("un cadre de la page est mal formé");
    std::vector<double> numbers;
    // Kept in the order of the file, so the first corner is not necessarily the lower left one.
    for (const Object& item : array.items) numbers.push_back(NumberOf(file, item));
    return numbers;
}

std::optional<Object> Inherited(const pdf::ClassicFile& file, Object node, std::string_view key) {
    for (int depth = 0; depth < 64; ++depth) {
        // The node itself comes first, so its own entry wins over a parent's. The value is copied
        // out because `node` is overwritten or gone afterwards.
        if (const Object* value = node.Find(key)) return *value;
        const Object* parent = node.Find("/Parent");
        if (parent == nullptr || parent->kind != Object::Kind::Reference) return std::nullopt;
        node = file.Read(parent->number);
    }
    return std::nullopt;
}

}  // namespace tamsel::design
