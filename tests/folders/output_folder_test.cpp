// Which names a certificate may take in its output folder: a file there is
// replaced only when a list run made it, never the form or the list, and the
// record that says so is read with suspicion and written safely.

#include "folders/output_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "folders/folder_claim.h"
#include "list/certificate_names.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Utf8Path;
using test::WriteFile;

// One certificate name to assign. `arrange` runs in a fresh scratch directory that already holds
// the form, the list and an empty "Diplômes". The two expected names differ only where the
// system's treatment of letter case decides.
struct NameCase {
    const char* label;
    const char* folder;  // the output folder
    ListRow row;
    void (*arrange)();  // what lies in the working folder and in "Diplômes"
    const char* onPosix;
    const char* onWindows;
};

// What the tests' folder holds before the names are taken.
void Nothing() {}
// No record names this file, so it counts as the user's and must stay.
void UsersOwnPdf() { WriteFile(Utf8Path("Diplômes/Dupont Jean.pdf"), "%PDF the user's"); }
void UsersOwnPdfAndTheNextName() {
    UsersOwnPdf();
    WriteFile(Utf8Path("Diplômes/Dupont Jean (2).pdf"), "%PDF the user's too");
}
// The same name on Windows, where case does not distinguish files, and another name elsewhere.
void UsersOwnPdfInOtherCase() { WriteFile(Utf8Path("Diplômes/DUPONT JEAN.pdf"), "%PDF the user's"); }
void AFolderOfTheName() { fs::create_directories(Utf8Path("Diplômes/Dupont Jean.pdf")); }
// The record names the file that is there, which makes it replaceable, and also a "Martin
// Paul.pdf" that is not there. The last argument is the temporary through which the record is
// written.
void Recorded() {
    UsersOwnPdf();
    ASSERT_TRUE(WriteRecord("Diplômes", {"Dupont Jean.pdf", "Martin Paul.pdf"}, "Diplômes/record.tmp").ok());
}
// A recorded name counts only when spelt exactly as the file is, on Windows too: in doubt the file
// is kept and the new certificate takes "(2)".
void RecordedInOtherCase() {
    UsersOwnPdf();
    ASSERT_TRUE(WriteRecord("Diplômes", {"DUPONT JEAN.pdf"}, "Diplômes/record.tmp").ok());
}
// The line would name the file, but without the heading the record is not taken for one that a
// list run wrote.
void ARecordWithoutItsHeading() {
    UsersOwnPdf();
    WriteFile(Utf8Path("Diplômes/.tamsel-diplomes"), "Dupont Jean.pdf\n");
}
// The heading is right this time, but what follows is binary, and the line with the certificate's
// name has a NUL before its line end, so it is not the file's name.
void ADamagedRecord() {
    UsersOwnPdf();
    const std::string junk("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\nDupont Jean.pdf\0\n\xFF\xFE", 34);
    WriteFile(Utf8Path("Diplômes/.tamsel-diplomes"), "Tamsel : diplômes faits dans ce dossier par une liste\n" + junk);
}
// Even a record that names the form does not make it replaceable.
void TheFormRecorded() { ASSERT_TRUE(WriteRecord(".", {"diplome.pdf"}, "record.tmp").ok()); }
void AListNamedLikeACertificate() { WriteFile(Utf8Path("Diplômes/Dupont Jean.pdf"), "Nom;Prénom\n"); }

class CertificateName : public testing::TestWithParam<NameCase> {};

TEST_P(CertificateName, KeepsWhatTheFolderHolds) {
    const NameCase& c = GetParam();
    test::ScratchDirectory scratch;
    fs::create_directory(Utf8Path("Diplômes"));
    WriteFile("diplome.pdf", "%PDF-1.4 the form");
    WriteFile("classe.csv", "Dupont;Jean\n");
    // A failed ASSERT inside `arrange` only leaves that function; this wrapper ends the test as
    // well, so no name is judged against a folder that was not set up.
    ASSERT_NO_FATAL_FAILURE(c.arrange());
    // In this one case the list itself lies in the output folder under the certificate's name; the
    // function pointer doubles as the mark of that case.
    const std::string list = c.arrange == AListNamedLikeACertificate ? "Diplômes/Dupont Jean.pdf" : "classe.csv";
    // TakenNames knows the folder, the form and the list; Unavailable turns it into the question
    // CertificateNames asks of each candidate before it settles on one.
    CertificateNames names(Unavailable(std::make_shared<const TakenNames>(c.folder, "diplome.pdf", list)));
    // A backslash separates folders on Windows only, so this tells which column applies.
    EXPECT_EQ(names.Assign(c.row), platform::IsFolderSeparator('\\') ? c.onWindows : c.onPosix);
}

const ListRow kDupont{2, "Dupont", "Jean"};

