// The POSIX tool runner: how a tool's end is told, its output bounded, its
// arguments passed, and where a program is found.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/platform.h"
#include "tests/posix/script_support.h"
#include "tests/program_search_cases.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using platform::kKeptToolOutput;
using test::ScratchDirectory;

// A start failure is recorded here, and the caller still gets a default ToolRun, so its own checks
// go on instead of reading an empty optional.
platform::ToolRun RunShell(const std::string& script, const std::atomic<bool>* cancel = nullptr) {
    const platform::ToolOutcome outcome = platform::RunProgram({"/bin/sh", "-c", script}, cancel);
    EXPECT_FALSE(outcome.failure.has_value());
    return outcome.run.value_or(platform::ToolRun{});
}

// Whole units are added until there are enough bytes, then the surplus is cut: "y\n" to size 5
// grows to 6 bytes and ends as "y\ny\ny". The unit must not be empty, or the loop would never end.
std::string Repeated(const std::string& unit, std::size_t size) {
    std::string bytes;
    while (bytes.size() < size) bytes += unit;
    bytes.resize(size);
    return bytes;
}

struct EndCase {
    const char* label;
    const char* script;
    test::ExpectedRun expected;
};

class ToolEnd : public testing::TestWithParam<EndCase> {};

// A case that the runner gets wrong either fails here or, when the runner
// waits for the wrong process, runs into the test's time limit.
TEST_P(ToolEnd, IsToldByTheToolItself) {
    ScratchDirectory scratch;
    test::ExpectRun(RunShell(GetParam().script), GetParam().expected);
}

// The kept-size script spells its size out as 1048576, so it must change together with
// kKeptToolOutput. The endless printer is cut by head at 50000000 bytes, and what goes beyond the
// kept part is expected as a count, not as text. The sleeping helper inherits the script's output
// and holds it open for 30 seconds, so waiting for the end of that output would take as long. In
// the last two cases $$ is the shell itself, and true comes with the signal's number.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolEnd,
    testing::Values(
        EndCase{"Silent", "exit 0", {""}}, EndCase{"FailureStatus", "echo no; exit 3", {"no\n", 0, false, 3}},
        EndCase{"ExactlyTheKeptSize", "head -c 1048576 /dev/zero | tr '\\0' y", {std::string(kKeptToolOutput, 'y')}},
        EndCase{"PrintsWithoutEnd",
                "yes | head -c 50000000",
                {Repeated("y\n", kKeptToolOutput), 50000000 - kKeptToolOutput}},
        EndCase{"LeavesASleepingHelper", "echo before; (sleep 30 &); echo after", {"before\nafter\n"}},
        EndCase{"KillsItselfAfterWriting", "printf 'half'; kill -KILL $$", {"half", 0, true, 9}},
        EndCase{"EndedByATermination", "kill -TERM $$", {"", 0, true, 15}}),
    [](const testing::TestParamInfo<EndCase>& testInfo) { return testInfo.param.label; });

// The helper talks for as long as the channel lets it: the run must end with
// the tool, not with the helper.
TEST(RunProgram, AHelperThatTalksForEverDoesNotHoldTheRun) {
    ScratchDirectory scratch;
    // The tool writes its own line before the helper starts, so that line comes first. The short
    // sleep lets the helper write while the tool still lives.
    const platform::ToolRun run =
        RunShell("echo tool; (while :; do echo helper; sleep 0.01; done &); sleep 0.1; exit 4");
    // Only the beginning is compared, as the number of helper lines that get in depends on timing.
    EXPECT_TRUE(run.output.starts_with("tool\n")) << run.output;
    EXPECT_EQ(run.exitCode, 4u);
}

