// What the Windows file lock adds to the portable one, and the reasons of
// failures only Windows has.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "platform/folders.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

TEST(FileLock, MakesItsFileHidden) {
    test::ScratchDirectory scratch;
    ASSERT_TRUE(platform::FileLock::Acquire("lock", std::chrono::milliseconds(0)));
    EXPECT_NE(GetFileAttributesA("lock") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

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
        ADD_FAILURE() << "no exception";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.reason(), GetParam().reason);
    }
    EXPECT_EQ(test::ReadFile("fait.pdf"), "%PDF-1.4");
}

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

}  // namespace
}  // namespace tamsel
