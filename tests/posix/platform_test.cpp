/*
 * Checks the platform layer against the real kernel and file system: processor counts, missing
 * files, locks, name lengths, folders, error wording and the start of a viewer. The two refusal
 * tables work alike: a row's `prepare` puts an obstacle under a fixed name, the test calls the
 * platform function, then compares the reason carried by the FileError and looks for anything made
 * through a link. Reasons are compared word for word, so a message reworded in the platform code
 * has to be reworded here too. File names are relative to the scratch folder that the test creates
 * first.
 */
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/threads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "generation/utf8.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// A program started under taskset -c 0,1 (a school's two-processor laptop,
// measured on a larger machine) counts two processors, not the machine's.
TEST(UsableProcessors, AreThoseTheProgramMayRunOn) {
    // Serves twice: as the expected count, and as the mask to put back at the end.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(platform::UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
    cpu_set_t first;
    CPU_ZERO(&first);
    int kept = 0;
    // Takes the first two processors from the allowed mask, not simply 0 and 1, which may be
    // barred: a mask of 2, 3 and 6 gives 2 and 3. With a single processor allowed only one is
    // kept, hence CPU_COUNT below rather than a fixed 2.
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &first);
            ++kept;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
    const unsigned usable = platform::UsableProcessors();
    // The mask is restored before the comparison, so the tests that follow do not inherit the
    // narrowed one.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usable, static_cast<unsigned>(CPU_COUNT(&first)));
}

TEST(FileIsMissing, OnlyANonexistentEntryCountsAsMissing) {
    test::ScratchDirectory scratch;
    test::WriteFile("file", "x");
    fs::create_directory("folder");
    // The target comes first, then the link's name: "dangling" leads to "nowhere", which does not
    // exist. The link is itself an entry, so it does not count as missing.
    fs::create_symlink("nowhere", "dangling");
    EXPECT_TRUE(platform::FileIsMissing("absent"));
    EXPECT_TRUE(platform::FileIsMissing("absent/inside"));
    EXPECT_FALSE(platform::FileIsMissing("file"));
    EXPECT_FALSE(platform::FileIsMissing("folder"));
    EXPECT_FALSE(platform::FileIsMissing("dangling"));
    EXPECT_FALSE(platform::FileIsMissing("file/inside")) << "not a folder is another failure than missing";
}

// `prepare` is a plain function pointer, so the lambdas of the table cannot capture anything.
struct LockRefusal {
    const char* label;
    void (*prepare)();  // puts something that is no plain file under the name "lock"
    const char* reason;
};

class LockFileRefusal : public testing::TestWithParam<LockRefusal> {};

// "precious" and "created" are the targets of the two link rows: one must keep its content, the
// other must not come into being through the link.
TEST_P(LockFileRefusal, IsAFileErrorAndTouchesNothing) {
    test::ScratchDirectory scratch;
    test::WriteFile("precious", "kept");
    GetParam().prepare();
    try {
        platform::FileLock::Acquire("lock", std::chrono::milliseconds(0));
        // Reached only when Acquire returned, that is, when the obstacle was taken for a lock
        // file.
        ADD_FAILURE() << "no exception";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.reason(), GetParam().reason);
    }
    EXPECT_EQ(test::ReadFile("precious"), "kept");
    EXPECT_FALSE(fs::exists("created"));
}

// A link is refused with the same reason whether its target exists or not. The ASSERT in the pipe
// row leaves only the lambda when it fails; the test body goes on.
INSTANTIATE_TEST_SUITE_P(Table, LockFileRefusal,
                         testing::Values(LockRefusal{"ALinkToAFile", [] { fs::create_symlink("precious", "lock"); },
                                                     "le nom désigne un lien symbolique"},
                                         LockRefusal{"ADanglingLink", [] { fs::create_symlink("created", "lock"); },
                                                     "le nom désigne un lien symbolique"},
                                         LockRefusal{"ANamedPipe", [] { ASSERT_EQ(mkfifo("lock", 0644), 0); },
                                                     platform::kNotARegularFileReason}),
                         [](const testing::TestParamInfo<LockRefusal>& testInfo) { return testInfo.param.label; });

// What the certificates' names are cut to is what the file system takes,
// counted in bytes of UTF-8.
TEST(LongestFileName, IsWhatTheFileSystemTakes) {
    test::ScratchDirectory scratch;
    // One-byte letters make characters and bytes the same count, so one more "e" is exactly one
    // byte too many.
    const std::string longest(platform::LongestFileName(), 'e');
    test::WriteFile(longest, "x");
    EXPECT_EQ(test::ReadFile(longest), "x");
    EXPECT_THROW(test::WriteFile(longest + "e", "x"), std::exception) << "a longer name was taken";
    // The letters take 1, 2, 3 and 4 bytes in UTF-8, and size() of the view counts those bytes, so
    // each length of encoding is tried once.
    for (const std::string_view letter : {"e", "é", "王", "😀"}) {
        std::size_t pos = 0;
        EXPECT_EQ(platform::FileNameUnits(NextCodePoint(letter, pos)), letter.size()) << letter;
    }
}

