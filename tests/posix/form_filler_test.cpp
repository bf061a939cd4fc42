// The form filler runner on Linux, beyond the contract both systems hold
// (tests/contract/form_filler_test.cpp): the command line split on blanks,
// no input, and every byte value shown as the tool wrote it.

#include "generation/form_filler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;
using test::WriteScript;

// Runs the runner with `toolScript` as the pdftk.exe of the working directory.
bool RunWithTool(FakeWindow& window, const std::string& toolScript, const std::string& templateName = "diplome.pdf") {
    WriteScript("pdftk.exe", toolScript);
    return RunFormFiller(window, templateName, "tempFDF.fdf", "output.pdf");
}

TEST(RunFormFiller, ShowsEveryByteValueAsTheToolWroteIt) {
    ScratchDirectory scratch;
    std::string bytes(3048, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    WriteFile("payload", bytes);
    FakeWindow window;
    EXPECT_FALSE(RunWithTool(window, "cat payload"));
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_TRUE(window.events[0] == "message:" + bytes) << "shown text differs from the tool's";
}

TEST(RunFormFiller, StartsTheToolWithTheFixedWordsAndNoInput) {
    ScratchDirectory scratch;
    FakeWindow window;
    EXPECT_TRUE(RunWithTool(window, "printf '%s\\n' \"$@\" > args; readlink /proc/$$/fd/0 > stdin; pwd > cwd"));
    EXPECT_EQ(ReadFile("args"), "diplome.pdf\nfill_form\ntempFDF.fdf\noutput\noutput.pdf\n");
    EXPECT_EQ(ReadFile("stdin"), "/dev/null\n");
    EXPECT_EQ(ReadFile("cwd"), fs::current_path().string() + "\n");
}

TEST(RunFormFiller, ABlankInANameSplitsIt) {
    ScratchDirectory scratch;
    FakeWindow window;
    EXPECT_TRUE(RunWithTool(window, "printf '%s\\n' \"$@\" > args", "mon diplome.pdf"));
    EXPECT_EQ(ReadFile("args"), "mon\ndiplome.pdf\nfill_form\ntempFDF.fdf\noutput\noutput.pdf\n");
}

}  // namespace
}  // namespace tamsel
