// One press of the button on Windows, beyond the contract both systems hold
// (tests/contract/generation_job_test.cpp): a form-data file another program
// holds.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "generation/form_data.h"
#include "generation/generation_job.h"
#include "platform/platform.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

TEST(GenerationJobOnWindows, AFormDataFileHeldByAnotherProgramStopsTheJobWithTheDialogOpen) {
    test::ScratchDirectory scratch;
    test::FakeWindow window{"Dupont", "Marie"};
    test::WriteFile("tempFDF.fdf", "old");
    const HANDLE held = CreateFileA("tempFDF.fdf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    test::InstallStandInFormFiller("certificate");
    try {
        RunGenerationJob(window, test::PrintsEverything);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), "le fichier est utilisé par un autre programme");
    }
    CloseHandle(held);
    EXPECT_TRUE(window.events.empty()) << "the job went on after the failure";
    EXPECT_FALSE(fs::exists("started.txt"));
    EXPECT_EQ(test::ReadFile("tempFDF.fdf"), "old");
}

TEST(FileIsMissing, OnlyANonexistentEntryCountsAsMissing) {
    test::ScratchDirectory scratch;
    test::WriteFile("file", "x");
    fs::create_directory("folder");
    EXPECT_TRUE(platform::FileIsMissing("absent"));
    EXPECT_FALSE(platform::FileIsMissing("file"));
    EXPECT_FALSE(platform::FileIsMissing("folder"));
    EXPECT_FALSE(platform::FileIsMissing("absent\\inside")) << "a missing folder is another failure";
}

}  // namespace
}  // namespace tamsel
