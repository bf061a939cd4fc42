#include "platform/program_search.h"

#include <utility>

#include "platform/platform.h"

namespace tamsel::platform {

std::optional<std::string> FindProgram(const std::string& name) {
    // The order Windows itself uses, kept on every system, so that a
    // pdftk.exe put beside the program is the one run wherever it runs.
    std::vector<std::string> folders;
    if (std::string folder = ProgramFolder(); !folder.empty()) folders.push_back(std::move(folder));
    if (std::string folder = WorkingFolder(); !folder.empty()) folders.push_back(std::move(folder));
    for (std::string& folder : PathFolders()) folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        if (std::optional<std::string> program = ProgramIn(folder, name)) return program;
    }
    return std::nullopt;
}

}  // namespace tamsel::platform
