#pragma once

// Numbers as a spreadsheet shows them under a cell's number format, the
// French way: a decimal comma, dates day first, months and days by their
// French names.

#include <string>
#include <string_view>

namespace tamsel {

// The format code of a built-in format of .xlsx files, as a French
// spreadsheet shows it (the date format is dd/mm/yyyy); "General" for the
// general format and for an id it does not know.
std::string_view BuiltInNumberFormat(unsigned id);

// `value` as the format `code` shows it (sections for positive, negative and
// zero values, digits, grouping, percent, scientific notation, dates and
// times, quoted text). Dates count days from 30 December 1899, with the day
// 29 February 1900 that 1900 did not have, or from 1 January 1904.
std::string FormatNumber(double value, std::string_view code, bool date1904);

}  // namespace tamsel
