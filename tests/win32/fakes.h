#pragma once

// What the Windows tests share with their stand-in programs.

#include <windows.h>

#include <algorithm>
#include <string>

#include "tests/stand_in_tool.h"

namespace tamsel::test {

// Writes bytes to a standard stream as they are, with no line-end
// conversion; stops at the first failed write.
inline void WriteAll(DWORD stream, const std::string& bytes) {
    const HANDLE handle = GetStdHandle(stream);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 4096));
        if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return;
        done += written;
    }
}

}  // namespace tamsel::test
