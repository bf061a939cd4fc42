/*
 * Reads the clock in whole seconds and splits such a count into local calendar fields, or nothing
 * when it does not fit the types.
 */
#include <ctime>
#include <limits>

#include "platform/platform.h"

namespace tamsel::platform {

std::int64_t CurrentTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::optional<CalendarTime> ToLocalTime(std::int64_t secondsSinceEpoch) {
    if (secondsSinceEpoch < std::numeric_limits<std::time_t>::min() ||
        secondsSinceEpoch > std::numeric_limits<std::time_t>::max()) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    tzset();  // localtime_r need not notice a changed time zone by itself
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1. The wider type
    // keeps the sum from overflowing int.
    const long long year = static_cast<long long>(local.tm_year) + 1900;
    if (year > std::numeric_limits<int>::max()) return std::nullopt;
    return CalendarTime{local.tm_mday, local.tm_mon + 1, static_cast<int>(year),
                        local.tm_hour, local.tm_min,     local.tm_sec};
}

}  // namespace tamsel::platform
