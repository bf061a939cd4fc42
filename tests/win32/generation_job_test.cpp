// One press of the button on Windows, beyond the contract both systems hold
// (tests/contract/generation_job_test.cpp): a form-data file another program
// holds.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "generation/form_data.h"
#include "generation/form_filler.h"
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
    // Share mode 0 refuses other opens of the file while this handle lives, so the job cannot
    // rewrite it.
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
    // The handle goes before tempFDF.fdf is read back, since it would refuse that open too.
    CloseHandle(held);
    EXPECT_TRUE(window.events.empty()) << "the job went on after the failure";
    EXPECT_FALSE(fs::exists("started.txt"));
    EXPECT_EQ(test::ReadFile("tempFDF.fdf"), "old");
}

// The first box also says where to get PDFtk Server, at the installer's
// address, and where pdftk.exe goes.
TEST(GenerationJobOnWindows, AMissingToolIsNamedWithWhereToGetIt) {
    test::ScratchDirectory scratch;
    test::FakeWindow window{"Dupont", "Marie"};
    RunGenerationJob(window, test::PrintsEverything);
    // Ends the test when nothing was shown, as the next line takes the first event.
    ASSERT_FALSE(window.events.empty());
    const std::string& first = window.events[0];
    EXPECT_EQ(first, "message:" + ProgramNotFoundMessage("pdftk.exe"));
    EXPECT_NE(first.find("PDFtk Server, gratuit, sur https://www.pdflabs.com/tools/pdftk-server/"), std::string::npos)
        << first;
    EXPECT_NE(first.find("copier pdftk.exe dans le dossier du programme"), std::string::npos) << first;
}

TEST(FileIsMissing, OnlyANonexistentEntryCountsAsMissing) {
    test::ScratchDirectory scratch;
    test::WriteFile("file", "x");
    fs::create_directory("folder");
    EXPECT_TRUE(platform::FileIsMissing("absent"));
    EXPECT_FALSE(platform::FileIsMissing("file"));
    EXPECT_FALSE(platform::FileIsMissing("folder"));
    // Windows tells the two cases apart: a missing last name is ERROR_FILE_NOT_FOUND, a missing
    // folder on the way to it is ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(platform::FileIsMissing("absent\\inside")) << "a missing folder is another failure";
}

}  // namespace
}  // namespace tamsel
