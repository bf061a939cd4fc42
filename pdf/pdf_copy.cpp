/*
 * Builds one new PDF from pages of others, in two stages. PagesOf walks a file's page tree and
 * flattens it into self-contained page dictionaries; PageCopy then copies what they cite, depth
 * first, appending each new object to out_ at once. An object's text holds the new numbers of what
 * it cites, so those are written before it, and equal bytes then mean equal objects, whichever
 * file they came from. The page tree, catalog and trailer wait for Finish, since they need the
 * complete list of pages and offsets.
 */
#include "pdf/pdf_copy.h"

#include <cstdio>
#include <functional>
#include <unordered_set>
#include <utility>

namespace tamsel::pdf {
namespace {

// Deeper than any form's objects or page tree.
constexpr int kDeepest = 64;
// The page tree's number in every file written: the pages name it before
// it is written.
constexpr unsigned kPageTree = 1;

// What a page takes from the nodes above it when it has none of its own.
constexpr std::string_view kInherited[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

[[noreturn]] void TooDeep() { throw ShapeError("les objets du fichier PDF sont imbriqués trop profondément"); }

// Depth-first, which keeps the page order. `inherited` is passed by value, so what one branch sets
// never reaches its siblings, while `seen` is shared by the whole walk. A node without /Kids is
// taken for a page. With /Rotate 90 on the root and /Rotate 0 on the page, the page keeps 0.
void AddPagesOf(const ClassicFile& file, const Object& node, Object inherited, std::unordered_set<unsigned>& seen,
                std::vector<Object>& pages, int depth) {
    if (depth > kDeepest) TooDeep();
    if (node.kind != Object::Kind::Dictionary) throw ShapeError("l’arbre des pages du fichier PDF est mal formé");
    for (const std::string_view key : kInherited) {
        if (const Object* value = node.Find(key)) inherited.Set(key, *value);
    }
    const Object* kids = node.Find("/Kids");
    if (kids == nullptr) {
        Object page{Object::Kind::Dictionary, {}, 0, 0, {}};
        for (std::size_t i = 0; i + 1 < node.items.size(); i += 2) {
            // /Parent leads back up to the tree, whose /Kids cite this page again, so copying it
            // would end in the loop error of PageCopy::Copied.
            if (node.items[i].token != "/Parent") page.Set(node.items[i].token, node.items[i + 1]);
        }
        for (std::size_t i = 0; i + 1 < inherited.items.size(); i += 2) {
            if (page.Find(inherited.items[i].token) == nullptr)
                page.Set(inherited.items[i].token, inherited.items[i + 1]);
        }
        pages.push_back(std::move(page));
        return;
    }
    const Object list = file.Resolve(*kids);
    if (list.kind != Object::Kind::Array) throw ShapeError("l’arbre des pages du fichier PDF est mal formé");
    for (const Object& kid : list.items) {
        // A node cited twice is refused, whether it closes a loop or merely appears under two
        // parents.
        if (kid.kind != Object::Kind::Reference || !seen.insert(kid.number).second) {
            throw ShapeError("l’arbre des pages du fichier PDF est mal formé");
        }
        AddPagesOf(file, file.Read(kid.number), inherited, seen, pages, depth + 1);
    }
}

}  // namespace

std::vector<Object> PagesOf(const ClassicFile& file) {
    const Object* root = file.trailer().Find("/Root");
    if (root == nullptr || root->kind != Object::Kind::Reference) throw ShapeError("le catalogue manque");
    const Object catalog = file.Read(root->number);
    const Object* tree = catalog.Find("/Pages");
    if (tree == nullptr || tree->kind != Object::Kind::Reference) throw ShapeError("l’arbre des pages manque");
    std::unordered_set<unsigned> seen{tree->number};
    std::vector<Object> pages;
    AddPagesOf(file, file.Read(tree->number), Object{Object::Kind::Dictionary, {}, 0, 0, {}}, seen, pages, 0);
    return pages;
}

// One file's objects as they are copied.
struct PageCopy::Source {
    const ClassicFile& file;
    std::unordered_map<unsigned, unsigned> copied;  // its number → the copy's
    std::unordered_set<unsigned> underWay;          // being copied: reached again, a loop
};

PageCopy::PageCopy(std::string_view version)
    : out_("%PDF-" + std::string(version) + "\n%\xE2\xE3\xCF\xD3\n"), offsets_(kPageTree + 1), bodies_(kPageTree + 1) {}

void PageCopy::AddPages(const ClassicFile& file, const std::vector<Object>& pages) {
    // Object numbers mean something only within one file, so this map starts afresh on each call;
    // sharing between files rests on byContent_.
    Source source{file, {}, {}};
    for (const Object& page : pages) {
        Object copy = Renumbered(source, page, 0);
        copy.Set("/Parent", Reference(kPageTree));
        kids_.push_back(Written(Write(copy)));  // a page of its own, even when another looks the same
    }
}

Object PageCopy::Renumbered(Source& source, const Object& object, int depth) {
    if (depth > kDeepest) TooDeep();
    // References add to the depth as nesting does, so a long chain of small objects reaches the
    // limit too.
    if (object.kind == Object::Kind::Reference) return Reference(Copied(source, object.number, depth + 1));
    Object copy = object;
    for (Object& item : copy.items) item = Renumbered(source, item, depth + 1);
    return copy;
}

unsigned PageCopy::Copied(Source& source, unsigned number, int depth) {
    if (const auto known = source.copied.find(number); known != source.copied.end()) return known->second;
    // 5 citing 7 citing 5 again ends here: 5 is not in `copied` until its body is written, and
    // that body needs 7's number first.
    if (!source.underWay.insert(number).second) {
        throw ShapeError("les objets du fichier PDF se citent en boucle (un formulaire non aplati ?)");
    }
    ClassicFile::Stored stored = source.file.ReadStored(number);
    Object copy = Renumbered(source, stored.object, depth);
    std::string body;
    if (stored.data) {
        // The length is set directly, even if the source gave it by reference, so that it matches
        // the bytes copied below.
        copy.Set("/Length", Token(std::to_string(stored.data->size())));
        body = Write(copy) + "\nstream\n";
        body += *stored.data;
        body += "\nendstream";
    } else {
        body = Write(copy);
    }
    const unsigned copied = Shared(std::move(body));
    source.underWay.erase(number);
    source.copied.emplace(number, copied);
    return copied;
}

unsigned PageCopy::Shared(std::string body) {
    const std::size_t hash = std::hash<std::string_view>{}(body);
    const auto [first, last] = byContent_.equal_range(hash);
    for (auto candidate = first; candidate != last; ++candidate) {
        const Span& span = bodies_[candidate->second];
        // Equal hashes only suggest equal bodies; the bytes already in out_ decide.
        if (std::string_view(out_).substr(span.at, span.size) == body) return candidate->second;
    }
    const unsigned number = Written(body);
    byContent_.emplace(hash, number);
    return number;
}

// `body` must not point into out_, which may reallocate as it grows. The offset recorded is that
// of the "N 0 obj" header, for the cross-reference table, while the span starts after it, for the
// comparison in Shared.
unsigned PageCopy::Written(std::string_view body) {
    const auto number = static_cast<unsigned>(offsets_.size());
    offsets_.push_back(out_.size());
    out_ += std::to_string(number) + " 0 obj\n";
    bodies_.push_back({out_.size(), body.size()});
    out_ += body;
    out_ += "\nendobj\n";
    return number;
}

std::string PageCopy::Finish(const Object& catalogKeys, const std::optional<Object>& information) {
    std::vector<Object> kids;
    for (const unsigned kid : kids_) kids.push_back(Reference(kid));
    offsets_[kPageTree] = out_.size();
    out_ += std::to_string(kPageTree) + " 0 obj\n<< /Type /Pages /Kids " + Write(Array(std::move(kids))) + " /Count " +
            std::to_string(kids_.size()) + " >>\nendobj\n";
    Object catalog{Object::Kind::Dictionary, {}, 0, 0, {}};
    catalog.Set("/Type", Token("/Catalog"));
    catalog.Set("/Pages", Reference(kPageTree));
    for (std::size_t i = 0; i + 1 < catalogKeys.items.size(); i += 2) {
        // These values are written without renumbering, so a reference among them would have to
        // use this file's numbers.
        catalog.Set(catalogKeys.items[i].token, catalogKeys.items[i + 1]);
    }
    Object trailer{Object::Kind::Dictionary, {}, 0, 0, {}};
    trailer.Set("/Root", Reference(Written(Write(catalog))));
    if (information) trailer.Set("/Info", Reference(Written(Write(*information))));
    // Taken once the catalog and information are written: tree 1, one page 2 and catalog 3 give
    // /Size 4.
    trailer.Set("/Size", Token(std::to_string(offsets_.size())));

    const std::size_t crossReference = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    for (std::size_t number = 1; number < offsets_.size(); ++number) {
        char entry[32];
        // Readers find an entry by its position, so each must be exactly 20 bytes, the space
        // before the line feed included.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[number]);
        out_ += entry;
    }
    out_ += "trailer\n" + Write(trailer) + "\nstartxref\n" + std::to_string(crossReference) + "\n%%EOF\n";
    return std::move(out_);
}

}  // namespace tamsel::pdf
