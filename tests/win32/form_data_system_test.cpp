// The form-data writer on Windows: what it does to whatever already has the
// file's name, and how it words the failures the system gives it -- in the
// same words as on Linux.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>

#include "generation/form_data.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

// The CR LF line ends also show that the writer converts nothing: an added or dropped byte would
// fail the comparisons.
const std::string kFormData = "%FDF-1.2\r\nnew form data\r\n";

TEST(WriteFormDataFile, ReplacesALongerOldFileByANewOne) {
    ScratchDirectory scratch;
    // 4096 bytes is far longer than kFormData, so writing over the old file without cutting it
    // would leave a tail of "o".
    WriteFile("tempFDF.fdf", std::string(4096, 'o'));
    ASSERT_TRUE(WriteFormDataFile("tempFDF.fdf", kFormData).ok());
    EXPECT_EQ(ReadFile("tempFDF.fdf"), kFormData);
}

// As on Linux, where a read-only file in a writable folder can be removed.
TEST(WriteFormDataFile, ReplacesAReadOnlyOldFileByANewWritableOne) {
    ScratchDirectory scratch;
    WriteFile("tempFDF.fdf", "old");
    SetFileAttributesA("tempFDF.fdf", FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(WriteFormDataFile("tempFDF.fdf", kFormData).ok());
    EXPECT_EQ(ReadFile("tempFDF.fdf"), kFormData);
    // ReadFile succeeds on a read-only file too, so the attribute needs its own check.
    EXPECT_EQ(GetFileAttributesA("tempFDF.fdf") & FILE_ATTRIBUTE_READONLY, 0u);
}

// One way to make the write fail, with the French reason the writer must give for it.
struct FailureCase {
    const char* label;
    // Makes tempFDF.fdf unwritable; returns what undoes that, if anything.
    std::function<std::function<void()>()> prepare;
    const char* reason;
};

class WriteFailure : public testing::TestWithParam<FailureCase> {};

// Prepares the obstacle, compares the whole message, then lifts the obstacle and looks at what is
// left under the name.
TEST_P(WriteFailure, IsWordedAsOnLinuxAndTouchesNothing) {
    ScratchDirectory scratch;
    const std::function<void()> undo = GetParam().prepare();
    EXPECT_EQ(test::ReasonOf(WriteFormDataFile("tempFDF.fdf", kFormData)),
              CannotWriteMessage("tempFDF.fdf", GetParam().reason));
    // Must come before the file is read below: while the other handle is open, ReadFile could not
    // open the file either.
    if (undo) undo();
    EXPECT_FALSE(fs::is_regular_file("tempFDF.fdf") && ReadFile("tempFDF.fdf") == kFormData);
}

INSTANTIATE_TEST_SUITE_P(Table, WriteFailure,
                         testing::Values(FailureCase{"AFolderHasTheName",
                                                     [] {
                                                         // The folder inside makes tempFDF.fdf a folder that
                                                         // is not empty, so a plain folder removal fails on
                                                         // it.
                                                         fs::create_directories("tempFDF.fdf/kept");
                                                         // Nothing needs undoing here; the returned function
                                                         // checks that the folder kept its contents.
                                                         return std::function<void()>(
                                                             [] { EXPECT_TRUE(fs::exists("tempFDF.fdf/kept")); });
                                                     },
                                                     "un dossier porte ce nom"},
                                         FailureCase{"HeldByAnotherProgram",
                                                     [] {
                                                         WriteFile("tempFDF.fdf", "old");
                                                         // Share mode 0 refuses other attempts to open or
                                                         // delete the file until this handle is closed.
                                                         const HANDLE held =
                                                             CreateFileA("tempFDF.fdf", GENERIC_READ, 0, nullptr,
                                                                         OPEN_EXISTING, 0, nullptr);
                                                         // Takes the handle by value, because prepare has
                                                         // returned by the time this runs. It closes the
                                                         // handle first, then checks the old contents.
                                                         return std::function<void()>([held] {
                                                             CloseHandle(held);
                                                             EXPECT_EQ(ReadFile("tempFDF.fdf"), "old");
                                                         });
                                                     },
                                                     "le fichier est utilisé par un autre programme"}),
                         [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
