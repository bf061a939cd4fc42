#pragma once

// A new PDF file made of pages of other files: each page with the objects it
// reaches, renumbered, written once however many pages or files share them.
// Files filled from one form hold its fonts and its page content byte for
// byte alike, so a file of a thousand such pages holds them once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/pdf_file.h"

namespace tamsel::pdf {

// The pages of `file` in order: each page's dictionary with what it inherits
// from the page tree (resources, boxes, rotation) set on it, and without its
// /Parent. Throws ShapeError.
std::vector<Object> PagesOf(const ClassicFile& file);

class PageCopy {
public:
    // A file of PDF version `version` ("1.6").
    explicit PageCopy(std::string_view version);

    // Copies `pages` (of PagesOf(file)) after those added before, with every
    // object they reach. Throws ShapeError for objects that reach themselves
    // (a page's annotations pointing back to it: a file not flattened) or a
    // chain too deep; the copy is then of no use.
    void AddPages(const ClassicFile& file, const std::vector<Object>& pages);

    std::size_t pages() const { return kids_.size(); }

    // The whole file: the pages in the order added, under a catalog that
    // also holds the dictionary entries of `catalogKeys` (such as /Lang),
    // and `information` as its document information when given. Once: the
    // copy is then empty.
    std::string Finish(const Object& catalogKeys, const std::optional<Object>& information);

private:
    struct Source;
    Object Renumbered(Source& source, const Object& object, int depth);
    unsigned Copied(Source& source, unsigned number, int depth);
    // The number of an object of `body` (what lies between "obj" and
    // "endobj"): one written before with the same bytes, or a new one.
    unsigned Shared(std::string body);
    unsigned Written(std::string_view body);

    std::string out_;
    std::vector<std::size_t> offsets_;  // by object number; [0] unused
    struct Span {
        std::size_t at;
        std::size_t size;
    };
    std::vector<Span> bodies_;                                  // by object number
    std::unordered_multimap<std::size_t, unsigned> byContent_;  // a body's hash → its objects
    std::vector<unsigned> kids_;                                // the pages
};

}  // namespace tamsel::pdf
