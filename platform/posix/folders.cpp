#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/folders.h"

namespace tamsel::platform {
namespace {

int ReadAll(int fd, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return 0;
        const auto size = static_cast<std::size_t>(count);
        if (bytes.size() + size > limit) {
            bytes.append(buffer, limit - bytes.size());
            return EFBIG;
        }
        bytes.append(buffer, size);
    }
}

}  // namespace

int MakeFolders(const std::string& folder) {
    // Each parent in turn; what goes wrong on the way shows in the last step.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        static_cast<void>(mkdir(folder.substr(0, slash).c_str(), 0777));
    }
    if (mkdir(folder.c_str(), 0777) == 0) return 0;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST) return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    return error;
}

int RenameReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0 ? 0 : errno; }

bool IsNonEmptyFile(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes) {
    if (name == "-") return ReadAll(STDIN_FILENO, limit, bytes);
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error == 0) error = ReadAll(fd, limit, bytes);
    close(fd);
    return error;
}

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

}  // namespace tamsel::platform
