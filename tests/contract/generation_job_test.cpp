// One press of the button, held on both systems with the stand-in pdftk.exe
// and the stand-in viewer.

#include "generation/generation_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ReadFile;
using test::WriteFile;

// The fake window notes a shown message as "message:" and its text, and the end of a press as
// "ok"; the tests compare the whole list, so order and number count too.
const std::string kFailed = std::string("message:") + kGenerationFailedMessage;
// Stands for the message that names the missing tool and where it was looked
// for, which depends on the test's working folder.
const std::string kNotFound = "message:<pdftk.exe not found>";

class GenerationJob : public testing::Test {
protected:
    // The file's name alone would also match an output.pdf opened from another folder, so the
    // scratch folder's own name is looked for as well.
    void ExpectTheCertificateOpenedHere() {
        const std::string log = test::StandInViewer::Log();
        EXPECT_NE(log.find("output.pdf"), std::string::npos) << log;
        EXPECT_NE(log.find(scratch.path().filename().string()), std::string::npos) << "opened elsewhere: " << log;
    }

    // Members are built from the top down and destroyed in reverse, so the scratch folder is there
    // before the viewer and the window and outlasts both.
    test::ScratchDirectory scratch;
    test::StandInViewer viewer;
    // The first name mixes letters of Latin-1 (é, è) with one outside it (Ł), so a form data
    // writer limited to one byte per Latin-1 letter would not pass.
    FakeWindow window{"Dupont", "H\u00E9l\u00E8ne \u0141ukasz"};
};

TEST_F(GenerationJob, SuccessHandsTheFormDataOverOpensTheCertificateAndRemovesTheFormData) {
    test::InstallStandInFormFiller("certificate");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));

    // The job has removed its own tempFDF.fdf by now, so the form data is judged by what the tool
    // received.
    const std::string received = ReadFile("received.fdf");
    const std::string stampStart = "/T(TextBox1) /V(";
    // The stamp cannot be known beforehand, so it is cut out of the received text: from
    // "/T(TextBox1) /V(12)>>" this takes "12". Put back into BuildFormData, it lets the comparison
    // cover all the rest, byte for byte.
    const auto from = received.find(stampStart) + stampStart.size();
    const std::string stamp = received.substr(from, received.find(")>>", from) - from);
    EXPECT_EQ(received, BuildFormData("diplome.pdf", "Dupont", "H\u00E9l\u00E8ne \u0141ukasz", stamp));
    ExpectTheCertificateOpenedHere();
}

// A form that cannot print the names is told of before anything is made:
// the sentence is shown, the tool never runs, the dialog stays open.
TEST_F(GenerationJob, ANameTheFormCannotPrintIsRefusedAndTheDialogStaysOpen) {
    // An old certificate is laid down to show that a refusal comes before the job clears
    // output.pdf: it must still be there, unchanged, at the end.
    WriteFile("output.pdf", "%PDF old");
    test::InstallStandInFormFiller("certificate");
    std::vector<FormField> checked;
    RunGenerationJob(window, [&checked](const std::string& form, const std::vector<FormField>& fields) {
        checked = fields;
        // The form's name is tested here as well: with another name the check would find nothing
        // wrong, the tool would run, and the expected refusal would be missing.
        return form == "diplome.pdf" ? std::optional<std::string>("Le formulaire ne sait pas imprimer « 李 ».")
                                     : std::nullopt;
    });
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Le formulaire ne sait pas imprimer « 李 »."}));
    // An ASSERT, since the next lines index both fields. The first holds the family name and the
    // first name joined by a blank.
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].value, "Dupont H\u00E9l\u00E8ne \u0141ukasz");
    EXPECT_EQ(checked[1].name, kDateField);
    EXPECT_FALSE(fs::exists("started.txt")) << "the tool ran";
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(ReadFile("output.pdf"), "%PDF old");
}

TEST_F(GenerationJob, AnEarlierCertificateIsGoneBeforeTheToolRuns) {
    WriteFile("output.pdf", "%PDF old");
    test::InstallStandInFormFiller("");
    RunGenerationJob(window, test::PrintsEverything);
    // The tool notes at its start whether output.pdf is there, which tells a removal before the
    // run from one after it.
    EXPECT_NE(ReadFile("started.txt").find("output.pdf absent"), std::string::npos);
    EXPECT_EQ(window.events, (std::vector<std::string>{kFailed, "ok"})) << "a silent tool wrote no certificate";
    EXPECT_FALSE(fs::exists("output.pdf"));
}

