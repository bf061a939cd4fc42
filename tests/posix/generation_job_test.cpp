// One press of the button on Linux, beyond the contract both systems hold
// (tests/contract/generation_job_test.cpp): a certificate that cannot be
// removed, a folder without the right to write, a full disk.

#include "generation/generation_job.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "generation/form_data.h"
#include "tests/posix/script_support.h"
#include "tests/stand_in_tool.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::FakeWindow;

class GenerationJobOnLinux : public testing::Test {
protected:
    test::ScratchDirectory scratch;
    test::StandInViewer viewer;
    FakeWindow window{"Dupont", "Marie"};
};

TEST_F(GenerationJobOnLinux, AnUndeletableCertificateIsOpenedWhenTheToolStaysSilent) {
    fs::create_directories("output.pdf/held");  // cannot be removed as a file
    test::InstallStandInFormFiller("touch ran");
    RunGenerationJob(window, test::PrintsEverything);
    EXPECT_EQ(window.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(test::StandInViewer::Log(), scratch.path().string() + " output.pdf\n");
}

// The first box says where the form filler was looked for, then how to
// install it and where its launcher goes.
TEST_F(GenerationJobOnLinux, AMissingToolIsToldWithWhereToGetIt) {
    RunGenerationJob(window, test::PrintsEverything);
    ASSERT_FALSE(window.events.empty());
    const std::string& first = window.events[0];
    EXPECT_NE(first.find("dans les dossiers de la variable PATH.\n\n"), std::string::npos) << first;
    EXPECT_NE(first.find("le paquet Debian pdftk-java (sudo apt install pdftk-java)"), std::string::npos) << first;
    EXPECT_NE(first.find("à côté du programme ou dans un dossier du chemin de recherche (PATH)"), std::string::npos)
        << first;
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
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        std::string answer = (setgid(65534) == 0 && setuid(65534) == 0) ? body() : "cannot drop privileges";
        const ssize_t written = write(channel[1], answer.data(), answer.size());
        // _exit runs no destructors or exit handlers, so the child does not clean up the fixture
        // the parent still uses.
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    // The parent must close its own writing end, or read would never report the end of the data
    // and the loop would hang.
    close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(child, &status, 0);
    return answer;
}

TEST_F(GenerationJobOnLinux, AFolderWithoutTheRightToWriteStopsTheJobWithTheDialogOpen) {
    test::WriteFile("output.pdf", "%PDF old");
    test::WriteFile("tempFDF.fdf", "old form data");
    test::InstallStandInFormFiller("touch ran\nsay Error\nstatus 1");
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunUnprivileged([this] { return RunExpectingFormDataError(window); }),
              std::string("Impossible d’écrire le fichier « ") + kGenerationLockName +
                  " » : accès refusé (fichier en lecture seule ou droits insuffisants).");
    fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(fs::exists("ran"));
    EXPECT_EQ(test::ReadFile("output.pdf"), "%PDF old");
    EXPECT_EQ(test::ReadFile("tempFDF.fdf"), "old form data");
}

TEST_F(GenerationJobOnLinux, AFullDiskStopsTheJobWithTheDialogOpen) {
    const test::SmallFileSystem disk("disk");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    disk.Fill();
    test::InstallStandInFormFiller("touch ran\nsay Error\nstatus 1");
    fs::current_path("disk");
    EXPECT_EQ(RunExpectingFormDataError(window),
              "Impossible d’écrire le fichier « tempFDF.fdf » : le disque est plein.");
    EXPECT_FALSE(fs::exists("../ran"));
}

}  // namespace
}  // namespace tamsel
