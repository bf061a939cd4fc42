#include "list/certificate_fields.h"

#include "list/certificate_names.h"

namespace tamsel {

std::vector<FormField> RowFields(const FieldTable& table, const ListRow& row, std::string_view dateStamp) {
    const std::string fullName = FullName(row);
    return FieldsOf(table, {fullName, dateStamp, &row.cells});
}

}  // namespace tamsel
