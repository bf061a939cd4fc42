// The Windows tool runner with the fake tool built for Windows: how a tool's
// end is told, its output bounded, its arguments quoted, and where a program
// is found.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/platform.h"
#include "tests/program_search_cases.h"
#include "tests/test_support.h"
#include "tests/win32/fakes.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using platform::kKeptToolOutput;
using test::FakeOutput;
using test::ScratchDirectory;

// The fake tool beside the test program, told what to do by its arguments.
std::string FakeTool() { return platform::ProgramFolder() + "\\fake_pdftk.exe"; }

// Puts the tool's path and the word "orders" before the given orders. A failed start is recorded
// without stopping the test, since a function that returns a value cannot use the fatal checks;
// the caller then gets a default run.
platform::ToolRun RunFake(std::vector<std::string> orders, const std::atomic<bool>* cancel = nullptr) {
    orders.insert(orders.begin(), {FakeTool(), "orders"});
    const platform::ToolOutcome outcome = platform::RunProgram(orders, cancel);
    EXPECT_FALSE(outcome.failure.has_value());
    return outcome.run.value_or(platform::ToolRun{});
}

struct EndCase {
    const char* label;
    std::vector<std::string> orders;
    test::ExpectedRun expected;
};

class ToolEnd : public testing::TestWithParam<EndCase> {};

// A case that the runner gets wrong either fails here or, when the runner
// waits for the wrong process, runs into the test's time limit.
TEST_P(ToolEnd, IsToldByTheToolItself) {
    ScratchDirectory scratch;
    test::ExpectRun(RunFake(GetParam().orders), GetParam().expected);
}

// An expected run holds the output kept, the count of bytes beyond the kept size, whether the tool
// crashed, and its status. The sleeping helper must neither delay the end of the run nor cost the
// text written after it started. 0xC0000005 is the status Windows gives an access violation.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolEnd,
    testing::Values(
        EndCase{"Silent", {}, {""}}, EndCase{"FailureStatus", {"say", "no", "status", "3"}, {"no\r\n", 0, false, 3}},
        EndCase{"ExactlyTheKeptSize", {"stdout", "1048576"}, {FakeOutput(false, kKeptToolOutput)}},
        EndCase{
            "PrintsFarMore", {"stdout", "20000000"}, {FakeOutput(false, kKeptToolOutput), 20000000 - kKeptToolOutput}},
        EndCase{"LeavesASleepingHelper", {"say", "before", "helper", "say", "after"}, {"before\r\nafter\r\n"}},
        EndCase{"CrashesAfterWriting", {"say", "half", "crash"}, {"half\r\n", 0, true, 0xC0000005}}),
    [](const testing::TestParamInfo<EndCase>& testInfo) { return testInfo.param.label; });

TEST(RunProgram, PassesEveryArgumentIntact) {
    ScratchDirectory scratch;
    // Hard cases for quoting, among them a backslash before the closing quote, which must be
    // doubled, and an empty argument, which must still count as one. U+0141 is outside code page
    // 1252, so a detour through that page would lose it.
    const std::vector<std::string> arguments = {"a b",
                                                "  two  blanks ",
                                                "\"quoted\"",
                                                "back\\slash\\",
                                                "end\\\"quote",
                                                "trailing\\",
                                                "C:\\Program Files\\",
                                                "H\u00E9l\u00E8ne \u0141ukasz",
                                                "",
                                                "tab\there",
                                                "plain"};
    std::vector<std::string> orders = {"arguments"};
    orders.insert(orders.end(), arguments.begin(), arguments.end());
    std::string expected;
    // Brackets make the boundaries visible: "a b" gives [a b] and the empty argument []. One split
    // in two or joined to the next would change them.
    for (const std::string& argument : arguments) expected += "[" + argument + "]";
    EXPECT_EQ(RunFake(orders).output, expected);
}

