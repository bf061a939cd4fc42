#include <windows.h>

#include <cerrno>
#include <optional>

#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {
namespace {

bool IsFolder(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

[[noreturn]] void Fail(DWORD error, const std::wstring& name = L"") {
    throw FileError(DescribeWindowsError(error, name));
}

FileStart ReadAll(HANDLE handle, std::size_t limit) {
    FileStart start;
    char buffer[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) return start;  // how a pipe ends
            Fail(error);
        }
        if (count == 0) return start;
        if (start.bytes.size() + count > limit) {
            start.bytes.append(buffer, limit - start.bytes.size());
            start.whole = false;
            return start;
        }
        start.bytes.append(buffer, count);
    }
}

}  // namespace

void MakeFolders(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    // Each parent in turn; what goes wrong on the way shows in the last step.
    for (std::size_t slash = wide.find_first_of(L"\\/", 1); slash != std::wstring::npos;
         slash = wide.find_first_of(L"\\/", slash + 1)) {
        CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr);
    }
    if (CreateDirectoryW(wide.c_str(), nullptr)) return;
    const DWORD error = GetLastError();
    if (IsFolder(wide)) return;  // a drive's root is "already there" as access denied
    if (error == ERROR_ALREADY_EXISTS) throw FileError("un fichier porte ce nom");
    Fail(error);
}

void RenameReplacing(const std::string& from, const std::string& to) {
    const std::wstring target = Widen(to);
    if (!MoveFileExW(Widen(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) Fail(GetLastError(), target);
}

bool IsNonEmptyFile(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(Widen(name).c_str(), GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

bool SameFile(const std::string& first, const std::string& second) {
    const auto identity = [](const std::string& name) -> std::optional<BY_HANDLE_FILE_INFORMATION> {
        // No access asked: only the file's identity is read, even from a file open elsewhere.
        const Handle file(CreateFileW(Widen(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (file.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.get(), &information)) {
            return std::nullopt;
        }
        return information;
    };
    const auto one = identity(first), other = identity(second);
    return one && other && one->dwVolumeSerialNumber == other->dwVolumeSerialNumber &&
           one->nFileIndexHigh == other->nFileIndexHigh && one->nFileIndexLow == other->nFileIndexLow;
}

FileStart ReadFileStart(const std::string& name, std::size_t limit) {
    if (name == "-") return ReadAll(GetStdHandle(STD_INPUT_HANDLE), limit);
    const std::wstring wide = Widen(name);
    if (IsFolder(wide)) Fail(ERROR_ACCESS_DENIED, wide);
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) throw FileError(kMissingFileReason);
        Fail(error, wide);
    }
    return ReadAll(file.get(), limit);
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace tamsel::platform
