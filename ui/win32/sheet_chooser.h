#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Asks over `owner` which of a workbook's `sheets` (UTF-8) is the list: the
// first chosen at the start, Enter or a double-click takes the one chosen;
// none when cancelled.
std::optional<std::size_t> ChooseSheet(HWND owner, const std::vector<std::string>& sheets);
