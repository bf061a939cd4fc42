#pragma once

// The form laid over a design: the template built into the programs
// (res/design_form.pdf, made by res/generate_design_form.py) with the page's
// size and the fields' places written into its slots, and the extra boxes'
// fields added after it.

#include <string>
#include <string_view>

#include "design/placement.h"

namespace tamsel::design {

// A field whose automatic size has a largest one carries that size and
// the box the user gave, its widgets being narrowed to a lower height.
inline constexpr std::string_view kLargestSizeKey = "/TamselLargestSize";
inline constexpr std::string_view kUserBoxKey = "/TamselBox";

// The template's bytes, as the build embedded them.
std::string_view EmbeddedFormTemplate();

// The template `form` (EmbeddedFormTemplate()) for a page of `page` with
// the fields where `placement` puts them. Every slot is overwritten with a
// number padded to its width, so no byte moves and the cross-reference table
// stays right. Each extra box is a copy of the name field, in an incremental
// update appended to the template (none without extra boxes), and so are the
// largest sizes (kLargestSizeKey). `placement`
// must have passed CheckPlacement. A template without its slots or its name
// field is a fault of the build: std::logic_error.
std::string FillFormTemplate(std::string_view form, PageSize page, const Placement& placement);

// The filled form `form` asking viewers to print its page at its true size
// (/ViewerPreferences /PrintScaling /None, which the certificates filled
// from it keep), as an incremental update: for printed paper, where a page
// scaled to fit puts every name beside its place.
std::string PrintedAtTrueSize(const std::string& form);

}  // namespace tamsel::design
