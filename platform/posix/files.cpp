#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/platform.h"

namespace tamsel::platform {
namespace {

constexpr std::intptr_t kClosed = -1;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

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

NewFile::NewFile(const std::string& name) : handle_(kClosed) {
    // Another program may put something under the name between the removal
    // and the creation; the exclusive creation then refuses it, and the pair
    // is tried again a few times before that counts as a failure.
    for (int attempt = 0;; ++attempt) {
        if (unlink(name.c_str()) != 0 && errno != ENOENT) Fail(errno);
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            handle_ = descriptor;
            return;
        }
        if ((errno != EEXIST && errno != ELOOP) || attempt == 3) Fail(errno);
    }
}

NewFile::NewFile(NewFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) close(Descriptor(handle_));
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

NewFile::~NewFile() {
    if (handle_ != kClosed) close(Descriptor(handle_));
}

void NewFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(Descriptor(handle_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void NewFile::Close() {
    const int descriptor = Descriptor(std::exchange(handle_, kClosed));
    // After close() the descriptor is gone, even when it reports EINTR.
    if (close(descriptor) != 0 && errno != EINTR) Fail(errno);
}

std::optional<FileLock> FileLock::Acquire(const std::string& name, std::chrono::milliseconds patience) {
    // Read-only is enough for flock and opens a lock file made by another
    // user too; O_NONBLOCK keeps a named pipe of that name from blocking the
    // open before it is refused.
    const int descriptor = open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) Fail(errno);
    FileLock lock(descriptor);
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

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) close(Descriptor(handle_));
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

// Closing the descriptor releases the lock.
FileLock::~FileLock() {
    if (handle_ != kClosed) close(Descriptor(handle_));
}

}  // namespace tamsel::platform
