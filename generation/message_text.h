#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// A tool may print megabytes; a message box shows at most this much of it.
inline constexpr std::size_t kLongMessageCharacters = 2000;
inline constexpr std::size_t kLongMessageLines = 25;

// For a UTF-8 message longer than kLongMessageCharacters code points or
// kLongMessageLines lines: its beginning up to either limit, followed by a
// line with "…". No value when the message can be shown whole.
std::optional<std::string> LongMessageBeginning(std::string_view utf8);

}  // namespace tamsel
