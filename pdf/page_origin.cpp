/*
 * Moves the first page of a PDF so that the lower-left corner of its shown box becomes 0,0. The
 * page's boxes get that corner subtracted while its content is wrapped in the same translation, so
 * the two stay aligned. The result is the input bytes with an incremental update after them.
 */
#include "pdf/page_origin.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "pdf/pdf_page.h"
#include "pdf/pdf_writing.h"

namespace tamsel::design {
namespace {

using pdf::Object;
using pdf::ShapeError;

// Even positions are x and odd ones y: [10 20 605 862] moved by 10, 20 becomes [0 0 595 842].
Object Moved(const std::vector<double>& box, double left, double bottom) {
    std::vector<Object> items;
    for (std::size_t i = 0; i < box.size(); ++i)
        items.push_back(pdf::Token(DecimalText(box[i] - (i % 2 ? bottom : left), 4)));
    return pdf::Array(std::move(items));
}

}  // namespace

std::string PageMovedToTheOrigin(std::string_view pdf) {
    const pdf::ClassicFile file(pdf);
    auto [number, page] = ReadFirstPage(file);
    const std::optional<Object> media = Inherited(file, page, "/MediaBox");
    if (!media) throw ShapeError("la page n’a pas de taille");
    const std::optional<Object> crop = Inherited(file, page, "/CropBox");
    const std::vector<double> shown = BoxOf(file, crop ? *crop : *media);
    // A box may name its opposite corners in either order, so the smaller value of each pair is
    // taken.
    const double left = std::min(shown[0], shown[2]), bottom = std::min(shown[1], shown[3]);

    pdf::Update update(file);
    page.Set("/MediaBox", Moved(BoxOf(file, *media), left, bottom));
    page.Set("/CropBox", Moved(shown, left, bottom));
    for (const char* key : {"/BleedBox", "/TrimBox", "/ArtBox"}) {
        if (const Object* box = page.Find(key)) page.Set(key, Moved(BoxOf(file, *box), left, bottom));
    }
    WrapContents(file, update, page, "q 1 0 0 1 " + DecimalText(-left, 4) + " " + DecimalText(-bottom, 4) + " cm", "Q");
    update.Put(number, std::move(page));
    return std::string(pdf) + update.Appendix();
}

}  // namespace tamsel::design
