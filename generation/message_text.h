#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamsel {

// A tool may print megabytes; a report box shows at most this many bytes of it.
inline constexpr std::size_t kReportLimitBytes = 64 * 1024;

// What a report box shows of a text of unknown encoding (see ToDisplayUtf8):
// the whole text, readable, when it has at most kReportLimitBytes bytes;
// otherwise its beginning, cut at a character boundary, followed by a French
// note of how many bytes were left out.
std::string ReportText(std::string_view bytes);

// The largest report a plain message box shows well on any screen.
inline constexpr std::size_t kPlainBoxLines = 20;
inline constexpr std::size_t kPlainBoxLineCharacters = 100;

// True when a UTF-8 report has at most kPlainBoxLines lines and none longer
// than kPlainBoxLineCharacters characters; a longer one needs a scrollable box.
bool FitsPlainMessageBox(std::string_view utf8);

}  // namespace tamsel
