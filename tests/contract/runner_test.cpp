// The tool runner's contract, held on both systems with the stand-in tool:
// how a tool's end is told, its output bounded, its arguments passed, a
// cancelled run ended, and where a program is found.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/platform.h"
#include "tests/program_search_cases.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using platform::kKeptToolOutput;
using test::FakeOutput;
using test::ScratchDirectory;

// A tool that does not start is recorded as a failure of the test, and an empty run is returned so
// that the caller's own checks can go on. With a null `cancel` the run cannot be cancelled.
platform::ToolRun RunStandIn(const std::vector<std::string>& orders, const std::atomic<bool>* cancel = nullptr) {
    const platform::ToolOutcome outcome = platform::RunProgram(test::StandInToolWords(orders), cancel);
    EXPECT_EQ(test::StartFailureOf(outcome), std::nullopt);
    return outcome.ok() ? outcome.value() : platform::ToolRun{};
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
    test::ExpectRun(RunStandIn(GetParam().orders), GetParam().expected);
}

// Expected values stand in this order: the output kept, the count of bytes beyond it, whether the
// tool crashed, and its code. For PrintsFarMore, 20000000 bytes are written and 1048576 kept,
// which leaves 18951424 counted but dropped. The helper's case also expects "after", said once the
// helper was running: the output is read to the tool's own end.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolEnd,
    testing::Values(
        EndCase{"Silent", {}, {""}}, EndCase{"FailureStatus", {"say no", "status 3"}, {test::Said("no"), 0, false, 3}},
        EndCase{"ExactlyTheKeptSize", {"stdout 1048576"}, {FakeOutput(false, kKeptToolOutput)}},
        EndCase{"PrintsFarMore", {"stdout 20000000"}, {FakeOutput(false, kKeptToolOutput), 20000000 - kKeptToolOutput}},
        EndCase{"LeavesASleepingHelper",
                {"say before", "helper", "say after"},
                {test::Said("before") + test::Said("after")}},
        EndCase{"CrashesAfterWriting", {"say half", "crash"}, {test::Said("half"), 0, true, test::kCrashCode}}),
    [](const testing::TestParamInfo<EndCase>& testInfo) { return testInfo.param.label; });

TEST(RunProgram, PassesEveryArgumentIntact) {
    ScratchDirectory scratch;
    // On Windows the arguments travel as one command line and are split again by the tool, so
    // these are the forms that quoting can spoil. The one that reads end\"quote needs three
    // backslashes before its quote: its own, doubled, and one for the quote. The folder with a
    // blank needs its last backslash doubled before the closing quote. The lone * must arrive
    // without being expanded to file names.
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
                                                "*",
                                                "plain"};
    // The tool's own words come first; whatever follows the "arguments" order is what it prints
    // back.
    std::vector<std::string> words = test::StandInToolWords({"arguments"});
    words.insert(words.end(), arguments.begin(), arguments.end());
    const platform::ToolOutcome outcome = platform::RunProgram(words);
    ASSERT_TRUE(outcome.ok());
    std::string expected;
    // Brackets make the borders visible: the empty argument shows as [] and outer blanks stay
    // inside theirs, so a lost or split argument changes the text.
    for (const std::string& argument : arguments) expected += "[" + argument + "]";
    EXPECT_EQ(outcome->output, expected);
}

