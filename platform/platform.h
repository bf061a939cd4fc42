#pragma once

// The operating-system services the generation relies on. Each function has
// one implementation per system, under posix/ and win32/.

#include <cstdint>
#include <optional>
#include <string>

namespace tamsel::platform {

// --- Files (names are relative to the working directory) ---

// True only when the query of `name` failed because no such file exists; any
// other failure of the query counts as "something may be there".
bool FileIsMissing(const std::string& name);

// Removes the file if it can; whether that worked is deliberately not reported.
void DeleteFileIgnoringResult(const std::string& name);

// --- Processes ---

// Starts the program named by the first word of `commandLine`, with the other
// words as its arguments, without a window and without standard input, its
// standard output and standard error joined into one channel. Collects every
// byte of that channel while the program runs and returns once it has ended.
// No value when the channel could not be made or the program did not start.
std::optional<std::string> RunCollectingOutput(const std::string& commandLine);

// --- Viewer ---

// Asks the desktop to open `document` in the user's default viewer and
// returns without waiting for the viewer. Failures are not reported.
void OpenWithDefaultViewer(const std::string& document);

// --- Local time ---

struct CalendarTime {
    int day;     // 1 to 31
    int month;   // 1 to 12
    int year;    // in full
    int hour;    // 0 to 23
    int minute;  // 0 to 59
    int second;  // 0 to 59 (60 on a leap second)
};

// Seconds since 1 January 1970 00:00:00 UTC, now.
std::int64_t CurrentTime();

// `secondsSinceEpoch` in the computer's time zone; no value when the time
// cannot be converted.
std::optional<CalendarTime> ToLocalTime(std::int64_t secondsSinceEpoch);

// --- Unicode text ---

// `utf8`, well-formed UTF-8, in Unicode normalisation form C (composed), by
// the system's own Unicode library; the text unchanged if that library fails.
std::string ComposeUnicode(const std::string& utf8);

}  // namespace tamsel::platform
