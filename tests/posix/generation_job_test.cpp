#include "generation/generation_job.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "platform/platform.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;
using test::ReadFile;
using test::WriteFile;
using test::WriteScript;

const std::string kFailed = std::string("message:") + kGenerationFailedMessage;
// Stands for the message that names the missing tool and where it was looked
// for, which depends on the test's working folder.
const std::string kNotFound = "message:<pdftk.exe not found>";

// Fake form fillers. Each notes what it found when it ran.
const char* const kWritesCertificate =
    "cp tempFDF.fdf seen.fdf; [ -e output.pdf ] && touch saw-old-output; printf '%%PDF new' > output.pdf";
const char* const kWarnsAndWritesCertificate =
    "touch ran; printf '%%PDF new' > output.pdf; echo 'Warning: field not found' >&2";
const char* const kFailsLoudly = "touch ran; echo 'Error: Unexpected Exception in open_reader()'; exit 1";
const char* const kSilentWithoutCertificate = "touch ran; exit 0";
const char* const kCrashesAfterHalfACertificate = "touch ran; printf '%%PDF-1.4 half' > output.pdf; kill -KILL $$";
const char* const kFailsSilentlyAfterHalfACertificate = "touch ran; printf '%%PDF-1.4 half' > output.pdf; exit 1";
const char* const kWritesCertificateLeavingAHelper = "printf '%%PDF new' > output.pdf; (sleep 30 &)";

// A working directory with a fake pdftk.exe (unless `tool` is empty) and a
// fake xdg-open that notes the folder it was started in and its arguments.
class GenerationJob : public testing::Test {
protected:
    void UseTool(const std::string& tool) {
        if (!tool.empty()) WriteScript("bin/pdftk.exe", tool);
    }
    void SetUp() override {
        fs::create_directory("bin");
        WriteScript("bin/xdg-open", "echo \"$(pwd) $*\" > viewer.tmp; mv viewer.tmp viewer.log");
    }

    // The viewer is started without waiting, so its note comes when it comes.
    std::string ViewerLog() {
        for (int i = 0; i < 200 && !fs::exists("viewer.log"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fs::exists("viewer.log") ? ReadFile("viewer.log") : "";
    }

    test::ScratchDirectory scratch;
    test::PathOverride path{(scratch.path() / "bin").string() + ":/usr/bin:/bin"};
    FakeWindow window{"Dupont", "Marie"};
};

TEST_F(GenerationJob, SuccessOpensTheCertificateQuietlyAndRemovesTheFormData) {
    UseTool(kWritesCertificate);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ViewerLog(), scratch.path().string() + " output.pdf\n");
    EXPECT_NE(ReadFile("seen.fdf").find("/V(Dupont Marie)"), std::string::npos);
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(ReadFile("output.pdf"), "%PDF new");
}

// The first box says where the form filler was looked for, then how to
// install it and where its launcher goes.
TEST_F(GenerationJob, AMissingToolIsToldWithWhereToGetIt) {
    UseTool("");
    RunGenerationJob(window, test::PrintsEverything);
    ASSERT_EQ(window.events.size(), 3u);
    const std::string& first = window.events[0];
    EXPECT_NE(first.find("dans les dossiers de la variable PATH.\n\n"), std::string::npos) << first;
    EXPECT_NE(first.find("le paquet Debian pdftk-java (sudo apt install pdftk-java)"), std::string::npos) << first;
    EXPECT_NE(first.find("à côté du programme ou dans un dossier du chemin de recherche (PATH)"), std::string::npos)
        << first;
    EXPECT_EQ(window.events[1], kFailed);
}

// A form that cannot print the names is told of before anything is made:
// the sentence is shown, the tool never runs, the dialog stays open.
TEST_F(GenerationJob, ANameTheFormCannotPrintIsRefusedAndTheDialogStaysOpen) {
    WriteFile("output.pdf", "%PDF old");
    UseTool(kWritesCertificate);
    std::vector<FormField> checked;
    RunGenerationJob(window, [&checked](const std::string& form, const std::vector<FormField>& fields) {
        checked = fields;
        return form == "diplome.pdf" ? std::optional<std::string>("Le formulaire ne sait pas imprimer « 李 ».")
                                     : std::nullopt;
    });
    EXPECT_EQ(window.events, (std::vector<std::string>{"message:Le formulaire ne sait pas imprimer « 李 »."}));
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].value, "Dupont Marie");
    EXPECT_EQ(checked[1].name, kDateField);
    EXPECT_FALSE(fs::exists("seen.fdf")) << "the tool ran";
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(ReadFile("output.pdf"), "%PDF old");
}

TEST_F(GenerationJob, AnEarlierCertificateIsGoneBeforeTheToolRuns) {
    WriteFile("output.pdf", "%PDF old");
    UseTool(kWritesCertificate);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_FALSE(fs::exists("saw-old-output"));
}

TEST_F(GenerationJob, AnEarlierCertificateDoesNotSurviveAFailedRun) {
    WriteFile("output.pdf", "%PDF old");
    UseTool(kFailsLoudly);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_FALSE(fs::exists("output.pdf"));
}

struct FailureCase {
    const char* label;
    const char* tool;  // empty: no pdftk.exe on the search path
    std::vector<std::string> events;
    bool certificateLeft;
};