TEST(RunProgram, ACancelledToolIsEnded) {
    ScratchDirectory scratch;
    std::atomic<bool> cancel = false;
    // The tool writes its line, then makes the file, then floods; waiting for the file puts the
    // cancel after the first output and while the tool runs. The name is relative, so test and
    // tool must share the scratch folder.
    std::thread canceller([&cancel] {
        while (!fs::exists("started")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel = true;
    });
    const platform::ToolRun run = RunFake({"say", "begun", "touch", "started", "flood"}, &cancel);
    canceller.join();
    EXPECT_TRUE(run.cancelled);
    EXPECT_TRUE(run.output.starts_with("begun\r\n"));
    EXPECT_LE(run.output.size(), kKeptToolOutput);
}

TEST(RunProgram, RunsFromSeveralThreadsEachWithItsOwnChannel) {
    ScratchDirectory scratch;
    std::vector<std::string> outputs(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Each thread appends only to its own string, and the vector keeps its size meanwhile, so
        // no lock is needed; i is captured by value because the loop goes on changing it.
        threads.emplace_back([i, &outputs] {
            for (int round = 0; round < 3; ++round) {
                const platform::ToolOutcome outcome =
                    platform::RunProgram({FakeTool(), "orders", "say", "tool " + std::to_string(i)});
                if (outcome.run) outputs[i] += outcome.run->output;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // A run that failed to start leaves a line out and a mixed-up channel brings in another
        // number, so both show here.
        const std::string oneRun = "tool " + std::to_string(i) + "\r\n";
        EXPECT_EQ(outputs[i], oneRun + oneRun + oneRun);
    }
}

TEST(RunProgram, TellsAMissingProgramApart) {
    ScratchDirectory scratch;
    EXPECT_EQ(platform::RunProgram({"tamsel-no-such-tool.exe"}).failure, platform::StartFailure::NotFound);
    EXPECT_EQ(platform::RunProgram({".\\tamsel-no-such-tool.exe"}).failure, platform::StartFailure::NotFound);
    EXPECT_EQ(platform::RunCommandLine("tamsel-no-such-tool.exe a b").failure, platform::StartFailure::NotFound);
}

using test::SearchCase;

class ProgramSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ProgramSearch, LooksBesideTheProgramThenInTheWorkingFolderThenOnPath) {
    const SearchCase& c = GetParam();
    ScratchDirectory scratch;
    // The program folder outlives the test, unlike the scratch one, so the name is random:
    // copy_file throws when the target is already there.
    const std::string name = "tamsel-test-tool-" + std::to_string(std::random_device()()) + ".exe";
    const fs::path besideProgram = fs::path(platform::ProgramFolder()) / name;
    fs::create_directory("path");
    if (c.inProgramFolder) fs::copy_file(FakeTool(), besideProgram);
    if (c.inWorkingFolder) fs::copy_file(FakeTool(), name);
    if (c.onPath) fs::copy_file(FakeTool(), "path/" + name);
    const std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The missing folder and the empty entry come first, so the search must get past both to reach
    // the copy in the last one.
    SetEnvironmentVariableA("PATH", ("C:\\nonexistent;;" + (scratch.path() / "path").string()).c_str());

    const std::optional<std::string> found = platform::FindProgram(name);
    // Put back before the checks, so that a fatal one cannot leave the changed path to later
    // tests.
    SetEnvironmentVariableA("PATH", previousPath.c_str());
    const std::string where = std::string(c.found);
    const fs::path expected = where == "program"   ? besideProgram
                              : where == "working" ? scratch.path() / name
                                                   : scratch.path() / "path" / name;
    // Compared before the copy beside the program is removed, as equivalent needs the files to
    // exist; it compares the files themselves, not the spelling of their paths.
    const bool rightCopy = found && !where.empty() && fs::equivalent(*found, expected);
    std::error_code ignored;
    fs::remove(besideProgram, ignored);

    if (where.empty()) {
        EXPECT_FALSE(found) << *found;
    } else {
        ASSERT_TRUE(found);
        EXPECT_TRUE(rightCopy) << *found;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramSearch, testing::ValuesIn(test::ProgramSearchCases()), test::SearchCaseLabel);

}  // namespace
}  // namespace tamsel
