// One press of the button on Windows, with a fake pdftk.exe and a fake viewer
// registered for .pdf files in the test's Wine prefix.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "platform/platform.h"
#include "generation/generation_job.h"
#include "tests/test_support.h"
#include "tests/win32/fakes.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ReadFile;
using test::WriteFile;

const std::string kFailed = std::string("message:") + kGenerationFailedMessage;

class GenerationJob : public testing::Test {
protected:
    void SetUp() override { test::InstallFakeFormFiller(); }

    // The viewer is started without waiting, so its note comes when it comes.
    static std::string ViewerLog() {
        for (int i = 0; i < 200 && !fs::exists("viewer.log"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fs::exists("viewer.log") ? ReadFile("viewer.log") : "";
    }

    test::ScratchDirectory scratch;
    FakeWindow window{"Dupont", "H\u00E9l\u00E8ne \u0141ukasz"};
};

TEST_F(GenerationJob, SuccessHandsTheFormDataOverOpensTheCertificateAndRemovesTheFormData) {
    WriteFile("behaviour.txt", "certificate");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));

    const std::string received = ReadFile("received.fdf");
    const std::string stampStart = "/T(TextBox1) /V(";
    const auto from = received.find(stampStart) + stampStart.size();
    const std::string stamp = received.substr(from, received.find(")>>", from) - from);
    EXPECT_EQ(received, BuildFormData("diplome.pdf", "Dupont", "H\u00E9l\u00E8ne \u0141ukasz", stamp));

    const std::string viewer = ViewerLog();
    EXPECT_NE(viewer.find("output.pdf"), std::string::npos) << viewer;
    EXPECT_NE(viewer.find(scratch.path().filename().string()), std::string::npos) << "opened elsewhere: " << viewer;
}

// A form that cannot print the names is told of before anything is made.
TEST_F(GenerationJob, ANameTheFormCannotPrintIsRefusedAndTheDialogStaysOpen) {
    WriteFile("behaviour.txt", "certificate");
    RunGenerationJob(window, [](const std::string&, const std::vector<FormField>&) {
        return std::optional<std::string>("Le formulaire ne sait pas imprimer « 李 ».");
    });
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Le formulaire ne sait pas imprimer « 李 »."}));
    EXPECT_FALSE(fs::exists("received.fdf")) << "the tool ran";
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
}

TEST_F(GenerationJob, AnEarlierCertificateIsGoneBeforeTheToolRuns) {
    WriteFile("output.pdf", "%PDF old");
    WriteFile("behaviour.txt", "");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_NE(ReadFile("started.txt").find("output.pdf absent"), std::string::npos);
    EXPECT_EQ(window.events, (std::vector<std::string>{kFailed, "ok"})) << "a silent tool wrote no certificate";
    EXPECT_FALSE(fs::exists("output.pdf"));
}

struct FailureCase {
    const char* label;
    const char* behaviour;
    std::vector<std::string> events;
    bool certificateLeft;
};

class GenerationFailure : public GenerationJob, public testing::WithParamInterface<FailureCase> {};

TEST_P(GenerationFailure, ShowsTheMessagesInOrderAndOpensNothing) {
    const FailureCase& c = GetParam();
    WriteFile("behaviour.txt", c.behaviour);
    window.onMessage = [](const std::string&) {
        EXPECT_TRUE(fs::exists("tempFDF.fdf")) << "form data removed while a message is open";
    };
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, c.events);
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(fs::exists("output.pdf"), c.certificateLeft);
    EXPECT_FALSE(fs::exists("viewer.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GenerationFailure,
    testing::Values(FailureCase{"ToolReportsAnError",
                                "say Error: Unexpected Exception in open_reader()",
                                {"message:Error: Unexpected Exception in open_reader()\r\n", kFailed, "ok"},
                                false},
                    FailureCase{"ToolWarnsButWritesTheCertificate",
                                "certificate\nsay Warning: field not found",
                                {"message:Warning: field not found\r\n", kFailed, "ok"},
                                true},
                    FailureCase{"ToolSilentWithoutCertificate", "", {kFailed, "ok"}, false},
                    FailureCase{"ToolCrashesAfterHalfACertificate", "half-certificate\ncrash", {kFailed, "ok"}, true},
                    FailureCase{
                        "ToolFailsSilentlyAfterHalfACertificate", "half-certificate\nstatus 1", {kFailed, "ok"}, true}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

TEST_F(GenerationJob, AFormDataFileHeldByAnotherProgramStopsTheJobWithTheDialogOpen) {
    WriteFile("tempFDF.fdf", "old");
    const HANDLE held = CreateFileA("tempFDF.fdf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WriteFile("behaviour.txt", "certificate");
    try {
        RunGenerationJob(window, test::PrintsEverything);
        FAIL() << "no exception";
    } catch (const FormDataError& error) {
        EXPECT_EQ(error.fileName(), "tempFDF.fdf");
        EXPECT_EQ(error.reason(), "le fichier est utilisé par un autre programme");
    }
    CloseHandle(held);
    EXPECT_TRUE(window.events.empty()) << "the job went on after the failure";
    EXPECT_FALSE(fs::exists("started.txt"));
    EXPECT_EQ(ReadFile("tempFDF.fdf"), "old");
}

// The first box also says where to get PDFtk Server, at the installer's
// address, and where pdftk.exe goes.
TEST_F(GenerationJob, AMissingToolIsNamedBeforeTheFailureWithWhereToGetIt) {
    fs::remove("pdftk.exe");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"message:" + ProgramNotFoundMessage("pdftk.exe"), kFailed, "ok"}));
    const std::string& first = window.events[0];
    EXPECT_NE(first.find("PDFtk Server, gratuit, sur https://www.pdflabs.com/tools/pdftk-server/"), std::string::npos)
        << first;
    EXPECT_NE(first.find("copier pdftk.exe dans le dossier du programme"), std::string::npos) << first;
}

TEST_F(GenerationJob, AHelperLeftByTheToolDoesNotHoldThePress) {
    WriteFile("behaviour.txt", "certificate\nhelper");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_NE(ViewerLog().find("output.pdf"), std::string::npos);
}

// Two presses at once in one folder, as two programs started there would
// make: each tool notes whether another one was running beside it.
TEST_F(GenerationJob, TwoPressesInOneFolderTakeTurns) {
    WriteFile("behaviour.txt", "enter\ncertificate\nsleep 300\nleave");
    FakeWindow second{"Martin", "Paul"};
    std::thread other([&second] { RunGenerationJob(second, test::PrintsEverything); });
    RunGenerationJob(window, test::PrintsEverything);
    other.join();
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(fs::exists("overlapped")) << "the two tools ran at the same time";
}

TEST(FileIsMissing, OnlyANonexistentEntryCountsAsMissing) {
    test::ScratchDirectory scratch;
    WriteFile("file", "x");
    fs::create_directory("folder");
    EXPECT_TRUE(platform::FileIsMissing("absent"));
    EXPECT_FALSE(platform::FileIsMissing("file"));
    EXPECT_FALSE(platform::FileIsMissing("folder"));
    EXPECT_FALSE(platform::FileIsMissing("absent\\inside")) << "a missing folder is another failure";
}

}  // namespace
}  // namespace tamsel
