#include <windows.h>

#include <cerrno>
#include <filesystem>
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

}  // namespace

bool IsFolderSeparator(char c) { return c == '/' || c == '\\'; }

void MakeFolders(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    // Each parent in turn; what goes wrong on the way shows in the last step.
    for (std::size_t slash = wide.find_first_of(L"\\/", 1); slash != std::wstring::npos;
         slash = wide.find_first_of(L"\\/", slash + 1)) {
        // The result is ignored because a parent that exists already fails here too. For "a\b\c"
        // the loop makes "a" and "a\b", and the call after it makes the whole name. The search
        // starts at index 1, so a leading separator gives no empty parent.
        CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr);
    }
    if (CreateDirectoryW(wide.c_str(), nullptr)) return;
    // Saved before IsFolder, whose own API call may change the last error.
    const DWORD error = GetLastError();
    if (IsFolder(wide)) return;  // a drive's root is "already there" as access denied
    // Something has the name and is not a folder, so it must be a file.
    if (error == ERROR_ALREADY_EXISTS) throw FileError("un fichier porte ce nom");
    Fail(error);
}

// Stricter than MakeFolders: a folder that exists already is an error, and so is a missing parent.
void MakeNewFolder(const std::string& folder) {
    const std::wstring wide = Widen(folder);
    if (!CreateDirectoryW(wide.c_str(), nullptr)) Fail(GetLastError(), wide);
}

// Without MOVEFILE_COPY_ALLOWED a file is not moved to another volume; the call fails instead. The
// error is described for the target, so that a folder in the way can be named as the cause.
void RenameReplacing(const std::string& from, const std::string& to) {
    const std::wstring target = Widen(to);
    if (!MoveFileExW(Widen(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) Fail(GetLastError(), target);
}

// The attributes are those of the link itself, so a link whose target is gone still counts.
// Junctions carry the same flag as symbolic links.
bool IsLink(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(Widen(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The size comes in two 32-bit halves and both must be tested: a file of exactly 4 GiB has a low
// half of 0 and a high half of 1. A missing file and a folder give false.
bool IsNonEmptyFile(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExW(Widen(name).c_str(), GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

FileStart ReadFileStart(const std::string& name, std::size_t limit) {
    const std::wstring wide = Widen(name);
    // Passing the name with this error makes DescribeWindowsError say that it is a folder, not
    // that access is denied.
    if (IsFolder(wide)) Fail(ERROR_ACCESS_DENIED, wide);
    // Sharing for writing lets a file be read while another program has it open to write; without
    // it the open would fail.
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a missing file gets this fixed reason; a missing parent folder is
        // ERROR_PATH_NOT_FOUND and goes through Fail.
        if (error == ERROR_FILE_NOT_FOUND) throw FileError(kMissingFileReason);
        Fail(error, wide);
    }
    return ReadAll(file.get(), limit);
}

FileKind KindOf(const std::string& name) {
    const std::wstring wide = Widen(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileKind::Folder;
    const Handle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return FileKind::Regular;  // there, but held by another program
    return GetFileType(file.get()) == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Other;
}

FileStart ReadRegularFileStart(const std::string& name, std::size_t limit) {
    const std::wstring wide = Widen(name);
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) throw FileError(kMissingFileReason);
        Fail(error, wide);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information)) Fail(GetLastError(), wide);
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) throw FileError(DescribeSystemError(ELOOP));
    if (GetFileType(file.get()) != FILE_TYPE_DISK || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError(kNotARegularFileReason);
    }
    return ReadAll(file.get(), limit);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    const std::wstring wide = Widen(folder.empty() ? std::string(".") : folder);
    // "docs" is searched as "docs\*", but "C:\" as "C:\*", without a doubled separator.
    const bool separated = wide.back() == L'\\' || wide.back() == L'/';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((wide + (separated ? L"*" : L"\\*")).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder that is missing, is no folder or has an impossible name gives an empty list,
        // which the caller cannot tell from an empty folder.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY ||
            error == ERROR_INVALID_NAME) {
            return {};
        }
        Fail(error, wide);
    }
    std::vector<std::string> names;
    // The search call has already filled in the first entry, so it is taken before the next is
    // asked for. Subfolders are listed along with files.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Narrow(name));
    } while (FindNextFileW(search, &found));
    // Read before FindClose can change it. The loop ends in the same way at the last entry and on
    // a failure, and only this code tells a full list from a broken one.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) Fail(error, wide);
    return names;
}

// Names that differ only in case get the same key: "Plan.pdf" and "PLAN.PDF" both give "PLAN.PDF".
// If the mapping fails, the name itself is the key.
std::string FileNameKey(std::string_view name) {
    // Without LCMAP_LINGUISTIC_CASING the mapping is the file system's.
    const std::wstring wide = Widen(std::string(name));
    if (wide.empty()) return {};
    std::wstring upper(wide.size(), L'\0');
    const int length = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                                    upper.data(), static_cast<int>(upper.size()));
    if (length <= 0) return Narrow(wide);
    upper.resize(static_cast<std::size_t>(length));
    return Narrow(upper);
}

// Compares volume and file index, not spelling, so a relative and a full name, or two hard links,
// match. A name that cannot be opened matches nothing, not even itself.
bool SameExistingFile(const std::string& a, const std::string& b) {
    const auto identity = [](const std::string& name) -> std::optional<BY_HANDLE_FILE_INFORMATION> {
        // No access asked: enough to read the identity, of a folder too.
        const Handle file(CreateFileW(Widen(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (file.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.get(), &information)) {
            return std::nullopt;
        }
        return information;
    };
    const auto first = identity(a);
    const auto second = identity(b);
    return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
}

void HideFile(const std::string& name) {
    const std::wstring wide = Widen(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Setting attributes replaces the whole set, so the old ones are kept in; otherwise a
    // read-only file would lose that flag.
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::string MakeTemporaryFolder(const std::string& prefix) {
    wchar_t temporary[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0) Fail(GetLastError());
    // When the buffer is too small the call returns the size it needs, so a length above MAX_PATH
    // means nothing usable was written.
    if (length > MAX_PATH) Fail(ERROR_BUFFER_OVERFLOW);
    const std::wstring base = temporary + Widen(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    // Creating the folder is itself the test for a free name, so two callers cannot get the same
    // one. With prefix "x" in process 42 the names tried end in "x-42-1", "x-42-2" and so on.
    for (unsigned attempt = 1;; ++attempt) {
        const std::wstring folder = base + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return Narrow(folder);
        // Only a taken name is worth another try; any other error, or the 1000th taken name, ends
        // the search.
        if (const DWORD error = GetLastError(); error != ERROR_ALREADY_EXISTS || attempt == 1000) Fail(error, folder);
    }
}

void RemoveFolderIgnoringResult(const std::string& folder) {
    // With an error code passed in, remove_all reports a failure there and does not throw it.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Widen(folder)), ignored);
}

}  // namespace tamsel::platform
