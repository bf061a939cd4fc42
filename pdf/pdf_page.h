#pragma once

// The first page of a PDF with classic cross-reference tables, read and
// changed by incremental updates: its boxes, its inherited entries, its
// content streams.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_file.h"

namespace tamsel::design {

struct FirstPage {
    unsigned number = 0;
    pdf::Object page;
};

// The file's first page; throws pdf::ShapeError.
FirstPage ReadFirstPage(const pdf::ClassicFile& file);

// A number, or the four numbers of a box; throws pdf::ShapeError.
double NumberOf(const pdf::ClassicFile& file, const pdf::Object& object);
std::vector<double> BoxOf(const pdf::ClassicFile& file, const pdf::Object& box);

// `key` of the page, or of the nearest of the page's parents that has it.
std::optional<pdf::Object> Inherited(const pdf::ClassicFile& file, pdf::Object node, std::string_view key);

using pdf::ContentsOf;
using pdf::ContentStream;
using pdf::WrapContents;

}  // namespace tamsel::design
