// Stands in for pdftk.exe in the Windows tests, and for any tool in the
// runner's tests. Started as pdftk.exe, it notes how it was started in
// started.txt, keeps a copy of the form data in received.fdf, then obeys
// behaviour.txt, one order a line. Started with "orders" as its first
// argument, it obeys the arguments that follow instead, each order followed
// by its value when it takes one. The orders:
//     stdout N | stderr N   write N bytes of the test pattern there
//     say TEXT              write TEXT and a line end on standard output
//     certificate           write output.pdf
//     half-certificate      write the first half of output.pdf
//     status N              end with exit status N
//     crash                 end at once as an access violation would
//     helper                start a copy of itself that holds the output for 30 s
//     sleep MS              wait MS milliseconds
//     touch NAME            make the empty file NAME
//     enter | leave         mark a run as under way, making "overlapped" when
//                           another run already was
//     flood                 write on standard output until ended
//     arguments             write each argument after this one as [argument], in UTF-8
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/win32_support.h"
#include "tests/win32/fakes.h"

namespace {

bool Exists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

void NoteHowItStarted() {
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::ofstream note("started.txt", std::ios::binary);
    note << "command " << GetCommandLineA() << "\n"
         << "flags " << startup.dwFlags << " show " << startup.wShowWindow << "\n"
         << "input " << (input == nullptr || input == INVALID_HANDLE_VALUE ? "none" : "present") << "\n"
         << "output.pdf " << (Exists("output.pdf") ? "present" : "absent") << "\n";
}

// A copy of this program that inherits the output channel and sleeps.
void LeaveHelper() {
    wchar_t self[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring command = L"\"" + std::wstring(self) + L"\" orders sleep 30000";
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION helper{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &helper)) {
        CloseHandle(helper.hThread);
        CloseHandle(helper.hProcess);
    }
}

// Obeys one order; `value` is what follows it. Returns the exit status so far.
int Obey(const std::string& order, const std::string& value, int status) {
    if (order == "stdout" || order == "stderr") {
        const bool toError = order == "stderr";
        tamsel::test::WriteAll(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE,
                               tamsel::test::FakeOutput(toError, std::stoul(value)));
    } else if (order == "say") {
        tamsel::test::WriteAll(STD_OUTPUT_HANDLE, value + "\r\n");
    } else if (order == "certificate") {
        std::ofstream("output.pdf", std::ios::binary) << "%PDF-1.4\n%%EOF\n";
    } else if (order == "half-certificate") {
        std::ofstream("output.pdf", std::ios::binary) << "%PDF-1.4\n";
    } else if (order == "status") {
        return std::stoi(value);
    } else if (order == "crash") {
        TerminateProcess(GetCurrentProcess(), 0xC0000005);
    } else if (order == "helper") {
        LeaveHelper();
    } else if (order == "sleep") {
        Sleep(static_cast<DWORD>(std::stoul(value)));
    } else if (order == "touch") {
        std::ofstream(value, std::ios::binary);
    } else if (order == "enter") {
        if (!CreateDirectoryA("running", nullptr)) std::ofstream("overlapped", std::ios::binary);
    } else if (order == "leave") {
        RemoveDirectoryA("running");
    } else if (order == "flood") {
        const std::string line(4096, 'y');
        for (;;) tamsel::test::WriteAll(STD_OUTPUT_HANDLE, line);
    }
    return status;
}

bool TakesAValue(const std::string& order) {
    return order == "stdout" || order == "stderr" || order == "say" || order == "status" || order == "sleep" ||
           order == "touch";
}

int ObeyArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 2; i < count; ++i) arguments.push_back(tamsel::platform::Narrow(words[i]));
    LocalFree(words);
    int status = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& order = arguments[i];
        if (order == "arguments") {
            std::string shown;
            for (++i; i < arguments.size(); ++i) shown += "[" + arguments[i] + "]";
            tamsel::test::WriteAll(STD_OUTPUT_HANDLE, shown);
            break;
        }
        const std::string value = TakesAValue(order) && i + 1 < arguments.size() ? arguments[++i] : "";
        status = Obey(order, value, status);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "orders") return ObeyArguments();
    NoteHowItStarted();
    if (Exists("tempFDF.fdf")) CopyFileA("tempFDF.fdf", "received.fdf", FALSE);
    std::ifstream behaviour("behaviour.txt", std::ios::binary);
    std::string line;
    int status = 0;
    while (std::getline(behaviour, line)) {
        const std::size_t blank = line.find(' ');
        status = Obey(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1), status);
    }
    return status;
}