// Same shape as LockRefusal, with the same need for lambdas without captures.
struct FolderRefusal {
    const char* label;
    void (*prepare)();  // puts something that is no folder under the name "sortie"
    const char* reason;
};

class MakeFoldersRefusal : public testing::TestWithParam<FolderRefusal> {};

// What is in the way is named as it is: a link is said to be one.
TEST_P(MakeFoldersRefusal, SaysWhatHasTheName) {
    test::ScratchDirectory scratch;
    GetParam().prepare();
    try {
        platform::MakeFolders("sortie");
        ADD_FAILURE() << "no exception";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.reason(), GetParam().reason);
    }
    // Tells something in the ADanglingLink row, whose link leads to "nowhere"; the other rows
    // never use that name.
    EXPECT_FALSE(fs::exists("nowhere")) << "made through the link";
}

// The two link rows share one reason: a link to a file and a link to nothing both fail to lead to
// a folder.
INSTANTIATE_TEST_SUITE_P(
    Table, MakeFoldersRefusal,
    testing::Values(FolderRefusal{"AFile", [] { test::WriteFile("sortie", ""); }, "un fichier porte ce nom"},
                    FolderRefusal{"ADanglingLink", [] { fs::create_symlink("nowhere", "sortie"); },
                                  "un lien symbolique porte ce nom, et il ne mène à aucun dossier"},
                    FolderRefusal{"ALinkToAFile",
                                  [] {
                                      test::WriteFile("file", "");
                                      fs::create_symlink("file", "sortie");
                                  },
                                  "un lien symbolique porte ce nom, et il ne mène à aucun dossier"}),
    [](const testing::TestParamInfo<FolderRefusal>& testInfo) { return testInfo.param.label; });

// The accepted counterpart of the refusals above, with the link as the last part of the path and
// then in the middle, where the new folder must land in the real one.
TEST(MakeFolders, ALinkToAFolderIsThatFolder) {
    test::ScratchDirectory scratch;
    fs::create_directory("real");
    fs::create_symlink("real", "sortie");
    EXPECT_NO_THROW(platform::MakeFolders("sortie"));
    EXPECT_NO_THROW(platform::MakeFolders("sortie/classe"));
    EXPECT_TRUE(fs::is_directory("real/classe"));
}

// A batch's folder goes with its links, never what they lead to: neither a
// link under the folder's name nor one inside it loses the user a file.
TEST(RemoveFolderIgnoringResult, FollowsNoLink) {
    test::ScratchDirectory scratch;
    fs::create_directories("user/kept");
    test::WriteFile("user/notes.txt", "the user's");
    fs::create_directory("lot");
    // A relative target is resolved from the folder holding the link, hence the ".." here and in
    // the next line but not for "link", which sits beside "user".
    fs::create_symlink("../user/notes.txt", "lot/pg_0001.pdf");
    fs::create_symlink("../user", "lot/folder");
    fs::create_symlink("user", "link");
    platform::RemoveFolderIgnoringResult("link");
    platform::RemoveFolderIgnoringResult("lot");
    // symlink_status looks at the entry itself. A plain exists would follow the link, and would
    // report a leftover one as gone if its target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status("lot")));
    EXPECT_FALSE(fs::exists(fs::symlink_status("link")));
    EXPECT_EQ(test::ReadFile("user/notes.txt"), "the user's");
    EXPECT_TRUE(fs::is_directory("user/kept"));
}

// The C library words these in English; the user reads French.
TEST(DescribeSystemError, SaysTheFailuresOfAStreamInFrench) {
    EXPECT_EQ(platform::DescribeSystemError(EBADF),
              "le fichier n’est pas ouvert (l’entrée standard est-elle fermée ?)");
    EXPECT_EQ(platform::DescribeSystemError(EINTR), "l’opération a été interrompue");
    // EDOM stands for the errors without a sentence of their own, which are given by number.
    EXPECT_EQ(platform::DescribeSystemError(EDOM), "erreur du système n° " + std::to_string(EDOM));
}

TEST(OpenWithDefaultViewer, ReturnsAtOnceAndLeavesNoChildBehind) {
    test::ScratchDirectory scratch;
    fs::create_directory("bin");
    // The script holds until "release" appears, which the test creates only after its checks. A
    // call that waited for the viewer would therefore never return.
    test::WriteScript("bin/xdg-open", "while [ ! -e release ]; do sleep 0.02; done; echo \"$*\" > viewer.log");
    test::PathOverride path((scratch.path() / "bin").string() + ":/usr/bin:/bin");

    platform::OpenWithDefaultViewer("output.pdf");

    EXPECT_FALSE(fs::exists("viewer.log")) << "the viewer is still waiting, so the call did not wait for it";
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and its pid for one that has ended;
    // -1 with ECHILD means there is none. The viewer is still running here, so it must not be a
    // child of this process. Clearing errno first keeps an older ECHILD from passing the check.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a child of the program is left to reap";

    test::WriteFile("release", "");
    // Waits at most 500 times 20 ms, about ten seconds, and stops as soon as the log appears.
    for (int i = 0; i < 500 && !fs::exists("viewer.log"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(test::ReadFile("viewer.log"), "output.pdf\n");
}

}  // namespace
}  // namespace tamsel
