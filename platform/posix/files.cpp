#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace tamsel::platform {

bool FileIsMissing(const std::string& name) {
    // lstat: a dangling link named like the file still counts as present.
    struct stat info {};
    return lstat(name.c_str(), &info) != 0 && errno == ENOENT;
}

void DeleteFileIgnoringResult(const std::string& name) { static_cast<void>(unlink(name.c_str())); }

}  // namespace tamsel::platform
