// The platform layer's file lock and temporary folders, the same on every
// system.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/folders.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

TEST(FileLock, KeepsOutASecondHolderUntilReleasedAndLeavesTheFileAsItWas) {
    test::ScratchDirectory scratch;
    test::WriteFile("lock", "left by someone");
    {
        const auto first = platform::FileLock::Acquire("lock", std::chrono::milliseconds(0));
        ASSERT_TRUE(first);
        EXPECT_FALSE(platform::FileLock::Acquire("lock", std::chrono::milliseconds(100)));
    }
    EXPECT_TRUE(platform::FileLock::Acquire("lock", std::chrono::milliseconds(0)));
    EXPECT_EQ(test::ReadFile("lock"), "left by someone");
}

TEST(FileLock, RefusesAFolderOfTheName) {
    test::ScratchDirectory scratch;
    fs::create_directories("lock/kept");
    try {
        platform::FileLock::Acquire("lock", std::chrono::milliseconds(0));
        ADD_FAILURE() << "no exception";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.reason(), "un dossier porte ce nom");
    }
    EXPECT_TRUE(fs::is_directory("lock/kept"));
}

// A batch's folder: made only where nothing has the name, removed with
// what it holds; a file under the name is no folder to remove.
TEST(TemporaryFolder, IsMadeNewAndRemovedWithItsFiles) {
    test::ScratchDirectory scratch;
    platform::MakeNewFolder("lot");
    for (const char* name : {"lot.pdf", "pg_0001.pdf", "doc_data.txt"}) test::WriteFile(fs::path("lot") / name, "x");
    EXPECT_THROW(platform::MakeNewFolder("lot"), platform::FileError);
    test::WriteFile("fichier", "the user's");
    EXPECT_THROW(platform::MakeNewFolder("fichier"), platform::FileError);

    platform::RemoveFolderIgnoringResult("lot");
    platform::RemoveFolderIgnoringResult("fichier");
    platform::RemoveFolderIgnoringResult("absent");
    EXPECT_FALSE(fs::exists("lot"));
    EXPECT_EQ(test::ReadFile("fichier"), "the user's");
}

}  // namespace
}  // namespace tamsel
