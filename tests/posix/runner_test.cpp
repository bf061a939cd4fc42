// The POSIX tool runner, beyond the contract both systems hold
// (tests/contract/runner_test.cpp): signals, descriptors, helpers that talk,
// files that cannot be run.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/platform.h"
#include "tests/posix/script_support.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;

platform::ToolRun RunShell(const std::string& script) {
    const platform::ToolOutcome outcome = platform::RunProgram({"/bin/sh", "-c", script});
    EXPECT_EQ(test::StartFailureOf(outcome), std::nullopt);
    return outcome.ok() ? outcome.value() : platform::ToolRun{};
}

TEST(RunProgram, ASignalEndsTheRunAsACrashWithItsNumber) {
    ScratchDirectory scratch;
    test::ExpectRun(RunShell("kill -TERM $$"), {"", 0, true, 15});
}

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

// Tools started at once, each listing the descriptors its shell holds: only
// its own three, none of another run's channel. (Without a pipeline, which
// would add its own.)
TEST(RunProgram, AToolStartedBesideOthersHoldsOnlyItsOwnDescriptors) {
    ScratchDirectory scratch;
    std::vector<std::string> listings(8);
    std::vector<std::thread> tools;
    for (std::string& listing : listings) {
        tools.emplace_back([&listing] { listing = RunShell("ls /proc/$$/fd").output; });
    }
    for (std::thread& tool : tools) tool.join();
    for (const std::string& listing : listings) EXPECT_EQ(listing, "0\n1\n2\n");
}

TEST(RunProgram, RefusesAFileThatIsNotExecutable) {
    ScratchDirectory scratch;
    test::WriteFile("not-executable", "#!/bin/sh\n");
    const platform::ToolOutcome outcome = platform::RunProgram({"./not-executable"});
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(test::StartFailureOf(outcome), platform::StartFailure::Refused);
}

TEST(FindProgram, PassesOverAFileThatIsNotExecutable) {
    ScratchDirectory scratch;
    fs::create_directory("path");
    fs::create_directory("later");
    test::WriteFile("path/tamsel-tool", "not executable");
    test::PlaceStandInTool("later/tamsel-tool");
    const test::SearchPathOverride path({(scratch.path() / "path").string(), (scratch.path() / "later").string()});
    EXPECT_EQ(platform::FindProgram("tamsel-tool"), (scratch.path() / "later/tamsel-tool").string());
}

}  // namespace
}  // namespace tamsel
