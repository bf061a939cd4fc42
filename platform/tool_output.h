#pragma once

// What both systems' runners do with the bytes a tool writes.

#include <cstddef>

#include "platform/platform.h"

namespace tamsel::platform {

// Adds `count` bytes that the tool wrote to `run`: kept while the output is
// shorter than kKeptToolOutput, counted in droppedBytes beyond.
void KeepToolOutput(ToolRun& run, const char* bytes, std::size_t count);

}  // namespace tamsel::platform
