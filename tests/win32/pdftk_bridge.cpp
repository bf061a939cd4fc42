// Stands in for pdftk.exe in the Windows tests that need the real form
// filler: it runs Debian's pdftk, a Linux program, through Wine and hands
// back what pdftk wrote and its exit status.
//
// Wine starts a Linux program from CreateProcessW, in the Linux path of the
// current folder, but hands back no process handle, and the program's output
// never reaches a Windows pipe. So a shell runs pdftk with its two streams
// sent to files beside a temporary name, then writes pdftk's status to a
// third file, renamed into place once complete; this program waits for that
// file, then copies the two streams to its own and ends with the status.
// Every wait is bounded: a test run must never hang.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_support.h"
#include "tests/win32/fakes.h"
#include "ui/win32/tamsel_dlg.h"

namespace {

using tamsel::test::WriteAll;

// The shell's part. $1 is the temporary name, the rest pdftk's arguments,
// never read again by the shell. The JVM announces the options it is given
// on standard error, which would read as a failure; pdftk reads and writes
// text in UTF-8. A pdftk that hangs is stopped, and says so.
constexpr wchar_t kScript[] =
    L"unset JAVA_TOOL_OPTIONS _JAVA_OPTIONS; export LC_ALL=C.UTF-8; base=$1; shift; echo $$ >\"$base.pid\"; "
    L"timeout -k 5 60 pdftk \"$@\" </dev/null >\"$base.out\" 2>\"$base.err\"; status=$?; "
    L"[ $status -ne 124 ] || echo 'pdftk did not end within 60 s' >>\"$base.err\"; "
    L"echo $status >\"$base.tmp\"; mv \"$base.tmp\" \"$base.st\"";
constexpr ULONGLONG kDeadlineMs = 90000;    // beyond the shell's own limit on pdftk
constexpr ULONGLONG kShellStartMs = 15000;  // time for the shell to note its process id
constexpr ULONGLONG kLivenessCheckMs = 500;
constexpr int kBridgeFailure = 125;

// Wine's own conversions between Windows and Linux file names, found at run
// time so that this stays a plain Windows program.
class WineFileNames {
public:
    WineFileNames() {
        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        if (kernel == nullptr) return;
        toDos_ = reinterpret_cast<ToDos>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")));
        toUnix_ = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    }
    bool Available() const { return toDos_ != nullptr && toUnix_ != nullptr; }

    std::optional<std::wstring> Dos(const std::string& unixName) const {
        wchar_t* name = toDos_(unixName.c_str());
        if (name == nullptr) return std::nullopt;
        std::wstring result(name);
        HeapFree(GetProcessHeap(), 0, name);
        return result;
    }

    std::optional<std::string> Unix(const std::wstring& dosName) const {
        char* name = toUnix_(dosName.c_str());
        if (name == nullptr) return std::nullopt;
        std::string result(name);
        HeapFree(GetProcessHeap(), 0, name);
        return result;
    }

private:
    using ToDos = wchar_t*(__cdecl*)(const char*);
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    ToDos toDos_ = nullptr;
    ToUnix toUnix_ = nullptr;
};

// "C:\x", "C:/x", "\x" or "a\b": a name only Windows can read.
bool IsWindowsPath(const std::wstring& word) {
    const bool drive =
        word.size() >= 3 && iswalpha(word[0]) && word[1] == L':' && (word[2] == L'\\' || word[2] == L'/');
    return drive || word.find(L'\\') != std::wstring::npos;
}

// The length of the handle of "A=C:\x.pdf" or "AB=x\y.pdf" (the letters that
// name a file in pdftk's cat), the sign included; 0 for another word.
std::size_t HandleLength(const std::wstring& word) {
    std::size_t letters = 0;
    while (letters < word.size() && word[letters] >= L'A' && word[letters] <= L'Z') ++letters;
    return letters > 0 && letters < word.size() && word[letters] == L'=' ? letters + 1 : 0;
}

// `word` as Debian's pdftk reads it: a Windows file name, alone or after a
// handle, in its Linux spelling; no value when Wine cannot convert it.
std::optional<std::wstring> LinuxWord(const WineFileNames& names, const std::wstring& word) {
    const std::size_t handle = HandleLength(word);
    const std::wstring name = word.substr(handle);
    if (!IsWindowsPath(name)) return word;
    const std::optional<std::string> unixName = names.Unix(name);
    if (!unixName) return std::nullopt;
    return word.substr(0, handle) + Widen(*unixName);
}

std::optional<std::string> ReadFileBytes(const std::wstring& name) {
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) bytes.append(buffer, count);
    CloseHandle(file);
    return bytes;
}

