#pragma once

// Where a program named without a folder is looked for: the order is kept
// here once, in program_search.cpp; each system says only what its PATH
// holds and what counts as a program in a folder.

#include <optional>
#include <string>
#include <vector>

namespace tamsel::platform {

// The folders of PATH in order, empty entries left out (an empty entry is the
// working directory, which is looked in before PATH anyway).
std::vector<std::string> PathFolders();

// The program `name` in `folder` when one is there that the system can start
// (POSIX: an executable regular file; Windows: also `name` with ".exe" added
// when it has no extension, as the system does when it starts a program).
std::optional<std::string> ProgramIn(const std::string& folder, const std::string& name);

}  // namespace tamsel::platform