// A taken name gets " (2)", then " (3)", until one is free. An empty first name adds no space:
// "diplome" gives "diplome.pdf", which in "." or "./" is the form itself. A name that looks like a
// run's temporary is passed over even in an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Table, CertificateName,
    testing::Values(
        NameCase{"InAnEmptyFolder", "Diplômes", kDupont, Nothing, "Dupont Jean.pdf", "Dupont Jean.pdf"},
        NameCase{"InAFolderNotYetMade", "Nouveau", kDupont, Nothing, "Dupont Jean.pdf", "Dupont Jean.pdf"},
        NameCase{"BesideAPdfOfTheUsers", "Diplômes", kDupont, UsersOwnPdf, "Dupont Jean (2).pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"BesideTwoOfThem", "Diplômes", kDupont, UsersOwnPdfAndTheNextName, "Dupont Jean (3).pdf",
                 "Dupont Jean (3).pdf"},
        NameCase{"BesideOneInOtherCase", "Diplômes", kDupont, UsersOwnPdfInOtherCase, "Dupont Jean.pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"BesideAFolderOfTheName", "Diplômes", kDupont, AFolderOfTheName, "Dupont Jean (2).pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"InPlaceOfAnEarlierCertificate", "Diplômes", kDupont, Recorded, "Dupont Jean.pdf", "Dupont Jean.pdf"},
        NameCase{"BesideAFileTheRecordNamesInOtherCase", "Diplômes", kDupont, RecordedInOtherCase,
                 "Dupont Jean (2).pdf", "Dupont Jean (2).pdf"},
        NameCase{"BesideAFileAForeignRecordNames", "Diplômes", kDupont, ARecordWithoutItsHeading, "Dupont Jean (2).pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"BesideAFileADamagedRecordNames", "Diplômes", kDupont, ADamagedRecord, "Dupont Jean (2).pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"NamedLikeTheForm", ".", {2, "diplome", ""}, Nothing, "diplome (2).pdf", "diplome (2).pdf"},
        NameCase{
            "NamedLikeTheFormSpeltOtherwise", "./", {2, "diplome", ""}, Nothing, "diplome (2).pdf", "diplome (2).pdf"},
        NameCase{"NamedLikeTheFormThatARecordNames",
                 ".",
                 {2, "diplome", ""},
                 TheFormRecorded,
                 "diplome (2).pdf",
                 "diplome (2).pdf"},
        NameCase{"NamedLikeTheList", "Diplômes", kDupont, AListNamedLikeACertificate, "Dupont Jean (2).pdf",
                 "Dupont Jean (2).pdf"},
        NameCase{"NamedLikeATemporary",
                 "Diplômes",
                 {2, ".tamsel-12-3", ""},
                 Nothing,
                 ".tamsel-12-3 (2).pdf",
                 ".tamsel-12-3 (2).pdf"}),
    [](const testing::TestParamInfo<NameCase>& testInfo) { return testInfo.param.label; });

TEST(Record, IsWrittenAsANewFileAndReadBack) {
    test::ScratchDirectory scratch;
    fs::create_directory("d");
    WriteFile("elsewhere", "kept");
    bool linked = true;
    try {
        // The target is relative to the link's own folder, so it leads to the file "elsewhere"
        // beside "d". Opening the record's path for writing would go through the link and
        // overwrite that file.
        fs::create_symlink("../elsewhere", "d/.tamsel-diplomes");
    } catch (const fs::filesystem_error&) {
        linked = false;  // no links here: the record is written all the same
    }
    ASSERT_TRUE(WriteRecord("d", {"Dupont Jean.pdf", "Żółć Łukasz.pdf"}, "d/.tamsel-1-0.txt").ok());
    EXPECT_EQ(ReadRecord("d"), (std::unordered_set<std::string>{"Dupont Jean.pdf", "Żółć Łukasz.pdf"}));
    EXPECT_EQ(ReadFile("elsewhere"), "kept") << "written through the link";
    if (linked) {
        // The link itself has to be gone, replaced by a plain file.
        EXPECT_FALSE(fs::is_symlink("d/.tamsel-diplomes"));
    }
    // FilesIn leaves out the record and the lock file, so an empty list means that nothing else
    // remains.
    EXPECT_EQ(test::FilesIn("d"), std::vector<std::string>{}) << "the temporary was left";
}

TEST(Record, NamesOnlyCertificatesOfTheFolder) {
    test::ScratchDirectory scratch;
    fs::create_directory("d");
    // The write succeeds despite the unfit names, and only the first comes back. The others lead
    // out of the folder, lack the .pdf ending, contain a carriage return that would upset the
    // record's lines, or have nothing before the ending.
    ASSERT_TRUE(WriteRecord("d", {"Dupont Jean.pdf", "../diplome.pdf", "notes.txt", "Martin\rPaul.pdf", ".pdf"},
                            "d/.tamsel-1-0.txt")
                    .ok());
    EXPECT_EQ(ReadRecord("d"), std::unordered_set<std::string>{"Dupont Jean.pdf"});
}

}  // namespace
}  // namespace tamsel
