/*
 * Copies fake_pdftk.exe to where a test wants a tool, turns lists of orders into its command line,
 * and swaps PATH for a scope. The executable takes orders from its arguments after the word
 * "orders", and otherwise from behaviour.txt in the working folder, so InstallStandInFormFiller
 * puts the copy and that file side by side.
 */
#include "tests/win32/fakes.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel::test {

const std::uint32_t kCrashCode = 0xC0000005;

namespace {

// fake_pdftk.exe, built beside the test program.
std::string FakeTool() {
    std::vector<char> self(MAX_PATH);
    // A result equal to the buffer size means the path was cut, so the buffer doubles until the
    // name fits.
    while (GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size())) == self.size()) {
        self.resize(self.size() * 2);
    }
    std::string fake(self.data());
    // Keeps the last separator, so the name that follows lands in the same folder.
    fake.erase(fake.find_last_of("\\/") + 1);
    return fake + "fake_pdftk.exe";
}

void CopyFakeTool(const std::string& to) {
    if (!CopyFileA(FakeTool().c_str(), to.c_str(), FALSE))
        throw std::runtime_error("cannot copy the stand-in to " + to);
}

}  // namespace

std::string ProgramFileName(const std::string& name) { return name + ".exe"; }

std::vector<std::string> StandInToolWords(const std::vector<std::string>& orders) {
    std::vector<std::string> words = {FakeTool(), "orders"};
    for (const std::string& line : orders) {
        // Cuts at the first blank only: "say a b" gives "say" and "a b".
        const std::size_t blank = line.find(' ');
        words.push_back(line.substr(0, blank));
        if (blank != std::string::npos) words.push_back(line.substr(blank + 1));
    }
    return words;
}

void PlaceStandInTool(const std::filesystem::path& file) { CopyFakeTool(file.string()); }

void InstallStandInFormFiller(const std::string& behaviour) {
    CopyFakeTool("pdftk.exe");
    WriteFile("behaviour.txt", behaviour);
}

SearchPathOverride::SearchPathOverride(const std::vector<std::string>& folders) {
    // The size asked for counts the final null; without PATH it is 0, and the extra byte still
    // makes an empty string.
    std::vector<char> previous(GetEnvironmentVariableA("PATH", nullptr, 0) + 1, '\0');
    GetEnvironmentVariableA("PATH", previous.data(), static_cast<DWORD>(previous.size()));
    previous_ = previous.data();
    std::string path;
    for (const std::string& folder : folders) path += (path.empty() ? "" : ";") + folder;
    SetEnvironmentVariableA("PATH", path.c_str());
}

SearchPathOverride::~SearchPathOverride() { SetEnvironmentVariableA("PATH", previous_.c_str()); }

// The Wine prefix has the stand-in viewer registered for .pdf files.
StandInViewer::StandInViewer() = default;
StandInViewer::~StandInViewer() = default;

}  // namespace tamsel::test
