/*
 * Runs RunFormFiller with shell scripts in the place of pdftk.exe and checks its true or false
 * answer and the messages a fake window receives. FillerRun does everything in its constructor: it
 * lays out the files, sets the search path, makes the call and keeps the window and the result for
 * the test to inspect. Its paths are relative, so a ScratchDirectory must exist before it. In the
 * table, true goes only with a tool that prints nothing and exits with 0. The other tests cover a
 * missing tool and the arguments, input and folder a tool is started with.
 */
#include "generation/form_filler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/platform.h"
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

// Bytes of every value, NUL, CR and LF included, in an order that shows any
// chunk repeated or lost.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // Since 7 is odd, each block of 256 bytes holds every value once, and i / 256 shifts each
    // block by one. Byte 0 is 0 but byte 2048 is 8, so two chunks of 2048 bytes in a row differ.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Runs the runner in a scratch directory with `toolScript` as pdftk.exe (or
// with no pdftk.exe at all when it is empty).
struct FillerRun {
    explicit FillerRun(const std::string& toolScript, const std::string& payload = "",
                       const std::string& templateName = "diplome.pdf") {
        fs::create_directory("bin");
        if (!toolScript.empty()) WriteScript("bin/pdftk.exe", toolScript);
        if (!payload.empty()) WriteFile("payload", payload);
        // Lives until the constructor ends, which covers the run. The system folders stay on the
        // path because the scripts call cat, sleep and readlink.
        test::PathOverride path((fs::current_path() / "bin").string() + ":/usr/bin:/bin");
        result = RunFormFiller(window, templateName, "tempFDF.fdf", "output.pdf");
    }
    FakeWindow window;
    bool result = false;
};

struct ToolCase {
    const char* label;
    std::string script;
    std::string payload;  // what the script finds in ./payload
    bool result;
    // Without a value, the window must have noted no event at all.
    std::optional<std::string> message;  // the one message shown, if any
};

class ToolOutput : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolOutput, IsJudgedAndShownWhole) {
    const ToolCase& c = GetParam();
    ScratchDirectory scratch;
    const FillerRun run(c.script, c.payload);
    EXPECT_EQ(run.result, c.result);
    if (c.message) {
        // Fatal, because the next line reads the first event.
        ASSERT_EQ(run.window.events.size(), 1u);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch,
        // and they can be very long.
        EXPECT_TRUE(run.window.events[0] == "message:" + *c.message) << "shown text differs from the tool's";
    } else {
        EXPECT_TRUE(run.window.events.empty());
    }
}

// The payload sizes sit on and beside a 2048-byte chunk: 2048 fills one, 3048 leaves a part of
// 1000. The sleeping helper inherits the tool's output streams and holds them open after the tool
// has exited, yet the answer must still be true.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolOutput,
    testing::Values(ToolCase{"Silent", "exit 0", "", true, std::nullopt},
                    ToolCase{"SilentWithFailureStatus", "exit 3", "", false, std::nullopt},
                    ToolCase{"ShortText", "printf 'Error: Failed to open form data file: \\n   tempFDF.fdf\\n'", "",
                             false, "Error: Failed to open form data file: \n   tempFDF.fdf\n"},
                    ToolCase{"ExactlyOneChunk", "cat payload", Pattern(2048), false, Pattern(2048)},
                    ToolCase{"OneChunkAndAPart", "cat payload", Pattern(2048 + 1000), false, Pattern(2048 + 1000)},
                    ToolCase{"TenMebibytesShownByTheirKeptBeginning", "cat payload", Pattern(10 << 20), false,
                             Pattern(10 << 20).substr(0, platform::kKeptToolOutput)},
                    ToolCase{"BothStreamsInterleaved",
                             "printf 'out 1\\n'; printf 'err 1\\n' >&2; printf 'out 2\\n'; printf 'err 2\\n' >&2", "",
                             false, "out 1\nerr 1\nout 2\nerr 2\n"},
                    ToolCase{"WarningWithSuccessStatus", "printf 'Warning: font not embedded\\n'; exit 0", "", false,
                             "Warning: font not embedded\n"},
                    ToolCase{"SilentButCrashed", "kill -SEGV $$", "", false, std::nullopt},
                    ToolCase{"TalksThenCrashes", "echo 'Exception in thread main'; kill -KILL $$", "", false,
                             "Exception in thread main\n"},
                    ToolCase{"SilentLeavingASleepingHelper", "(sleep 30 &); exit 0", "", true, std::nullopt}),
    [](const testing::TestParamInfo<ToolCase>& testInfo) { return testInfo.param.label; });

TEST(RunFormFiller, AMissingToolIsNamedWithWhereItWasLookedFor) {
    ScratchDirectory scratch;
    const FillerRun run("");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.window.events.size(), 1u);
    const std::string& message = run.window.events[0];
    // Only the start is fixed text. The folders depend on where the test runs, so they are looked
    // for one by one below.
    EXPECT_TRUE(message.starts_with("message:Le programme « pdftk.exe » est introuvable.")) << message;
    EXPECT_NE(message.find("(" + platform::ProgramFolder() + ")"), std::string::npos) << message;
    EXPECT_NE(message.find("(" + fs::current_path().string() + ")"), std::string::npos) << message;
    EXPECT_NE(message.find("PATH"), std::string::npos) << message;
}

TEST(RunFormFiller, StartsTheToolWithTheFixedWordsAndNoInput) {
    ScratchDirectory scratch;
    // All output goes to files, so the tool counts as silent and the result is true. The link
    // /proc/$$/fd/0 names whatever the shell has as its standard input.
    const FillerRun run("printf '%s\\n' \"$@\" > args; readlink /proc/$$/fd/0 > stdin; pwd > cwd");
    EXPECT_TRUE(run.result);
    EXPECT_EQ(ReadFile("args"), "diplome.pdf\nfill_form\ntempFDF.fdf\noutput\noutput.pdf\n");
    EXPECT_EQ(ReadFile("stdin"), "/dev/null\n");
    EXPECT_EQ(ReadFile("cwd"), fs::current_path().string() + "\n");
}

TEST(RunFormFiller, ABlankInANameSplitsIt) {
    ScratchDirectory scratch;
    // The template name is not quoted on its way to the tool, so it arrives as two arguments and
    // the list has six lines instead of five.
    const FillerRun run("printf '%s\\n' \"$@\" > args", "", "mon diplome.pdf");
    EXPECT_TRUE(run.result);
    EXPECT_EQ(ReadFile("args"), "mon\ndiplome.pdf\nfill_form\ntempFDF.fdf\noutput\noutput.pdf\n");
}

}  // namespace
}  // namespace tamsel
