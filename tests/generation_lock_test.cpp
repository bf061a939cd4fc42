// One generation at a time in a working folder, on every system.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "generation/generation_job.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// The other press is stood for by the test holding the lock itself; the
// tool is never reached, so none is needed.
TEST(GenerationLock, APressThatFindsTheFolderBusyForTooLongSaysSoAndStaysOpen) {
    test::ScratchDirectory scratch;
    test::WriteFile("output.pdf", "%PDF of the other press");
    test::FakeWindow window("Dupont", "Marie");
    const auto held = platform::FileLock::Acquire(kGenerationLockName, std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{std::string("message:") + kAnotherGenerationMessage}));
    EXPECT_EQ(test::ReadFile("output.pdf"), "%PDF of the other press");
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_TRUE(window.reads.empty()) << "the form data was written";
}

}  // namespace
}  // namespace tamsel
