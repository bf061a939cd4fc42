#pragma once

// The text of a list's date field, written out from the moment of the
// making: "Lyon, le {jour} {mois} {année}" gives "Lyon, le 20 décembre 2026".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tamsel {

// The placeholders, as the help and the window list them.
inline constexpr const char* kDatePlaceholders = "{jour} {jj} {mois} {mm} {année} {heure} {minute}";

// Done when every "{…}" of `text` is a placeholder; otherwise the problem,
// a French phrase naming the first that is not, or a "{" that no "}"
// closes (a typo would be printed as typed on every certificate).
Status CheckDateText(std::string_view text);

// `text` with each placeholder replaced, in local time: {jour} the day
// ("1er" on the first), {jj} the day in two digits, {mois} the month in
// French words, {mm} in two digits, {année} the year, {heure} the hour
// ("9"), {minute} in two digits. A text without placeholders is itself.
std::string FormatDateText(std::string_view text, std::int64_t secondsSinceEpoch);

// What a list's date field holds: `dateText` written out, or without one
// the date stamp (FormatDateStamp).
std::string DateFieldText(const std::optional<std::string>& dateText, std::int64_t secondsSinceEpoch);

}  // namespace tamsel