// The tool floods its output and leaves a helper holding the channel: the
// run must still end soon after it is cancelled.
TEST(RunProgram, ACancelledToolIsEnded) {
    ScratchDirectory scratch;
    std::atomic<bool> cancel = false;
    // Waits for the file that the tool makes after starting its helper and just before flooding,
    // so the cancellation finds both under way.
    std::thread canceller([&cancel] {
        while (!fs::exists("started")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel = true;
    });
    const platform::ToolRun run = RunStandIn({"say begun", "helper", "touch started", "flood"}, &cancel);
    // The thread uses `cancel` by reference, so it has to end before this function does.
    canceller.join();
    EXPECT_TRUE(run.cancelled);
    // What the tool said before the cancellation is kept, and the flood is held to the same bound
    // as in a run that ends by itself.
    EXPECT_TRUE(run.output.starts_with(test::Said("begun"))) << run.output.substr(0, 100);
    EXPECT_LE(run.output.size(), kKeptToolOutput);
}

TEST(RunProgram, RunsFromSeveralThreadsEachWithItsOwnChannel) {
    ScratchDirectory scratch;
    // All six strings exist before the first thread starts, and each thread adds to its own one
    // only, so no lock is needed. Resizing the vector while they run would break that.
    std::vector<std::string> outputs(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // The index is copied, since the loop changes its own while the threads run.
        threads.emplace_back([i, &outputs] {
            for (int round = 0; round < 3; ++round) {
                const platform::ToolOutcome outcome =
                    platform::RunProgram(test::StandInToolWords({"say tool " + std::to_string(i)}));
                // A run that failed is not reported here; it leaves this output short, and the
                // comparison after the joins shows it.
                if (outcome.ok()) outputs[i] += outcome->output;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Thread 2, for instance, must have exactly three times what "say tool 2" gives. A byte
        // from another tool's channel, or one missing, makes the texts differ.
        const std::string oneRun = test::Said("tool " + std::to_string(i));
        EXPECT_EQ(outputs[i], oneRun + oneRun + oneRun) << "tool " << i;
    }
}

TEST(RunProgram, TellsAMissingProgramApart) {
    ScratchDirectory scratch;
    const std::string missing = test::ProgramFileName("tamsel-no-such-tool");
    // An empty list of words names no program and is told as NotFound too. The lines below ask the
    // same of a bare name, of one with a folder before it, and of a command line with arguments.
    EXPECT_EQ(test::StartFailureOf(platform::RunProgram({})), platform::StartFailure::NotFound);
    EXPECT_EQ(test::StartFailureOf(platform::RunProgram({missing})), platform::StartFailure::NotFound);
    EXPECT_EQ(test::StartFailureOf(platform::RunProgram({(fs::path(".") / missing).string()})),
              platform::StartFailure::NotFound);
    EXPECT_EQ(test::StartFailureOf(platform::RunCommandLine(missing + " a b")), platform::StartFailure::NotFound);
}

using test::SearchCase;

class ProgramSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ProgramSearch, LooksBesideTheProgramThenInTheWorkingFolderThenOnPath) {
    const SearchCase& c = GetParam();
    ScratchDirectory scratch;
    // The program's folder is shared with other test runs, unlike the scratch folder, so a random
    // number keeps their copies apart.
    const std::string name = test::ProgramFileName("tamsel-test-tool-" + std::to_string(std::random_device()()));
    const fs::path besideProgram = fs::path(platform::ProgramFolder()) / name;
    const fs::path onPath = scratch.path() / "path" / name;
    fs::create_directory("path");
    if (c.inProgramFolder) test::PlaceStandInTool(besideProgram);
    if (c.inWorkingFolder) test::PlaceStandInTool(name);
    if (c.onPath) test::PlaceStandInTool(onPath);
    // A folder that does not exist and an empty entry stand before the real one: the search has to
    // get past both.
    const test::SearchPathOverride path({"/nonexistent", "", (scratch.path() / "path").string()});

    const std::optional<std::string> found = platform::FindProgram(name);
    const platform::ToolOutcome outcome = platform::RunProgram({name});
    const std::string where = c.found;
    // With nothing to be found, this falls to `onPath`, but `rightCopy` is then false without the
    // paths being compared.
    const fs::path expected = where == "program" ? besideProgram : where == "working" ? scratch.path() / name : onPath;
    // Worked out before the removal below, because fs::equivalent needs the files to be there.
    const bool rightCopy = found && !where.empty() && fs::equivalent(*found, expected);
    std::error_code ignored;
    // The scratch folder does not cover this copy. It is removed before the checks, as a failed
    // ASSERT would leave the function and the copy with it; the error code keeps an absent file
    // from throwing.
    fs::remove(besideProgram, ignored);

    if (where.empty()) {
        EXPECT_FALSE(found) << *found;
        EXPECT_EQ(test::StartFailureOf(outcome), platform::StartFailure::NotFound);
    } else {
        ASSERT_TRUE(found);
        EXPECT_TRUE(rightCopy) << *found;
        EXPECT_TRUE(fs::path(*found).is_absolute()) << *found;
        EXPECT_TRUE(outcome.ok());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramSearch, testing::ValuesIn(test::ProgramSearchCases()), test::SearchCaseLabel);

TEST(FindProgram, PassesOverAFolderOfTheName) {
    ScratchDirectory scratch;
    const std::string name = test::ProgramFileName("tamsel-tool");
    // The first folder on the path holds a directory with the tool's name, the second the tool
    // itself. A search that asked only whether the name exists would stop at the directory.
    fs::create_directories(fs::path("path") / name);
    fs::create_directory("later");
    test::PlaceStandInTool(fs::path("later") / name);
    const test::SearchPathOverride path({(scratch.path() / "path").string(), (scratch.path() / "later").string()});
    const std::optional<std::string> found = platform::FindProgram(name);
    ASSERT_TRUE(found);
    EXPECT_TRUE(fs::equivalent(*found, scratch.path() / "later" / name)) << *found;
}

}  // namespace
}  // namespace tamsel
