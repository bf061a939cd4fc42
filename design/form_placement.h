#pragma once

// Where a Tamsel form's own fields lie, read back from the form: the
// certificate form, or one made of a design. A placement window opened on
// such a form shows its boxes where they are, and the form keeps its fields
// as long as they stay there.

#include <optional>
#include <string_view>

#include "design/placement.h"

namespace tamsel::design {

// The name's and the date's boxes and every other text field's, as the
// first widget of each lies on the form's first page, with its size and
// alignment; the page is as a viewer shows it, unturned. No value when the
// form is not of the shape read here (pdf::ClassicFile's), its page is
// turned, or it lacks the name or the date field.
std::optional<Placement> ReadFormPlacement(std::string_view form);

// Whether `placement` leaves the fields of `asRead` where they are: the same
// boxes, within a tenth of a millimetre (what the window's numbers round
// to), the same sizes and alignments. Pictures aside.
bool KeepsFields(const Placement& placement, const Placement& asRead);

}  // namespace tamsel::design
