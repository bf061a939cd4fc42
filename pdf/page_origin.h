#pragma once

// pdftk's background step misplaces a design page that is both turned
// (/Rotate) and shown from a box away from the origin: it moves the page by
// twice the box's offset. Such a page is given the same look from the
// origin, its boxes moved there and its content moved with them.

#include <string>
#include <string_view>

namespace tamsel::design {

// The bytes of the PDF `pdf` with its first page moved so that the box it is
// shown from (its crop box, or its media box) starts at the origin, as an
// incremental update: the page looks as it did. The file must have a classic
// cross-reference table and plain objects; otherwise throws pdf::ShapeError.
std::string PageMovedToTheOrigin(std::string_view pdf);

}  // namespace tamsel::design
