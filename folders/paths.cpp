/*
 * Splits path text at its last separator and joins folder to name, by string work alone. Both
 * splitting functions rest on the same backward search, so they agree on where the name begins.
 */
#include "folders/paths.h"

#include "platform/folders.h"

namespace tamsel {
namespace {

bool EndsWithSeparator(const std::string& folder) {
    return !folder.empty() && platform::IsFolderSeparator(folder.back());
}

std::size_t LastSeparator(const std::string& fileName) {
    for (std::size_t i = fileName.size(); i > 0; --i) {
        if (platform::IsFolderSeparator(fileName[i - 1])) return i - 1;
    }
    return std::string::npos;
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return EndsWithSeparator(folder) ? folder + name : folder + "/" + name;
}

// "/a" gives "/", "C:/a" gives "C:/" and "ab/c" gives "ab". Cut before its separator, the root
// would come out as "", which stands for no folder.
std::string FolderOf(const std::string& fileName) {
    const std::size_t slash = LastSeparator(fileName);
    if (slash == std::string::npos) return {};
    // The root, and a drive's root, keep their separator.
    return fileName.substr(0, slash == 0 || (slash == 2 && fileName[1] == ':') ? slash + 1 : slash);
}

std::string FileNameOf(const std::string& fileName) {
    const std::size_t slash = LastSeparator(fileName);
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Unlike InFolder, keeps ".": "." and "a" give "./a".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (EndsWithSeparator(folder)) return folder + name;
    // On Windows "C:\x" goes on with a backslash; "C:\x/y" and plain "x" get a slash.
    const bool backslashes = platform::IsFolderSeparator('\\') && folder.find('\\') != std::string::npos &&
                             folder.find('/') == std::string::npos;
    return folder + (backslashes ? '\\' : '/') + name;
}

}  // namespace tamsel
