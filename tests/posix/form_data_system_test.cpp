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

TEST(WriteFormData, CreationFailureReadsNothingAndNamesFileAndReason) {
    ScratchDirectory scratch;
    fs::create_directory("tempFDF.fdf");
    FakeWindow window("Dupont", "Marie");
    try {
        WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), "un dossier porte ce nom");
        EXPECT_STREQ(error.what(), "Impossible d’écrire le fichier « tempFDF.fdf » : un dossier porte ce nom.");
    }
    EXPECT_TRUE(window.reads.empty());
}

TEST(WriteFormData, FullDiskIsRaised) {
    ScratchDirectory scratch;
    fs::create_symlink("/dev/full", "tempFDF.fdf");
    FakeWindow window("Dupont", "Marie");
    try {
        WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), "le disque est plein");
    }
}

}  // namespace
}  // namespace tamsel
