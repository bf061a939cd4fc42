// How the form-data writer reports the failures a POSIX system gives it.

#include <gtest/gtest.h>

#include <filesystem>

#include "generation/form_data.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ScratchDirectory;

std::int64_t WorkedExampleTime() { return 1709626023; }

struct FailureCase {
    const char* label;
    void (*prepare)();  // makes tempFDF.fdf unwritable
    const char* reason;
};

class WriteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailure, IsRaisedInFrenchWithTheFileAndTheReason) {
    ScratchDirectory scratch;
    GetParam().prepare();
    FakeWindow window("Dupont", "Marie");
    try {
        WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), GetParam().reason);
        EXPECT_EQ(std::string(error.what()),
                  std::string("Impossible d’écrire le fichier « tempFDF.fdf » : ") + GetParam().reason + ".");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WriteFailure,
                         testing::Values(FailureCase{"AFolderHasTheName", [] { fs::create_directory("tempFDF.fdf"); },
                                                     "un dossier porte ce nom"},
                                         FailureCase{"TheDiskIsFull",
                                                     [] { fs::create_symlink("/dev/full", "tempFDF.fdf"); },
                                                     "le disque est plein"}),
                         [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

// A file that cannot be created is known before the dialog is read.
TEST(WriteFormData, CreationFailureReadsNothing) {
    ScratchDirectory scratch;
    fs::create_directory("tempFDF.fdf");
    FakeWindow window("Dupont", "Marie");
    EXPECT_THROW(WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime), FormDataError);
    EXPECT_TRUE(window.reads.empty());
}

}  // namespace
}  // namespace tamsel
