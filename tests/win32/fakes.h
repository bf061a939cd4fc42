#pragma once

// What the Windows tests share with their stand-in programs.

#include <windows.h>

#include <algorithm>
#include <string>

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

// The bytes the fake form filler writes for "stdout N" or "stderr N": digits
// on standard output, letters on standard error, a line end every 64 bytes,
// so that a lost, doubled or misplaced block shows.
inline std::string FakeOutput(bool toStandardError, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = i % 64 == 63      ? '\n'
                   : toStandardError ? static_cast<char>('a' + i % 26)
                                     : static_cast<char>('0' + i % 10);
    }
    return bytes;
}

// Copies the fake form filler, built beside the test program, into the
// working directory as pdftk.exe, where the runner finds it.
void InstallFakeFormFiller();

}  // namespace tamsel::test
