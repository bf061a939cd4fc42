// The stand-in tool on Linux: its orders made into a shell script.

#include "tests/stand_in_tool.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel::test {

namespace fs = std::filesystem;

const std::uint32_t kCrashCode = SIGSEGV;

namespace {

// Inside single quotes sh takes all but the quote literally, so a quote closes the string, adds \'
// and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `count` bytes of FakeOutput: its pattern repeats every lcm(64, 10 or 26)
// bytes, a block that ends with a line end, which `yes` adds.
std::string PatternCommand(bool toStandardError, const std::string& count) {
    // With a count of 1000 on standard output, head passes three blocks of 320 bytes and 40 bytes
    // of a fourth.
    std::string block = FakeOutput(toStandardError, toStandardError ? 832 : 320);
    block.pop_back();
    return "yes " + Quoted(block) + " | head -c " + count + (toStandardError ? " >&2" : "");
}

std::string SleepCommand(const std::string& milliseconds) {
    const unsigned long ms = std::stoul(milliseconds);
    // Adding 1000 keeps the leading zeros: 1050 ms gives 1050, cut to "050", so "sleep 1.050" and
    // not 1.50.
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    return "sleep " + std::to_string(ms / 1000) + "." + fraction;
}

std::string Command(const std::string& order, const std::string& value) {
    if (order == "stdout" || order == "stderr") return PatternCommand(order == "stderr", value);
    if (order == "say") return "printf '%s\\r\\n' " + Quoted(value);
    if (order == "certificate") return "printf '%%PDF-1.4\\n%%%%EOF\\n' > output.pdf";
    if (order == "half-certificate") return "printf '%%PDF-1.4\\n' > output.pdf";
    // Only sets the variable, so later orders still run; std::stoi throws on a value that doesn't
    // start with a number.
    if (order == "status") return "status=" + std::to_string(std::stoi(value));
    if (order == "crash") return "kill -SEGV $$";
    // The background helper inherits the tool's output and keeps it open after the tool has ended.
    if (order == "helper") return "(sleep 30 &)";
    if (order == "sleep") return SleepCommand(value);
    if (order == "touch") return ": > " + Quoted(value);
    // mkdir fails if the folder exists, so a second run entering before the first leaves creates
    // "overlapped".
    if (order == "enter") return "mkdir running 2>&- || : > overlapped";
    if (order == "leave") return "rmdir running";
    if (order == "flood") return "yes";
    // Exits at once: orders after this one are not reached.
    if (order == "arguments") return "for a in \"$@\"; do printf '[%s]' \"$a\"; done; exit $status";
    throw std::invalid_argument("the stand-in tool has no order " + order);
}

std::string Script(const std::vector<std::string>& orders) {
    std::string script = "status=0\n";
    for (const std::string& line : orders) {
        const std::size_t blank = line.find(' ');
        // Only the first blank splits, so "say a b" prints "a b".
        script += Command(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)) + "\n";
    }
    return script + "exit $status";
}

// A final line end adds no empty line, but an empty line in between is kept, and Command throws on
// it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string ProgramFileName(const std::string& name) { return name; }

std::vector<std::string> StandInToolWords(const std::vector<std::string>& orders) {
    return {"/bin/sh", "-c", Script(orders), "stand-in"};
}

void PlaceStandInTool(const fs::path& file) { WriteScript(file, "exit 0"); }

void InstallStandInFormFiller(const std::string& behaviour) {
    // What was present is recorded before the orders run, since they may create output.pdf
    // themselves.
    WriteScript(
        "pdftk.exe",
        "if [ -e output.pdf ]; then echo 'output.pdf present'; else echo 'output.pdf absent'; fi > started.txt\n"
        "if [ -e tempFDF.fdf ]; then cp tempFDF.fdf received.fdf; fi\n" +
            Script(Lines(behaviour)));
}

SearchPathOverride::SearchPathOverride(const std::vector<std::string>& folders)
    : previous_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    std::string path;
    for (const std::string& folder : folders) path += (path.empty() ? "" : ":") + folder;
    setenv("PATH", path.c_str(), 1);
}

SearchPathOverride::~SearchPathOverride() { setenv("PATH", previous_.c_str(), 1); }

StandInViewer::StandInViewer() {
    const fs::path folder = fs::absolute("viewer-bin");
    fs::create_directory(folder);
    // Renaming the finished file means viewer.log never appears half written.
    WriteScript(folder / "xdg-open", "echo \"$(pwd) $*\" > viewer.tmp; mv viewer.tmp viewer.log");
    path_.emplace(std::vector<std::string>{folder.string(), "/usr/bin", "/bin"});
}

StandInViewer::~StandInViewer() = default;

}  // namespace tamsel::test
