#pragma once

// What each field of a list's certificates is filled with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/form_data.h"
#include "list/list_reader.h"

namespace tamsel {

// The fields of the row's certificate, as `table` fills them: the full name
// as FullName joins it, the date stamp `dateStamp`, the row's columns.
std::vector<FormField> RowFields(const FieldTable& table, const ListRow& row, std::string_view dateStamp);

// The sample of a list whose first row is `row` and other columns
// `columns`: its certificate filled as a run with the date text `dateText`
// (none: the date stamp) fills it at the moment it is asked.
ListSample SampleOf(ListRow row, std::vector<std::string> columns, std::optional<std::string> dateText);

// The list's columns `columns` as offered for a box to add to a form whose
// boxes print `printedFields`: first those that no box prints yet (titles
// compared as a run compares them), then the others, each in the list's
// order.
std::vector<std::string> OfferedColumns(const std::vector<std::string>& printedFields,
                                        const std::vector<std::string>& columns);

// The fields of a list's certificates, and what the user is told of them
// once, before the rows.
struct ListFields {
    FieldTable table;
    std::vector<std::string> notices;  // French sentences
};

// The table for a list whose other columns are `columns` and a form whose
// text fields are `textFields`: a column fills the fields it names (their
// titles compared by TitleKey), the names' columns too (kFamilyColumn,
// kFirstColumn); the full name and the date keep their fields unless a
// column names them. A column that names no field, and a field that no
// column fills, are each said once; the number's and the code's fields
// (kNumberField, kCodeField) are empty but for a run that gives them, and
// not told.
ListFields ListFieldTable(const std::vector<std::string>& textFields, const std::vector<std::string>& columns);

// What a list window says of it: "Champs remplis : le nom et le prénom, la
// date, « Classe »." and the notices.
std::string FieldUseText(const ListFields& fields);

}  // namespace tamsel
