#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/console.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {
namespace {

std::atomic<bool> interrupted{false};
HANDLE cleanedUp = nullptr;  // set once the program may end

// Windows ends the program when this returns from a close, log-off or
// shut-down notice, or after a few seconds: the wait gives it time to clean up.
BOOL WINAPI NoteInterrupt(DWORD event) {
    interrupted.store(true);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(cleanedUp, 4500);
    }
    return TRUE;
}

HANDLE StreamHandle(Stream stream) {
    return GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Narrow(std::wstring(words[i])));
    LocalFree(words);
    return arguments;
}

bool IsTerminal(Stream stream) { return IsConsole(StreamHandle(stream)); }

void WriteText(Stream stream, std::string_view utf8) {
    const HANDLE handle = StreamHandle(stream);
    if (IsConsole(handle)) {
        // In pieces: a console takes only so much at once.
        const std::wstring wide = Widen(std::string(utf8));
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(handle, wide.data() + done, piece, &written, nullptr) || written == 0) return;
            done += written;
        }
        return;
    }
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) || written == 0) return;
        utf8.remove_prefix(written);
    }
}

const std::atomic<bool>& CatchInterrupts() {
    if (cleanedUp == nullptr) cleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
    return interrupted;
}

void InterruptHandled() {
    if (cleanedUp != nullptr) SetEvent(cleanedUp);
}

}  // namespace tamsel::platform
