#include <windows.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <thread>

#include "platform/platform.h"
#include "platform/program_search.h"
#include "platform/threads.h"
#include "platform/tool_output.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {
namespace {

constexpr DWORD kReadSize = 1 << 16;
constexpr DWORD kChannelSize = 1 << 20;

// How long the runner waits on the tool's end when the channel is empty
// before it looks at the channel and the cancel flag again.
constexpr DWORD kWatchMilliseconds = 1;

// Exit statuses from 0xC0000000 up are exceptions that ended the process.
constexpr DWORD kFirstExceptionStatus = 0xC0000000;

// Whatever makes a handle inheritable and starts a process takes this lock,
// so that no tool started by another thread inherits this run's channel.
SRWLOCK inheritanceLock = SRWLOCK_INIT;

class InheritanceGuard {
public:
    InheritanceGuard() { AcquireSRWLockExclusive(&inheritanceLock); }
    InheritanceGuard(const InheritanceGuard&) = delete;
    InheritanceGuard& operator=(const InheritanceGuard&) = delete;
    ~InheritanceGuard() { ReleaseSRWLockExclusive(&inheritanceLock); }
};

bool HasFolder(const std::string& word) { return word.find_first_of("\\/:") != std::string::npos; }

// The program's own word is read up to the next blank or between quotes,
// without escapes: a file name holds no quote.
std::wstring QuoteProgram(const std::wstring& program) {
    return program.find_first_of(L" \t") == std::wstring::npos ? program : L"\"" + program + L"\"";
}

// Reads the channel into a run without ever blocking on it.
class OutputCollector {
public:
    explicit OutputCollector(ToolRun& run) : run_(run), buffer_(std::make_unique_for_overwrite<char[]>(kReadSize)) {}

    // Bytes waiting in the channel; no value once it has ended or failed.
    static std::optional<DWORD> Waiting(HANDLE readEnd) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr)) return std::nullopt;
        return waiting;
    }

    // Reads `count` bytes, known to be waiting, so that no read blocks.
    bool Read(HANDLE readEnd, DWORD count) {
        while (count > 0) {
            DWORD read = 0;
            if (!ReadFile(readEnd, buffer_.get(), std::min(count, kReadSize), &read, nullptr) || read == 0)
                return false;
            KeepToolOutput(run_, buffer_.get(), read);
            count -= read;
        }
        return true;
    }

private:
    ToolRun& run_;
    std::unique_ptr<char[]> buffer_;
};

// Starts `commandLine` (the program found by the system when `application`
// is null) and collects its output until it has ended.
ToolOutcome Run(const std::wstring* application, std::wstring commandLine, const std::atomic<bool>* cancel) {
    Handle readEnd;
    Handle process;
    {
        const InheritanceGuard guard;
        SECURITY_ATTRIBUTES security{};
        security.nLength = sizeof(SECURITY_ATTRIBUTES);
        security.bInheritHandle = TRUE;
        security.lpSecurityDescriptor = nullptr;
        Handle writeEnd;
        if (!CreatePipe(readEnd.out(), writeEnd.out(), &security, kChannelSize)) {
            return StartFailure::NoChannel;
        }
        // Only the write end goes to the tool.
        SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

        STARTUPINFOW startup;
        ZeroMemory(&startup, sizeof startup);
        startup.cb = sizeof(STARTUPINFOW);
        startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        startup.hStdOutput = writeEnd.get();
        startup.hStdError = writeEnd.get();
        PROCESS_INFORMATION started{};
        // CreateProcessW may write into the command line, which is a copy.
        if (!CreateProcessW(application != nullptr ? application->c_str() : nullptr, commandLine.data(), nullptr,
                            nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
            const DWORD error = GetLastError();
            const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            return missing ? StartFailure::NotFound : StartFailure::Refused;
        }
        CloseHandle(started.hThread);
        *process.out() = started.hProcess;
        // Our copy of the write end closes while no other start can inherit it.
    }

    // Read while the tool runs, so that it never blocks on a full channel;
    // the channel's end is not the tool's (a process it left behind may hold
    // the channel for ever), so the wait is on the tool itself.
    ToolRun run;
    OutputCollector collector(run);
    bool channelOpen = true;
    for (;;) {
        const std::optional<DWORD> waiting = channelOpen ? OutputCollector::Waiting(readEnd.get()) : std::nullopt;
        channelOpen = waiting.has_value();
        if (waiting && *waiting > 0) {
            channelOpen = collector.Read(readEnd.get(), *waiting);
            if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) break;
        } else if (WaitForSingleObject(process.get(), channelOpen || cancel != nullptr ? kWatchMilliseconds
                                                                                       : INFINITE) == WAIT_OBJECT_0) {
            break;
        }
        if (cancel != nullptr && cancel->load()) {
            TerminateProcess(process.get(), ERROR_CANCELLED);
            WaitForSingleObject(process.get(), INFINITE);
            run.cancelled = true;
            break;
        }
    }
    // What the tool wrote before it ended is in the channel by now; what a
    // process it left behind writes later is not waited for.
    if (channelOpen) {
        if (const std::optional<DWORD> waiting = OutputCollector::Waiting(readEnd.get())) {
            collector.Read(readEnd.get(), *waiting);
        }
    }
    if (!run.cancelled) {
        DWORD status = 0;
        GetExitCodeProcess(process.get(), &status);
        run.exitCode = status;
        run.crashed = status >= kFirstExceptionStatus;
    }
    return run;
}

}  // namespace

std::wstring QuoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

ToolOutcome RunCommandLine(const std::string& commandLine) { return Run(nullptr, Widen(commandLine), nullptr); }

ToolOutcome RunProgram(const std::vector<std::string>& words, const std::atomic<bool>* cancel) {
    if (words.empty()) return StartFailure::NotFound;
    const std::optional<std::string> program = HasFolder(words[0]) ? words[0] : FindProgram(words[0]);
    if (!program) return StartFailure::NotFound;
    std::wstring commandLine = QuoteProgram(Widen(words[0]));
    for (std::size_t i = 1; i < words.size(); ++i) commandLine += L" " + QuoteArgument(Widen(words[i]));
    const std::wstring application = Widen(*program);
    return Run(&application, std::move(commandLine), cancel);
}

std::vector<std::string> PathFolders() {
    std::wstring path(GetEnvironmentVariableW(L"PATH", nullptr, 0), L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
    std::vector<std::string> folders;
    std::wstring folder;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L';') {
            if (!folder.empty()) folders.push_back(Narrow(folder));
            folder.clear();
        } else if (path[i] != L'"') {
            folder += path[i];
        }
    }
    return folders;
}

std::optional<std::string> ProgramIn(const std::string& folder, const std::string& name) {
    // SearchPathW adds ".exe" to a name without an extension, as the
    // system does when it starts a program.
    wchar_t found[MAX_PATH * 4];
    const DWORD length = SearchPathW(Widen(folder).c_str(), Widen(name).c_str(), L".exe", MAX_PATH * 4, found, nullptr);
    if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
    const DWORD attributes = GetFileAttributesW(found);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return Narrow(std::wstring(found, length));
}

std::string ProgramFolder() {
    const std::wstring path = ProgramPath();
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? "" : Narrow(path.substr(0, slash));
}

std::string WorkingFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return Narrow(folder);
}

unsigned UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<std::uintptr_t>(process)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tamsel::platform
