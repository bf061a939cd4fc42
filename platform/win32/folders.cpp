#include <windows.h>

#include "platform/folders.h"
#include "platform/win32/wide_text.h"

namespace tamsel::platform {
namespace {

bool IsFolder(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int ReadAll(HANDLE handle, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
            const DWORD error = GetLastError();
            return error == ERROR_BROKEN_PIPE ? 0 : ErrnoFromWindows(error);  // a pipe ends by breaking
        }
        if (count == 0) return 0;
        if (bytes.size() + count > limit) {
            bytes.append(buffer, limit - bytes.size());
            return EFBIG;
        }
        bytes.append(buffer, count);
    }
}

}  // namespace

int MakeFolders(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    // Each parent in turn; what goes wrong on the way shows in the last step.
    for (std::size_t slash = wide.find_first_of(L"\\/", 1); slash != std::wstring::npos;
         slash = wide.find_first_of(L"\\/", slash + 1)) {
        CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr);
    }
    if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
        if (IsFolder(wide)) return 0;  // a drive's root is "already there" as access denied
        if (error == ERROR_ALREADY_EXISTS) return ENOTDIR;
    }
    return ErrnoFromWindows(error);
}

int RenameReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)
               ? 0
               : ErrnoFromWindows(GetLastError());
}

int RemoveFile(const std::string& name) {
    return DeleteFileW(Widen(name).c_str()) ? 0 : ErrnoFromWindows(GetLastError());
}

bool IsNonEmptyFile(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(Widen(name).c_str(), GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes) {
    if (name == "-") return ReadAll(GetStdHandle(STD_INPUT_HANDLE), limit, bytes);
    const std::wstring wide = Widen(name);
    if (IsFolder(wide)) return EISDIR;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoFromWindows(GetLastError());
    const int error = ReadAll(file, limit, bytes);
    CloseHandle(file);
    return error;
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace tamsel::platform