TEST(RunProgram, PassesEveryArgumentIntact) {
    ScratchDirectory scratch;
    // Between them these hold inner, outer and doubled blanks, quotes, a backslash at the end and
    // before a quote, letters beyond ASCII, an empty argument, and a star that a shell would
    // expand.
    const std::vector<std::string> arguments = {"a b",          "  two  blanks ", "\"quoted\"", "back\\slash\\",
                                                "end\\\"quote", "Hélène Łukasz",  "",           "*"};
    // With -c, the word after the script becomes $0, so "sh" fills that place and the arguments
    // begin at $1. The brackets show where each one ends: an empty argument prints [] and a lost
    // one prints nothing.
    std::vector<std::string> words = {"/bin/sh", "-c", "for a in \"$@\"; do printf '[%s]' \"$a\"; done", "sh"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const platform::ToolOutcome outcome = platform::RunProgram(words);
    ASSERT_TRUE(outcome.run);
    std::string expected;
    for (const std::string& argument : arguments) expected += "[" + argument + "]";
    EXPECT_EQ(outcome.run->output, expected);
}

TEST(RunProgram, ACancelledToolIsEndedWithWhatItStarted) {
    ScratchDirectory scratch;
    std::atomic<bool> cancel = false;
    // The script creates the file only after it has put its sleeper in the background, so the
    // cancellation finds both the shell and a child of it to end.
    std::thread canceller([&cancel] {
        while (!fs::exists("started")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel = true;
    });
    // yes writes to /dev/null and does not stop by itself, so the run can end only through the
    // cancellation, and the output stays at the one line echoed before.
    const platform::ToolRun run = RunShell("echo begun; (sleep 300 &); touch started; yes > /dev/null", &cancel);
    canceller.join();
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.output, "begun\n");
}

TEST(RunProgram, RunsFromSeveralThreadsEachWithItsOwnChannel) {
    ScratchDirectory scratch;
    // One string for each thread, all made before the first thread starts. No thread touches
    // another's string and the vector is not resized, so no lock is needed.
    std::vector<std::string> outputs(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // The index is taken by value, because the loop goes on changing it while the threads run.
        threads.emplace_back([i, &outputs] {
            for (int round = 0; round < 5; ++round) {
                // Each tool also lists the descriptors its shell holds: only
                // its own three. (Without a pipeline, which would add its own.)
                const platform::ToolOutcome outcome = platform::RunProgram(
                    {"/bin/sh", "-c", "printf %s \"$1\"; ls /proc/$$/fd", "sh", "tool" + std::to_string(i) + " "});
                if (outcome.run) outputs[i] += outcome.run->output + "|";
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Thread 3, for example, must have collected "tool3 0\n1\n2\n|" five times over. A run
        // that did not start adds nothing, and a descriptor leaked from another thread's run would
        // add a line.
        const std::string oneRun = "tool" + std::to_string(i) + " 0\n1\n2\n|";
        EXPECT_EQ(outputs[i], Repeated(oneRun, 5 * oneRun.size())) << "tool " << i;
    }
}

struct StartCase {
    const char* label;
    std::vector<std::string> words;
    platform::StartFailure failure;
};

class StartRefusal : public testing::TestWithParam<StartCase> {};

TEST_P(StartRefusal, IsToldApart) {
    ScratchDirectory scratch;
    // The file exists and begins as a script does, so what is left to stop it is the missing
    // permission to execute. That must be told as Refused, unlike the path that leads to no file.
    test::WriteFile("not-executable", "#!/bin/sh\n");
    const platform::ToolOutcome outcome = platform::RunProgram(GetParam().words);
    EXPECT_FALSE(outcome.run);
    EXPECT_EQ(outcome.failure, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartRefusal,
    testing::Values(StartCase{"NoWords", {}, platform::StartFailure::NotFound},
                    StartCase{"NowhereToBeFound", {"tamsel-no-such-tool"}, platform::StartFailure::NotFound},
                    StartCase{"NoSuchPath", {"./tamsel-no-such-tool"}, platform::StartFailure::NotFound},
                    StartCase{"NotExecutable", {"./not-executable"}, platform::StartFailure::Refused}),
    [](const testing::TestParamInfo<StartCase>& testInfo) { return testInfo.param.label; });

using test::SearchCase;

class ProgramSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ProgramSearch, LooksBesideTheProgramThenInTheWorkingFolderThenOnPath) {
    const SearchCase& c = GetParam();
    ScratchDirectory scratch;
    // The random number keeps this name apart from others in the program's folder, which lies
    // outside the scratch directory.
    const std::string name = "tamsel-test-tool-" + std::to_string(std::random_device()());
    const fs::path besideProgram = fs::path(platform::ProgramFolder()) / name;
    fs::create_directory("path");
    if (c.inProgramFolder) test::WriteScript(besideProgram, "echo program");
    if (c.inWorkingFolder) test::WriteScript(name, "echo working");
    if (c.onPath) test::WriteScript("path/" + name, "echo path");
    test::WriteFile("path/not-" + name, "not executable");
    // The search has to get past a folder that does not exist and an empty element, which POSIX
    // reads as the working directory, before it reaches the folder made here.
    test::PathOverride path("/nonexistent::" + (scratch.path() / "path").string());

    // Both calls are made and the copy beside the program is removed before anything is asserted,
    // since a failed ASSERT returns at once and would leave that copy behind.
    const std::optional<std::string> found = platform::FindProgram(name);
    const platform::ToolOutcome outcome = platform::RunProgram({name});
    std::error_code ignored;
    fs::remove(besideProgram, ignored);

    if (*c.found == '\0') {
        EXPECT_FALSE(found);
        EXPECT_EQ(outcome.failure, platform::StartFailure::NotFound);
    } else {
        ASSERT_TRUE(found);
        EXPECT_TRUE(fs::path(*found).is_absolute()) << *found;
        ASSERT_TRUE(outcome.run);
        // Each copy prints its own word, so the output tells which of them ran.
        EXPECT_EQ(outcome.run->output, std::string(c.found) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramSearch, testing::ValuesIn(test::ProgramSearchCases()), test::SearchCaseLabel);

TEST(FindProgram, SkipsWhatCannotBeRun) {
    ScratchDirectory scratch;
    fs::create_directories("path/tamsel-tool");  // a folder of the name
    fs::create_directory("later");
    // A file without execute permission stands in the working folder and a directory in the first
    // PATH folder. The search must pass over both and go on to the script in the second.
    test::WriteFile("tamsel-tool", "not executable");
    test::WriteScript("later/tamsel-tool", "exit 0");
    test::PathOverride path((scratch.path() / "path").string() + ":" + (scratch.path() / "later").string());
    EXPECT_EQ(platform::FindProgram("tamsel-tool"), (scratch.path() / "later/tamsel-tool").string());
}

}  // namespace
}  // namespace tamsel
