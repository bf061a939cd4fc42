#pragma once

// A stand-in for the tools the program starts, the same on both systems, so
// that one suite of cases holds each system's runner, form filler and press
// of the button to one contract. Its orders, one a line ("say Hello",
// "status 3"), are those of tests/win32/fake_pdftk.cpp, which is the stand-in
// on Windows; on Linux each order becomes a line of a shell script
// (tests/posix/stand_in_tool.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamsel::test {

// The bytes of "stdout N" or "stderr N": digits on standard output, letters
// on standard error, a line end every 64 bytes, so that a lost, doubled or
// misplaced block shows.
inline std::string FakeOutput(bool toStandardError, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = i % 64 == 63      ? '\n'
                   : toStandardError ? static_cast<char>('a' + i % 26)
                                     : static_cast<char>('0' + i % 10);
    }
    return bytes;
}

// What "say TEXT" writes: the text and a line end, CR LF on both systems.
// (Appended: MinGW's GCC 12 sees an overlap in a literal + a string.)
inline std::string Said(std::string text) { return text.append("\r\n"); }

// The exit code of a run ended by "crash": the status of an access violation
// on Windows, the signal SIGSEGV elsewhere.
extern const std::uint32_t kCrashCode;

// How a program's file is named: "name.exe" on Windows, "name" elsewhere.
std::string ProgramFileName(const std::string& name);

// The words that start the stand-in obeying `orders`; arguments appended to
// them reach it intact, for an "arguments" order to show.
std::vector<std::string> StandInToolWords(const std::vector<std::string>& orders);

// A copy of the stand-in at `file`, to be found and started (with no order,
// it does nothing and ends with status 0).
void PlaceStandInTool(const std::filesystem::path& file);

// A stand-in pdftk.exe in the working directory, where the form filler's
// runner finds it, obeying `behaviour` (orders a line each) once it has
// copied tempFDF.fdf to received.fdf and noted in started.txt whether
// output.pdf was there ("output.pdf absent" or "output.pdf present").
void InstallStandInFormFiller(const std::string& behaviour);

// Sets PATH to `folders`, joined by the system's separator, for the
// object's lifetime.
class SearchPathOverride {
public:
    explicit SearchPathOverride(const std::vector<std::string>& folders);
    SearchPathOverride(const SearchPathOverride&) = delete;
    SearchPathOverride& operator=(const SearchPathOverride&) = delete;
    ~SearchPathOverride();

private:
    std::string previous_;
};

// While it lives, a document opened with the default viewer is noted in
// viewer.log of the working directory, with the folder it was opened in.
class StandInViewer {
public:
    StandInViewer();
    StandInViewer(const StandInViewer&) = delete;
    StandInViewer& operator=(const StandInViewer&) = delete;
    ~StandInViewer();

    // What viewer.log holds once the viewer, started without waiting, has
    // written it (empty when it never does).
    static std::string Log();

private:
    std::optional<SearchPathOverride> path_;  // where the desktop's opener is found, on Linux
};

}  // namespace tamsel::test
