#pragma once

// The few PDF files the program writes itself: a picture design's page, the
// printer's test page.

#include <string>
#include <vector>

namespace tamsel::design {

// A PDF of `objects`, numbered from 1 in their order, the first its catalog.
std::string PdfOfObjects(const std::vector<std::string>& objects);

// `value` with `decimals` decimals and a point, whatever the locale: as PDF
// writes numbers.
std::string DecimalText(double value, int decimals);

}  // namespace tamsel::design
