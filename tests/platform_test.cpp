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

// A preview's folder: a new one each time, even for one prefix, and gone
// with all it holds once removed.
TEST(TemporaryFolder, IsNewEachTimeAndGoesWithWhatItHolds) {
    const std::string first = platform::MakeTemporaryFolder("Tamsel aperçu");
    const std::string second = platform::MakeTemporaryFolder("Tamsel aperçu");
    EXPECT_NE(first, second);
    EXPECT_TRUE(platform::FileNamesIn(first).empty());
    platform::MakeFolders(first + "/sous-dossier");
    platform::NewFile certificate(first + "/sous-dossier/Dupont Hélène.pdf");
    certificate.Write("%PDF-1.4");
    certificate.Close();
    platform::RemoveFolderIgnoringResult(first);
    EXPECT_TRUE(platform::FileIsMissing(first));
    EXPECT_FALSE(platform::FileIsMissing(second));
    platform::RemoveFolderIgnoringResult(first);  // gone already: nothing to say
    platform::RemoveFolderIgnoringResult(second);
    EXPECT_TRUE(platform::FileIsMissing(second));
}

// A batch's folder is made only where nothing has the name.
TEST(NewFolder, IsMadeOnlyWhereNothingHasTheName) {
    test::ScratchDirectory scratch;
    platform::MakeNewFolder("lot");
    EXPECT_TRUE(platform::FileNamesIn("lot").empty());
    EXPECT_THROW(platform::MakeNewFolder("lot"), platform::FileError);
    test::WriteFile("fichier", "the user's");
    EXPECT_THROW(platform::MakeNewFolder("fichier"), platform::FileError);
    EXPECT_EQ(test::ReadFile("fichier"), "the user's");
}

}  // namespace
}  // namespace tamsel
