#pragma once

// The printer's test page for printed paper: on a page of the design's
// size, the frames of the boxes where the text will fall, a ruler of 10 cm
// and how to use them. Printed on plain paper held over a certificate, it
// shows whether the page was printed at its true size (the ruler) and how
// far the printer puts its ink from where it should (the frames).

#include <optional>
#include <string>

#include "design/placement.h"

namespace tamsel::design {

inline constexpr double kRulerLength = 100;  // mm
// Where the ruler starts, from the page's left and bottom edges, in mm.
inline constexpr double kRulerLeft = 10;
inline constexpr double kRulerBottom = 10;

// The smallest page the ruler and its caption fit on, in mm.
inline constexpr PageSize kSmallestTestPage = {2 * kRulerLeft + kRulerLength, 60};

// The test page's PDF, its page of `page`, with the frames of `placement`'s
// boxes as it puts them. The page must be at least kSmallestTestPage.
std::string TestPagePdf(PageSize page, const Placement& placement);

// Writes the test page to `fileName`, replacing what has that name; the
// French reason (a page too small for the ruler, a file that cannot be
// written), or no value once it is there.
Status MakeTestPage(PageSize page, const Placement& placement, const std::string& fileName);

}  // namespace tamsel::design
