#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/lock_retry.h"
#include "platform/posix/descriptor.h"

namespace tamsel::platform {
namespace {

[[noreturn]] void Fail(int errorNumber) { throw FileError(DescribeSystemError(errorNumber)); }

// A lock file, opened for `access`: created when missing, never truncated,
// never through a link, a regular file only. O_NONBLOCK keeps a named pipe
// of that name from blocking the open before it is refused.
OwnedHandle OpenLockFile(const std::string& name, int access) {
    OwnedHandle file(open(name.c_str(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (DescriptorOf(file) < 0) Fail(errno);
    struct stat info {};
    if (fstat(DescriptorOf(file), &info) != 0) Fail(errno);
    if (!S_ISREG(info.st_mode)) throw FileError(kNotARegularFileReason);
    return file;
}

// Whether a lock call took the lock: false while another holds it, a
// FileError on any other failure.
bool Taken(int result, std::initializer_list<int> held) {
    if (result == 0) return true;
    for (const int error : held) {
        if (errno == error) return false;
    }
    Fail(errno);
}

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
    // Read-only is enough for flock and opens a lock file made by another user too.
    FileLock lock{OpenLockFile(name, O_RDONLY)};
    const int descriptor = DescriptorOf(lock.file_);
    const auto attempt = [descriptor] { return Taken(flock(descriptor, LOCK_EX | LOCK_NB), {EWOULDBLOCK, EINTR}); };
    if (!TryFor(patience, attempt)) return std::nullopt;
    return lock;
}

// Locks of the open file, not of the process: closing another descriptor of
// the same file elsewhere in the program releases nothing.
SlotLocks::SlotLocks(const std::string& name) : file_(OpenLockFile(name, O_RDWR)) {}

bool SlotLocks::Lock(std::uint64_t slot, std::chrono::milliseconds patience) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(slot);
    range.l_len = 1;
    const int descriptor = DescriptorOf(file_);
    return TryFor(patience, [descriptor, &range] {
        return Taken(fcntl(descriptor, F_OFD_SETLK, &range), {EAGAIN, EACCES, EINTR});
    });
}

void SlotLocks::Unlock(std::uint64_t slot) {
    struct flock range {};
    range.l_type = F_UNLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(slot);
    range.l_len = 1;
    static_cast<void>(fcntl(DescriptorOf(file_), F_OFD_SETLK, &range));
}

std::size_t FileNameUnits(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t LongestFileName() { return NAME_MAX; }

}  // namespace tamsel::platform
