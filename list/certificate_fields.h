#pragma once

// What each field of a list's certificates is filled with.

#include <string_view>
#include <vector>

#include "generation/form_data.h"
#include "list/list_reader.h"

namespace tamsel {

// The fields of the row's certificate, as `table` fills them: the full name
// as FullName joins it, the date stamp `dateStamp`, the row's columns.
std::vector<FormField> RowFields(const FieldTable& table, const ListRow& row, std::string_view dateStamp);

}  // namespace tamsel