struct FailureCase {
    const char* label;
    const char* behaviour;  // null: no pdftk.exe to be found
    std::vector<std::string> events;
    // Whether output.pdf exists at the end. Each case starts with an old one, which the job
    // removes before the tool runs, so a file that is left is the tool's own, even when half
    // written.
    bool certificateLeft;
};

// GenerationJob already derives from testing::Test. TestWithParam would bring in a second copy of
// that base, so only the parameter interface is added.
class GenerationFailure : public GenerationJob, public testing::WithParamInterface<FailureCase> {};

TEST_P(GenerationFailure, ShowsTheMessagesInOrderOpensNothingAndEnds) {
    const FailureCase& c = GetParam();
    WriteFile("output.pdf", "%PDF old");
    if (c.behaviour) test::InstallStandInFormFiller(c.behaviour);
    // Called while a message is being shown. The form data must outlast every message and be gone
    // once the job returns, which the check after the run covers.
    window.onMessage = [](const std::string&) {
        EXPECT_TRUE(fs::exists("tempFDF.fdf")) << "form data removed while a message is open";
    };
    RunGenerationJob(window, test::PrintsEverything);
    std::vector<std::string> expected = c.events;
    // The real message names folders, so it is put in here, with the scratch folder already in
    // use, and not when the table is built. The parameter is const, hence the copy.
    for (std::string& event : expected) {
        if (event == kNotFound) event = "message:" + ProgramNotFoundMessage("pdftk.exe");
    }
    EXPECT_EQ(window.events, expected);
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(fs::exists("output.pdf"), c.certificateLeft) << "an earlier certificate survived a failed run";
    // The viewer leaves this log when it is started; its absence shows that nothing was opened.
    EXPECT_FALSE(fs::exists("viewer.log"));
}

// Any one sign is enough to fail a press: text from the tool even with a certificate written, a
// status other than 0 even in silence, a crash, or no certificate. The general failure message
// then follows the tool's own text, if there was any.
INSTANTIATE_TEST_SUITE_P(
    Table, GenerationFailure,
    testing::Values(FailureCase{"ToolMissing", nullptr, {kNotFound, kFailed, "ok"}, false},
                    FailureCase{"ToolReportsAnError",
                                "say Error: Unexpected Exception in open_reader()\nstatus 1",
                                {test::Said("message:Error: Unexpected Exception in open_reader()"), kFailed, "ok"},
                                false},
                    FailureCase{"ToolWarnsButWritesTheCertificate",
                                "certificate\nsay Warning: field not found",
                                {test::Said("message:Warning: field not found"), kFailed, "ok"},
                                true},
                    FailureCase{"ToolSilentWithoutCertificate", "", {kFailed, "ok"}, false},
                    FailureCase{"ToolCrashesAfterHalfACertificate", "half-certificate\ncrash", {kFailed, "ok"}, true},
                    FailureCase{
                        "ToolFailsSilentlyAfterHalfACertificate", "half-certificate\nstatus 1", {kFailed, "ok"}, true}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

TEST_F(GenerationJob, AHelperLeftByTheToolDoesNotHoldThePress) {
    // The helper goes on sleeping after the tool has ended. The press must take its end from the
    // tool and still open the certificate.
    test::InstallStandInFormFiller("certificate\nhelper");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    ExpectTheCertificateOpenedHere();
}

// Two presses at once in one folder, as two programs started there would
// make: each tool notes whether another one was running beside it.
TEST_F(GenerationJob, TwoPressesInOneFolderTakeTurns) {
    // The sleep between "enter" and "leave" keeps each tool busy long enough for a second one to
    // meet it if the presses did not take turns.
    test::InstallStandInFormFiller("enter\ncertificate\nsleep 300\nleave");
    FakeWindow second{"Martin", "Paul"};
    std::thread other([&second] { RunGenerationJob(second, test::PrintsEverything); });
    RunGenerationJob(window, test::PrintsEverything);
    // Joined before anything is compared: until then the other thread may still be adding to
    // second.events and using the scratch folder.
    other.join();
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(fs::exists("overlapped")) << "the two tools ran at the same time";
}

}  // namespace
}  // namespace tamsel
