// Stands in for pdftk.exe in the Windows tests. It notes how it was started
// in started.txt, keeps a copy of the form data in received.fdf, then obeys
// behaviour.txt, one order a line:
//     stdout N | stderr N   write N bytes of the test pattern there
//     say TEXT              write TEXT and a line end on standard output
//     certificate           write output.pdf
//     status N              end with exit status N
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace

int main() {
    NoteHowItStarted();
    if (Exists("tempFDF.fdf")) CopyFileA("tempFDF.fdf", "received.fdf", FALSE);
    std::ifstream behaviour("behaviour.txt", std::ios::binary);
    std::string line;
    int status = 0;
    while (std::getline(behaviour, line)) {
        std::istringstream words(line);
        std::string order;
        words >> order;
        if (order == "stdout" || order == "stderr") {
            std::size_t count = 0;
            words >> count;
            const bool toError = order == "stderr";
            tamsel::test::WriteAll(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE,
                                   tamsel::test::FakeOutput(toError, count));
        } else if (order == "say") {
            tamsel::test::WriteAll(STD_OUTPUT_HANDLE, line.substr(4) + "\r\n");
        } else if (order == "certificate") {
            std::ofstream("output.pdf", std::ios::binary) << "%PDF-1.4\n";
        } else if (order == "status") {
            words >> status;
        }
    }
    return status;
}
