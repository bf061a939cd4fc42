// What the Windows file lock adds to the portable one, and the reasons of
// failures only Windows has.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/folders.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

TEST(FileLock, MakesItsFileHidden) {
    test::ScratchDirectory scratch;
    // Two things are under test here: a wait of zero milliseconds is enough when nobody else holds
    // the lock, and the attributes are read only after the lock was obtained.
    ASSERT_TRUE(platform::FileLock::Acquire("lock", std::chrono::milliseconds(0)));
    EXPECT_NE(GetFileAttributesA("lock") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// One row of the table below. `what` ends the test's name, where googletest takes only letters,
// digits and underscores; `name` is the refused target; `reason` is the whole text expected.
struct RefusedName {
    const char* what;
    const char* name;
    const char* reason;
};

class RefusedTarget : public testing::TestWithParam<RefusedName> {};

// A name Windows will not give a file is refused in French, whatever the
// system's own language; the file to be named is left as it was.
TEST_P(RefusedTarget, IsToldInFrenchAndTheFileStays) {
    test::ScratchDirectory scratch;
    test::WriteFile("fait.pdf", "%PDF-1.4");
    try {
        platform::RenameReplacing("fait.pdf", GetParam().name);
        // Reached only when the rename was accepted. An exception of another type leaves the test
        // body, and googletest counts that as a failure too.
        ADD_FAILURE() << "no exception";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.reason(), GetParam().reason);
    }
    // Reading under the old name proves both that the file was not moved and that its content is
    // whole.
    EXPECT_EQ(test::ReadFile("fait.pdf"), "%PDF-1.4");
}

// Expected for the reserved names, in either case of letters and with an extension. CONIN$ gets
// the same text although the text does not list it.
constexpr const char* kDevice =
    "le nom est celui d’un périphérique de Windows (CON, PRN, AUX, NUL, COM1 à COM9, LPT1 à LPT9), même suivi d’une "
    "extension";
constexpr const char* kForbidden = "Windows refuse ce nom (les caractères \\ / : * ? \" < > | n’y sont pas permis)";

INSTANTIATE_TEST_SUITE_P(Names, RefusedTarget,
                         testing::Values(RefusedName{"NulWithAnExtension", "NUL.pdf", kDevice},
                                         RefusedName{"ConInSmallLetters", "con.txt", kDevice},
                                         RefusedName{"ConsoleInput", "CONIN$.pdf", kDevice},
                                         RefusedName{"QuestionMark", "a?b.pdf", kForbidden},
                                         RefusedName{"AngleBracket", "a<b.pdf", kForbidden}),
                         [](const testing::TestParamInfo<RefusedName>& shown) { return shown.param.what; });

// Printing goes through the program registered to print PDF files, the
// session's fake viewer, which notes the command it was given.
TEST(PrintDocuments, HandsEachDocumentToThePrintVerb) {
    test::ScratchDirectory scratch;
    test::WriteFile("3e A.pdf", "%PDF-1.4");
    const platform::PrintOutcome outcome = platform::PrintDocuments({"3e A.pdf"});
    EXPECT_TRUE(outcome.sent) << outcome.problem;
    // The viewer is another process, so its note can come after PrintDocuments has returned. The
    // loop ends as soon as the file exists, and after 200 waits of 50 ms, ten seconds, at the
    // latest.
    for (int i = 0; i < 200 && !std::filesystem::exists("viewer.log"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(std::filesystem::exists("viewer.log"));
    const std::string command = test::ReadFile("viewer.log");
    EXPECT_NE(command.find("/p "), std::string::npos) << command;
    // The space in the name matters: a name cut at the space would leave only "3e" in the command.
    EXPECT_NE(command.find("3e A.pdf"), std::string::npos) << command;
}

TEST(PrintDocuments, NamesTheDefaultPrinterOrSaysThereIsNone) {
    test::ScratchDirectory scratch;
    test::WriteFile("3e A.pdf", "%PDF-1.4");
    EXPECT_EQ(platform::PrintDocuments({"3e A.pdf"}).printer, "Tamsel PDF");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the viewer's note, made in this folder
    constexpr wchar_t kWindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    wchar_t device[256] = L"";
    DWORD size = sizeof device;
    // The value is read before it is removed, and a failed read stops the test while the registry
    // is still untouched. `size` goes in as the buffer's 512 bytes and comes out as the bytes of
    // the text with its end, which is the size RegSetKeyValueW wants below.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kWindowsKey, L"Device", RRF_RT_REG_SZ, nullptr, device, &size),
              ERROR_SUCCESS);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kWindowsKey, L"Device");
    const platform::PrintOutcome outcome = platform::PrintDocuments({"3e A.pdf"});
    // Put back before the expectations, so that the tests that follow find the default printer
    // again.
    RegSetKeyValueW(HKEY_CURRENT_USER, kWindowsKey, L"Device", REG_SZ, device, size);
    EXPECT_FALSE(outcome.sent);
    // rfind from position 0 finds the text only at the very start: the problem must begin with
    // these words, and what follows them is left open.
    EXPECT_EQ(outcome.problem.rfind("aucune imprimante par défaut n’est installée sur cet ordinateur", 0), 0u)
        << outcome.problem;
}

TEST(PrintDocuments, SaysInFrenchWhenNoProgramPrintsTheFile) {
    test::ScratchDirectory scratch;
    test::WriteFile("diplomes.sans-programme", "%PDF-1.4");
    const platform::PrintOutcome outcome = platform::PrintDocuments({"diplomes.sans-programme"});
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.problem.rfind("aucun programme de cet ordinateur n’imprime les fichiers PDF", 0), 0u)
        << outcome.problem;
    // Nothing can be waited for when nothing should happen, so a fixed half second gives a viewer
    // started by mistake the time to leave its note.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists("viewer.log"));
}

}  // namespace
}  // namespace tamsel
