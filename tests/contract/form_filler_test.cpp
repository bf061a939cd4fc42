// The dialog's form filler runner, held on both systems with the stand-in
// pdftk.exe: what the tool writes is judged and shown whole, and a missing
// tool is named with where it was looked for.

#include "generation/form_filler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeOutput;
using test::FakeWindow;
using test::ScratchDirectory;

struct ToolCase {
    const char* label;
    std::optional<std::string> behaviour;  // no value: no pdftk.exe to be found
    bool result;
    std::optional<std::string> message;  // the one message shown, if any
};

class ToolOutput : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolOutput, IsJudgedAndShownWhole) {
    const ToolCase& c = GetParam();
    ScratchDirectory scratch;
    if (c.behaviour) test::InstallStandInFormFiller(*c.behaviour);
    FakeWindow window;
    EXPECT_EQ(RunFormFiller(window, "diplome.pdf", "tempFDF.fdf", "output.pdf"), c.result);
    if (c.message) {
        ASSERT_EQ(window.events.size(), 1u);
        EXPECT_TRUE(window.events[0] == "message:" + *c.message) << "shown text differs from the tool's";
    } else {
        EXPECT_TRUE(window.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolOutput,
    testing::Values(ToolCase{"Silent", "", true, std::nullopt},
                    ToolCase{"SilentWithFailureStatus", "status 3", false, std::nullopt},
                    ToolCase{"ShortText", "say Error: Failed to open form data file:", false,
                             test::Said("Error: Failed to open form data file:")},
                    ToolCase{"ExactlyOneRead", "stdout 2048", false, FakeOutput(false, 2048)},
                    ToolCase{"OneReadAndAPart", "stdout 3000", false, FakeOutput(false, 3000)},
                    ToolCase{"SeveralMebibytesShownByTheirKeptBeginning", "stdout 5242880", false,
                             FakeOutput(false, platform::kKeptToolOutput)},
                    ToolCase{"BothStreamsInTheOrderWritten", "stdout 3000\nstderr 5000\nstdout 10", false,
                             FakeOutput(false, 3000) + FakeOutput(true, 5000) + FakeOutput(false, 10)},
                    ToolCase{"WarningAfterTheCertificate", "certificate\nsay Warning: font not embedded", false,
                             test::Said("Warning: font not embedded")},
                    ToolCase{"SilentButCrashed", "crash", false, std::nullopt},
                    ToolCase{"TalksThenCrashes", "say Exception in thread main\ncrash", false,
                             test::Said("Exception in thread main")},
                    ToolCase{"SilentLeavingASleepingHelper", "helper", true, std::nullopt}),
    [](const testing::TestParamInfo<ToolCase>& testInfo) { return testInfo.param.label; });

TEST(RunFormFiller, AMissingToolIsNamedWithWhereItWasLookedFor) {
    ScratchDirectory scratch;
    FakeWindow window;
    EXPECT_FALSE(RunFormFiller(window, "diplome.pdf", "tempFDF.fdf", "output.pdf"));
    ASSERT_EQ(window.events.size(), 1u);
    const std::string& message = window.events[0];
    EXPECT_TRUE(message.starts_with("message:Le programme « pdftk.exe » est introuvable.")) << message;
    for (const std::string& folder : {platform::ProgramFolder(), platform::WorkingFolder()}) {
        // Built a character at a time: MinGW's GCC 12 sees an overlap in
        // a literal joined to a string.
        std::string named(1, '(');
        named += folder;
        named += ')';
        EXPECT_NE(message.find(named), std::string::npos) << message;
    }
    EXPECT_NE(message.find("PATH"), std::string::npos) << message;
}

}  // namespace
}  // namespace tamsel
