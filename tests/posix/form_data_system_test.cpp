// The form-data writer on a POSIX system: what it does to whatever already
// has the file's name, and how it reports the failures the system gives it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "generation/form_data.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

// Fixed clock handed to WriteFormData, so the tests do not depend on the real time.
std::int64_t WorkedExampleTime() { return 1709626023; }

const std::string kFormData = "%FDF-1.2\r\nnew form data\r\n";
const std::string kPrecious = "a file of the user's, elsewhere";

// A working folder "work" beside a folder "elsewhere" that holds a file the
// writer must never change; `prepare` runs in "work".
struct NameCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique in the table and
    // made of letters, digits or underscores.
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*prepare)();
};

class WhatHadTheName : public testing::TestWithParam<NameCase> {};

TEST_P(WhatHadTheName, IsReplacedByANewRegularFileAndNothingElseChanges) {
    ScratchDirectory scratch;
    fs::create_directories("work");
    fs::create_directories("elsewhere");
    WriteFile("elsewhere/precious", kPrecious);
    fs::current_path("work");
    // Runs after the move into "work" because its paths are relative: "../elsewhere/precious"
    // would miss the file from the scratch directory itself.
    GetParam().prepare();

    ASSERT_TRUE(WriteFormDataFile("tempFDF.fdf", kFormData).ok());

    // symlink_status looks at the name itself. Plain status would follow a link to "precious" and
    // find a regular file there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("tempFDF.fdf"))) << "still a link or a pipe";
    // In the hard link case, a writer that reused the old file would leave 2 here; a new file has
    // 1.
    EXPECT_EQ(fs::hard_link_count("tempFDF.fdf"), 1u);
    // Also catches a missing truncation: 25 new bytes over the 4096 old ones would leave 4071
    // letters "o" behind.
    EXPECT_EQ(ReadFile("tempFDF.fdf"), kFormData);
    EXPECT_EQ(ReadFile("../elsewhere/precious"), kPrecious);
    // The hard link case raises this count to 2 in prepare; replacing the name drops it back to 1.
    EXPECT_EQ(fs::hard_link_count("../elsewhere/precious"), 1u);
    // "created" is the target of the dangling link. Opening that link for creation would make the
    // file there.
    EXPECT_FALSE(fs::exists("../elsewhere/created")) << "a file was made outside the working folder";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatHadTheName,
    testing::Values(
        NameCase{"Nothing", [] {}},
        NameCase{"ALongerOldFile", [] { WriteFile("tempFDF.fdf", std::string(4096, 'o')); }},
        NameCase{"AReadOnlyOldFile",
                 [] {
                     WriteFile("tempFDF.fdf", "old");
                     // Only the file loses its write permission. Replacing its name needs rights
                     // on the folder, which stay as they were.
                     fs::permissions("tempFDF.fdf", fs::perms::owner_read);
                 }},
        NameCase{"ASymbolicLinkToAFileOutside", [] { fs::create_symlink("../elsewhere/precious", "tempFDF.fdf"); }},
        NameCase{"AHardLinkToAFileOutside", [] { fs::create_hard_link("../elsewhere/precious", "tempFDF.fdf"); }},
        NameCase{"ADanglingLinkOutOfTheFolder", [] { fs::create_symlink("../elsewhere/created", "tempFDF.fdf"); }},
        NameCase{"ANamedPipe", [] { ASSERT_EQ(mkfifo("tempFDF.fdf", 0644), 0); }},
        NameCase{"ALinkToAFullDevice", [] { fs::create_symlink("/dev/full", "tempFDF.fdf"); }}),
    [](const testing::TestParamInfo<NameCase>& testInfo) { return testInfo.param.label; });

struct FailureCase {
    const char* label;
    void (*prepare)();  // makes tempFDF.fdf unwritable
    // Stands between " : " and a full stop in the expected message, so it has no full stop of its
    // own.
    const char* reason;
    // With both flags left false, the case runs in the scratch directory and needs no mounted
    // disk.
    bool needsReadOnlyDisk = false;
    bool needsFullDisk = false;
};

class WriteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailure, IsRaisedInFrenchWithTheFileAndTheReason) {
    const FailureCase& c = GetParam();
    ScratchDirectory scratch;
    // Declared after the scratch directory, so it is destroyed before it.
    std::optional<test::SmallFileSystem> disk;
    if (c.needsFullDisk || c.needsReadOnlyDisk) {
        disk.emplace("disk", c.needsReadOnlyDisk);
        // Where the disk cannot be mounted, the case is skipped with the reason instead of
        // failing.
        if (!disk->mounted()) GTEST_SKIP() << disk->why();
        if (c.needsFullDisk) disk->Fill();
        fs::current_path("disk");
    }
    // Comes after the move onto the disk, so that anything it makes lies where the writer will
    // work.
    c.prepare();
    FakeWindow window("Dupont", "Marie");
    try {
        WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), c.reason);
        EXPECT_EQ(std::string(error.what()),
                  std::string("Impossible d’écrire le fichier « tempFDF.fdf » : ") + c.reason + ".");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WriteFailure,
                         testing::Values(FailureCase{"AFolderHasTheName",
                                                     [] {
                                                         // The contents matter: rmdir refuses a folder that
                                                         // is not empty, so the name cannot be freed that
                                                         // way.
                                                         fs::create_directories("tempFDF.fdf/kept");
                                                         WriteFile("tempFDF.fdf/kept/file", "x");
                                                     },
                                                     "un dossier porte ce nom"},
                                         FailureCase{"TheDiskIsFull", [] {}, "le disque est plein", false, true},
                                         FailureCase{"TheDiskIsReadOnly", [] {}, "le support est en lecture seule",
                                                     true, false}),
                         [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

// A file that cannot be created is known before the dialog is read, and a
// folder of that name is left whole.
TEST(WriteFormData, CreationFailureReadsNothingAndTouchesNothing) {
    ScratchDirectory scratch;
    fs::create_directories("tempFDF.fdf/kept");
    FakeWindow window("Dupont", "Marie");
    EXPECT_THROW(WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime), FormDataError);
    EXPECT_TRUE(window.reads.empty());
    EXPECT_TRUE(fs::is_directory("tempFDF.fdf/kept"));
}

}  // namespace
}  // namespace tamsel
