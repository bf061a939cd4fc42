#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/threads.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {
namespace {

std::atomic<bool> interrupted{false};
HANDLE interruptNoted = nullptr;  // set with `interrupted`, for a read to wait on
HANDLE cleanedUp = nullptr;       // set once the program may end

// Windows ends the program when this returns from a close, log-off or
// shut-down notice, or after a few seconds: the wait gives it time to clean up.
BOOL WINAPI NoteInterrupt(DWORD event) {
    interrupted.store(true);
    SetEvent(interruptNoted);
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

// What is typed, read as UTF-16 up to a Ctrl+Z, which ends it as it ends the
// console's own programs' input.
FileStart ReadConsoleText(HANDLE console, std::size_t limit) {
    FileStart start;
    std::wstring pending;  // a surrogate whose pair comes with the next read
    wchar_t buffer[4096];
    for (;;) {
        DWORD count = 0;
        if (!ReadConsoleW(console, buffer, static_cast<DWORD>(std::size(buffer)), &count, nullptr)) {
            throw FileError(DescribeWindowsError(GetLastError()));
        }
        pending.append(buffer, count);  // nothing when Ctrl+C ended the read
        const std::size_t end = pending.find(L'\x1A');
        if (end != std::wstring::npos) pending.resize(end);
        std::size_t whole = pending.size();
        if (end == std::wstring::npos && whole > 0 && IS_HIGH_SURROGATE(pending[whole - 1])) --whole;
        if (!TakeBytes(start, Narrow(pending.substr(0, whole)), limit) || end != std::wstring::npos) return start;
        pending.erase(0, whole);
    }
}

// A read of the standard input under way on a thread of its own.
struct InputRead {
    FileStart start;
    std::exception_ptr failure;
    Handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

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

bool InputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

std::string_view EndOfInputKeys() { return "Ctrl+Z puis Entrée"; }

std::optional<FileStart> ReadStandardInput(std::size_t limit) {
    // A console's or a pipe's read does not end for Ctrl+C everywhere, and
    // the program must stop at once all the same: the read goes on a thread
    // of its own, which the program's end ends if it still waits.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const auto read = std::make_shared<InputRead>();
    try {
        StartThread([read, input, limit] {
            try {
                read->start = IsConsole(input) ? ReadConsoleText(input, limit) : ReadAll(input, limit);
            } catch (...) {
                read->failure = std::current_exception();
            }
            SetEvent(read->done.get());
        }).detach();
    } catch (const std::system_error&) {
        throw FileError(kNoThreadLeftReason);
    }
    const HANDLE ends[] = {read->done.get(), interruptNoted};
    const DWORD first = WaitForMultipleObjects(interruptNoted != nullptr ? 2 : 1, ends, FALSE, INFINITE);
    if (first != WAIT_OBJECT_0 || interrupted.load()) return std::nullopt;
    if (read->failure) std::rethrow_exception(read->failure);
    return std::move(read->start);
}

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
    if (interruptNoted == nullptr) interruptNoted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
    return interrupted;
}

void InterruptHandled() {
    if (cleanedUp != nullptr) SetEvent(cleanedUp);
}

}  // namespace tamsel::platform