int Fail(const std::string& why) {
    WriteAll(STD_ERROR_HANDLE, "pdftk bridge: " + why + "\n");
    return kBridgeFailure;
}

bool Exists(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The files one run shares with its shell, by their Windows names.
class RunFiles {
public:
    explicit RunFiles(std::wstring base) : base_(std::move(base)) {}
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;
    ~RunFiles() {
        for (const wchar_t* suffix : {L".out", L".err", L".st", L".tmp", L".pid", L""}) {
            DeleteFileW((base_ + suffix).c_str());
        }
    }
    std::wstring Named(const wchar_t* suffix) const { return base_ + suffix; }

private:
    std::wstring base_;
};

enum class Shell { kStarting, kAlive, kGone };

// Whether the shell still runs, by its entry in /proc.
Shell ShellState(const WineFileNames& names, const RunFiles& files) {
    const std::optional<std::string> id = ReadFileBytes(files.Named(L".pid"));
    const std::size_t digits = id ? id->find_first_not_of("0123456789") : 0;
    if (!id || digits == 0) return Shell::kStarting;
    const std::optional<std::wstring> entry = names.Dos("/proc/" + id->substr(0, digits));
    return entry && Exists(*entry) ? Shell::kAlive : Shell::kGone;
}

// Waits for the status file: a few milliseconds between looks at first, a
// look at the shell now and then.
std::optional<int> WaitForStatus(const WineFileNames& names, const RunFiles& files, std::string& why) {
    const ULONGLONG start = GetTickCount64();
    ULONGLONG lastCheck = start;
    DWORD pause = 2;
    for (;;) {
        if (const std::optional<std::string> status = ReadFileBytes(files.Named(L".st"))) {
            return std::atoi(status->c_str());
        }
        const ULONGLONG now = GetTickCount64();
        if (now - start > kDeadlineMs) {
            why = "pdftk did not end in time";
            return std::nullopt;
        }
        if (now - lastCheck > kLivenessCheckMs) {
            lastCheck = now;
            const Shell shell = ShellState(names, files);
            // The status may have arrived just before the shell ended.
            if (shell == Shell::kGone && !Exists(files.Named(L".st"))) {
                why = "the shell ended without pdftk's status";
                return std::nullopt;
            }
            if (shell == Shell::kStarting && now - start > kShellStartMs) {
                why = "the shell did not start";
                return std::nullopt;
            }
        }
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 50);
    }
}

}  // namespace

int main() {
    const WineFileNames names;
    if (!names.Available()) return Fail("not running under Wine");

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return Fail("cannot read the command line");
    std::vector<std::wstring> words(arguments + 1, arguments + count);
    LocalFree(arguments);

    wchar_t folder[MAX_PATH + 1] = L"";
    wchar_t base[MAX_PATH + 1] = L"";
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"pdb", 0, base) == 0) {
        return Fail("no temporary file");
    }
    const RunFiles files(base);
    const std::optional<std::string> unixBase = names.Unix(base);
    const std::optional<std::wstring> shell = names.Dos("/bin/sh");
    if (!unixBase || !shell) return Fail("cannot convert the file names");

    std::wstring command = L"sh -c " + tamsel::platform::QuoteArgument(kScript) + L" sh " +
                           tamsel::platform::QuoteArgument(Widen(*unixBase));
    for (const std::wstring& word : words) {
        const std::optional<std::wstring> linuxWord = LinuxWord(names, word);
        if (!linuxWord) return Fail("cannot convert a file name");
        command += L" " + tamsel::platform::QuoteArgument(*linuxWord);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(shell->c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return Fail("cannot start /bin/sh");
    }

    std::string why;
    const std::optional<int> status = WaitForStatus(names, files, why);
    if (!status) return Fail(why);
    WriteAll(STD_OUTPUT_HANDLE, ReadFileBytes(files.Named(L".out")).value_or(""));
    WriteAll(STD_ERROR_HANDLE, ReadFileBytes(files.Named(L".err")).value_or(""));
    return *status;
}
