/*
 * Gives the current time in seconds since 1970 and splits such a time into local calendar fields.
 */
#include <time.h>

#include "platform/platform.h"

namespace tamsel::platform {

std::int64_t CurrentTime() { return _time64(nullptr); }

std::optional<CalendarTime> ToLocalTime(std::int64_t secondsSinceEpoch) {
    const __time64_t time = secondsSinceEpoch;
    struct tm local {};
    if (_localtime64_s(&local, &time) != 0) return std::nullopt;
    // tm counts months from 0 and years from 1900, so 0 and 100 become 1 and 2000.
    return CalendarTime{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                        local.tm_hour, local.tm_min,     local.tm_sec};
}

}  // namespace tamsel::platform
