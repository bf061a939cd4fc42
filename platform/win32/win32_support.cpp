/*
 * Turns Windows' own forms of text and failure into the platform layer's. Names cross between
 * UTF-8 and UTF-16 through Widen and Narrow, which ask the API for the length before they convert.
 * A failed call's code goes through DescribeWindowsError, which tries the matching errno's
 * wording, then a fixed reason, then the system's text, and last the bare number. ReadAll collects
 * a handle's bytes and throws a FileError worded the same way when a read fails.
 */
#include "platform/win32/win32_support.h"

#include <cerrno>
#include <vector>

#include "platform/platform.h"

namespace tamsel::platform {
namespace {

// The errno value that means the same failure; 0 when there is none.
int MatchingErrno(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_DIRECTORY: return ENOENT;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
        case ERROR_IO_DEVICE: return EIO;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return EBUSY;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_OPERATION_ABORTED: return EINTR;
        default: return 0;
    }
}

// The reasons of failures that only Windows has, which its own words would
// give in the system's language (English under Wine); none for the others.
const char* WindowsOnlyReason(DWORD error) {
    switch (error) {
        case ERROR_BAD_DEV_TYPE:
            return "le nom est celui d’un périphérique de Windows (CON, PRN, AUX, NUL, COM1 à COM9, LPT1 à LPT9), "
                   "même suivi d’une extension";
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return "Windows refuse ce nom (les caractères \\ / : * ? \" < > | n’y sont pas permis)";
        default: return nullptr;
    }
}

}  // namespace

std::wstring Widen(const std::string& utf8) {
    // The API treats a size of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // Given the size rather than -1, the call counts no terminator: "é", two bytes of UTF-8, gives
    // a length of 1. The string must have that length before the second call writes into it.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(), length);
    return result;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring ProgramPath() {
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    // A name that fits returns its length without the terminator, so less than the buffer's size;
    // a return equal to the size means it was cut. The buffer then doubles, 260 to 520 to 1040. A
    // failure returns 0, which ends the loop and gives an empty name.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    return std::wstring(path.data(), length);
}

std::string DescribeWindowsError(DWORD error, const std::wstring& name) {
    if (error == ERROR_ACCESS_DENIED && !name.empty()) {
        // This look may change the thread's last error, which does no harm as `error` was passed
        // by value. If the attributes cannot be read, the refusal keeps its ordinary EACCES
        // wording.
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return DescribeSystemError(EISDIR);
        }
    }
    if (const int errorNumber = MatchingErrno(error); errorNumber != 0) return DescribeSystemError(errorNumber);
    if (const char* reason = WindowsOnlyReason(error)) return reason;
    // Anything else in the system's own words, which are French on a French system.
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 ? std::wstring(text, length) : L"";
    // LocalFree takes null, so a FormatMessageW that allocated nothing needs no branch.
    LocalFree(text);
    // System messages usually end in a full stop and a line break; the reason is to read like the
    // others, which have neither.
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' || words.back() == L' ')) {
        words.pop_back();
    }
    return words.empty() ? "erreur du système n° " + std::to_string(error) : Narrow(words);
}

FileStart ReadAll(HANDLE handle, std::size_t limit) {
    FileStart start;
    char buffer[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
            // Taken at once, before another call can replace the thread's last error.
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) return start;  // how a pipe ends
            throw FileError(DescribeWindowsError(error));
        }
        // A read of 0 bytes is the end of a file; a false from TakeBytes stops the reading early.
        if (count == 0 || !TakeBytes(start, std::string_view(buffer, count), limit)) return start;
    }
}

}  // namespace tamsel::platform
