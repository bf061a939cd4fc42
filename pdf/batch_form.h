#pragma once

// The batch form: the certificate form with as many pages as a batch has
// rows, so that one run of the form filler fills a whole batch. Each page
// after the first shows the first page's own content, with the same
// resources and fonts (shared, not repeated), and holds its own copy of every
// field of the form, its widgets copied key by key (flags, font, alignment,
// appearance) so that each page fills and prints exactly as the form does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// The own names of the form's top fields, which MakeBatchForm renames on
// each page after the first: "TextBox", "Class.x" for a field of that name,
// "eleve" for the field "eleve.classe" below it. The form must be one that
// MakeBatchForm takes.
Result<std::vector<std::string>> TopFieldNames(std::string_view formBytes);

// The name that the field `name` of the form, whose top fields are
// `topFields`, has on page `copy` (from 1) of the batch form: the first page
// keeps the form's own names, page 2 has "TextBox~2", "TextBox1~2" and so on.
// The top field's own name takes the suffix, dots and all: "parent~2.kid"
// below a field "parent", "Class.x~2" for a field named "Class.x".
std::string CopyFieldName(std::string_view name, std::size_t copy, const std::vector<std::string>& topFields);

// The bytes of the form `formBytes` with `copies` pages (at least one), as an incremental
// update appended to it: the form's own bytes stay as they are. A form
// without document information gets some (burst would warn otherwise). The form
// must have one page, plain objects and a classic cross-reference table, no
// encryption, and no field named as a copy would be; any other form is
// refused with the reason, and may be normalised first (NormalisedFormWords).
// `drawings`, when given, has one element per copy: operators drawn over that
// page after its own (its row's QR code), so that the fill and its split
// carry them with no further run of the form filler.
Result<std::string> MakeBatchForm(std::string_view formBytes, std::size_t copies,
                                  const std::vector<std::string>& drawings = {});

}  // namespace tamsel
