// Stands in for the PDF viewer in the Windows tests: registered as the
// "open" and "print" commands of .pdf files in the test's Wine prefix, it
// notes its command line (the document, and /p to print it), and where, in
// viewer.log.
#include <windows.h>

#include <fstream>

int main() {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    std::ofstream("viewer.tmp", std::ios::binary) << GetCommandLineA() << "\n" << folder << "\n";
    MoveFileExA("viewer.tmp", "viewer.log", MOVEFILE_REPLACE_EXISTING);
    return 0;
}
