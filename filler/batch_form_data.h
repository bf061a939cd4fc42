#pragma once

// The form-data file that fills a whole batch form in one run, and the check
// that it reads back as meant: a value that ended its string early (an
// unescaped parenthesis, a trailing backslash) would have the form filler
// report success and leave every page of the batch blank.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "generation/form_data.h"

namespace tamsel {

// Each element: one copy's fields, named as on the form (RowFields).
using BatchFields = std::vector<std::vector<FormField>>;

// The form-data file for the batch form `formName`, of a form whose top
// fields are `topFields` (TopFieldNames): copy k's fields under the names
// they have on page k (CopyFieldName), copy after copy, their values encoded
// and escaped as for one certificate.
std::string BuildBatchFormData(std::string_view formName, const BatchFields& copies,
                               const std::vector<std::string>& topFields);

// Done when the form-data file `bytes`, read as a PDF reader reads it, gives
// exactly the fields of `copies` their values (a run of line ends, of
// whatever kind, counting as one line feed); otherwise the problem names the
// first copy that does not read back.
Status CheckBatchFormData(std::string_view bytes, const BatchFields& copies, const std::vector<std::string>& topFields);

}  // namespace tamsel
