#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <thread>

#include "platform/platform.h"
#include "platform/posix/descriptor.h"

namespace tamsel::platform {
namespace {

[[noreturn]] void Fail(int errorNumber) { throw FileError(DescribeSystemError(errorNumber)); }

// How often a waiting lock is tried again.
constexpr std::chrono::milliseconds kLockRetry{25};

}  // namespace

bool FileIsMissing(const std::string& name) {
    // lstat: a dangling link named like the file still counts as present.
    struct stat info {};
    return lstat(name.c_str(), &info) != 0 && errno == ENOENT;
}

void DeleteFileIgnoringResult(const std::string& name) { static_cast<void>(unlink(name.c_str())); }

void OwnedHandle::Close() {
    if (handle_ != kNone) close(DescriptorOf(*this));
    handle_ = kNone;
}

NewFile::NewFile(const std::string& name) {
    // Another program may put something under the name between the removal
    // and the creation; the exclusive creation then refuses it, and the pair
    // is tried again a few times before that counts as a failure.
    for (int attempt = 0;; ++attempt) {
        if (unlink(name.c_str()) != 0 && errno != ENOENT) Fail(errno);
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            file_ = OwnedHandle(descriptor);
            return;
        }
        if ((errno != EEXIST && errno != ELOOP) || attempt == 3) Fail(errno);
    }
}

void NewFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(DescriptorOf(file_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void NewFile::Close() {
    const auto descriptor = static_cast<int>(file_.Release());
    // After close() the descriptor is gone, even when it reports EINTR.
    if (close(descriptor) != 0 && errno != EINTR) Fail(errno);
}

std::optional<FileLock> FileLock::Acquire(const std::string& name, std::chrono::milliseconds patience) {
    // Read-only is enough for flock and opens a lock file made by another
    // user too; O_NONBLOCK keeps a named pipe of that name from blocking the
    // open before it is refused.
    const int descriptor = open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) Fail(errno);
    FileLock lock{OwnedHandle(descriptor)};
    struct stat info {};
    if (fstat(descriptor, &info) != 0) Fail(errno);
    if (!S_ISREG(info.st_mode)) throw FileError(kNotARegularFileReason);

    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno != EWOULDBLOCK && errno != EINTR) Fail(errno);
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kLockRetry);
    }
}

std::size_t FileNameUnits(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t LongestFileName() { return NAME_MAX; }

}  // namespace tamsel::platform
