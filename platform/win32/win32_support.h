#pragma once

// What the Windows side of the platform layer shares within itself: handle
// ownership, failure reasons and reading handles. The front-ends take only
// wide_text.h.

#include <windows.h>

#include <string>

#include "platform/folders.h"
#include "platform/win32/wide_text.h"

namespace tamsel::platform {

// One argument as the C run-time library and CommandLineToArgvW read it back:
// quoted when it holds a blank or a quote or is empty, a quote escaped by a
// backslash, and the backslashes before a quote (or the closing one) doubled.
std::wstring QuoteArgument(const std::wstring& argument);

// The reason behind a Windows error code, worded as DescribeSystemError
// words the matching errno value, so that one failure reads the same on both
// systems. `name` is the file concerned: access to a folder is refused where
// POSIX says "is a directory", and the folder is told apart by looking.
std::string DescribeWindowsError(DWORD error, const std::wstring& name = L"");

// What a file or a pipe holds, at most `limit` bytes, read to its end.
FileStart ReadAll(HANDLE handle, std::size_t limit);

// Closes a kernel handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    HANDLE* out() { return &handle_; }
    void Close() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
};

}  // namespace tamsel::platform