class GenerationFailure : public GenerationJob, public testing::WithParamInterface<FailureCase> {};

TEST_P(GenerationFailure, ShowsTheMessagesInOrderOpensNothingAndEnds) {
    const FailureCase& c = GetParam();
    UseTool(c.tool);
    window.onMessage = [](const std::string&) {
        EXPECT_TRUE(fs::exists("tempFDF.fdf")) << "form data removed while a message is open";
    };
    RunGenerationJob(window, test::PrintsEverything);
    std::vector<std::string> expected = c.events;
    for (std::string& event : expected) {
        if (event == kNotFound) event = "message:" + ProgramNotFoundMessage("pdftk.exe");
    }
    EXPECT_EQ(window.events, expected);
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
    EXPECT_EQ(fs::exists("output.pdf"), c.certificateLeft);
    EXPECT_FALSE(fs::exists("viewer.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GenerationFailure,
    testing::Values(
        FailureCase{"ToolMissing", "", {kNotFound, kFailed, "ok"}, false},
        FailureCase{"ToolReportsAnError",
                    kFailsLoudly,
                    {"message:Error: Unexpected Exception in open_reader()\n", kFailed, "ok"},
                    false},
        FailureCase{"ToolWarnsButWritesTheCertificate",
                    kWarnsAndWritesCertificate,
                    {"message:Warning: field not found\n", kFailed, "ok"},
                    true},
        FailureCase{"ToolSilentWithoutCertificate", kSilentWithoutCertificate, {kFailed, "ok"}, false},
        FailureCase{"ToolCrashesAfterHalfACertificate", kCrashesAfterHalfACertificate, {kFailed, "ok"}, true},
        FailureCase{
            "ToolFailsSilentlyAfterHalfACertificate", kFailsSilentlyAfterHalfACertificate, {kFailed, "ok"}, true}),
    [](const testing::TestParamInfo<FailureCase>& testInfo) { return testInfo.param.label; });

TEST_F(GenerationJob, AHelperLeftByTheToolDoesNotHoldThePress) {
    UseTool(kWritesCertificateLeavingAHelper);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ViewerLog(), scratch.path().string() + " output.pdf\n");
}

TEST_F(GenerationJob, AnUndeletableCertificateIsOpenedWhenTheToolStaysSilent) {
    fs::create_directories("output.pdf/held");  // cannot be removed as a file
    UseTool(kSilentWithoutCertificate);
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ViewerLog(), scratch.path().string() + " output.pdf\n");
}

// What an unwritable form-data file leaves behind, as one line of text.
std::string RunExpectingFormDataError(FakeWindow& window) {
    try {
        RunGenerationJob(window, test::PrintsEverything);
        return "no exception";
    } catch (const FormDataError& error) {
        return std::string(error.what()) + (window.events.empty() ? "" : " +events");
    }
}

// Runs `body` without the right to override file permissions: as root it runs
// in a child process under the "nobody" account, its answer sent back.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string answer = (setgid(65534) == 0 && setuid(65534) == 0) ? body() : "cannot drop privileges";
        const ssize_t written = write(channel[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answer;
}

TEST_F(GenerationJob, AFolderWithoutTheRightToWriteStopsTheJobWithTheDialogOpen) {
    WriteFile("output.pdf", "%PDF old");
    WriteFile("tempFDF.fdf", "old form data");
    UseTool(kFailsLoudly);
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunUnprivileged([this] { return RunExpectingFormDataError(window); }),
              std::string("Impossible d’écrire le fichier « ") + kGenerationLockName +
                  " » : accès refusé (fichier en lecture seule ou droits insuffisants).");
    fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(fs::exists("ran"));
    EXPECT_EQ(ReadFile("output.pdf"), "%PDF old");
    EXPECT_EQ(ReadFile("tempFDF.fdf"), "old form data");
}

TEST_F(GenerationJob, AFullDiskStopsTheJobWithTheDialogOpen) {
    const test::SmallFileSystem disk("disk");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    disk.Fill();
    UseTool(kFailsLoudly);
    fs::current_path("disk");
    EXPECT_EQ(RunExpectingFormDataError(window),
              "Impossible d’écrire le fichier « tempFDF.fdf » : le disque est plein.");
    EXPECT_FALSE(fs::exists("../ran"));
}

// Two presses at once in one folder, as two programs started there would
// make: each tool notes whether another one was running beside it, and the
// form data it was given.
TEST_F(GenerationJob, TwoPressesInOneFolderTakeTurns) {
    UseTool(
        "mkdir running 2>/dev/null || touch overlapped; cat tempFDF.fdf >> seen.fdf; sleep 0.3; cp tempFDF.fdf "
        "output.pdf; rmdir running");
    FakeWindow second{"Martin", "Paul"};
    std::thread other([&second] { RunGenerationJob(second, test::PrintsEverything); });
    RunGenerationJob(window, test::PrintsEverything);
    other.join();
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(fs::exists("overlapped")) << "the two tools ran at the same time";
    const std::string seen = ReadFile("seen.fdf");
    EXPECT_NE(seen.find("/V(Dupont Marie)"), std::string::npos);
    EXPECT_NE(seen.find("/V(Martin Paul)"), std::string::npos);
}

}  // namespace
}  // namespace tamsel
