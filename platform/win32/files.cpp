#include <windows.h>

#include <cerrno>

#include "platform/lock_retry.h"
#include "platform/platform.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {
namespace {

// OwnedHandle::kNone is INVALID_HANDLE_VALUE.
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t AsStored(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

[[noreturn]] void Fail(DWORD error, const std::wstring& name = L"") {
    throw FileError(DescribeWindowsError(error, name));
}

// A read-only mark keeps DeleteFileW from removing a file that POSIX would
// remove all the same; it is taken off for the removal, and put back when
// the file still cannot go. False, with the last error of the removal, then.
bool DeleteReadOnly(const std::wstring& name) {
    const DWORD refusal = GetLastError();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (refusal != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != FILE_ATTRIBUTE_READONLY) {
        SetLastError(refusal);
        return false;
    }
    SetFileAttributesW(name.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (DeleteFileW(name.c_str())) return true;
    const DWORD error = GetLastError();
    SetFileAttributesW(name.c_str(), attributes);
    SetLastError(error);
    return false;
}

// A lock file: shared with every other holder, created when missing, never
// truncated, hidden; a link is opened as itself and then refused, and so is
// anything but a regular file.
OwnedHandle OpenLockFile(const std::string& name) {
    const std::wstring wide = Widen(name);
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(GetLastError(), wide);
    OwnedHandle owned(AsStored(file));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) Fail(GetLastError());
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) throw FileError(DescribeSystemError(ELOOP));
    if (GetFileType(file) != FILE_TYPE_DISK || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError(kNotARegularFileReason);
    }
    return owned;
}

// Takes the byte at `offset` without waiting; false when another holds it.
// Any other failure is a FileError.
bool LockByte(HANDLE file, std::uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) Fail(error);
    return false;
}

}  // namespace

bool FileIsMissing(const std::string& name) {
    return GetFileAttributesW(Widen(name).c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

void DeleteFileIgnoringResult(const std::string& name) { DeleteFileW(Widen(name).c_str()); }

void OwnedHandle::Close() {
    if (handle_ != kNone) CloseHandle(AsHandle(handle_));
    handle_ = kNone;
}

NewFile::NewFile(const std::string& name) {
    const std::wstring wide = Widen(name);
    // Another program may put something under the name between the removal
    // and the creation; the exclusive creation then refuses it, and the pair
    // is tried again a few times before that counts as a failure.
    for (int attempt = 0;; ++attempt) {
        if (!DeleteFileW(wide.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND && !DeleteReadOnly(wide)) {
            Fail(GetLastError(), wide);
        }
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = OwnedHandle(AsStored(file));
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt == 3) Fail(error, wide);
    }
}

void NewFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
        DWORD written = 0;
        if (!WriteFile(AsHandle(file_.get()), bytes.data(), chunk, &written, nullptr)) Fail(GetLastError());
        bytes.remove_prefix(written);
    }
}

void NewFile::Close() {
    const HANDLE file = AsHandle(file_.Release());
    if (!CloseHandle(file)) Fail(GetLastError());
}

std::optional<FileLock> FileLock::Acquire(const std::string& name, std::chrono::milliseconds patience) {
    FileLock lock{OpenLockFile(name)};
    const HANDLE file = AsHandle(lock.file_.get());
    if (!TryFor(patience, [file] { return LockByte(file, 0); })) return std::nullopt;
    return lock;
}

SlotLocks::SlotLocks(const std::string& name) : file_(OpenLockFile(name)) {}

bool SlotLocks::Lock(std::uint64_t slot, std::chrono::milliseconds patience) {
    const HANDLE file = AsHandle(file_.get());
    return TryFor(patience, [file, slot] { return LockByte(file, slot); });
}

void SlotLocks::Unlock(std::uint64_t slot) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(slot);
    where.OffsetHigh = static_cast<DWORD>(slot >> 32);
    UnlockFileEx(AsHandle(file_.get()), 0, 1, 0, &where);
}

std::size_t FileNameUnits(char32_t c) { return c < 0x10000 ? 1 : 2; }

std::size_t LongestFileName() { return 140; }

}  // namespace tamsel::platform
