// Names of files and folders put together and taken apart: a backslash
// separates folders on Windows only.

#include "folders/paths.h"

#include <gtest/gtest.h>

#include "platform/folders.h"

namespace tamsel {
namespace {

// One call of a path function and its result on each system. `take` has a single argument, so the
// functions that need a file name too are wrapped below with "D.pdf" fixed.
struct PathCase {
    const char* label;
    std::string (*take)(const std::string&);
    const char* path;
    const char* onPosix;
    const char* onWindows;
};

// Unlike JoinPath, it is tried with ".", which must vanish: the result is "D.pdf", not "./D.pdf".
std::string PutInFolder(const std::string& folder) { return InFolder(folder, "D.pdf"); }
std::string JoinedWithD(const std::string& folder) { return JoinPath(folder, "D.pdf"); }

class Paths : public testing::TestWithParam<PathCase> {};

TEST_P(Paths, AreTakenApartAsTheSystemSeparatesFolders) {
    const PathCase& c = GetParam();
    EXPECT_EQ(c.take(c.path), platform::IsFolderSeparator('\\') ? c.onWindows : c.onPosix) << c.path;
}

// On POSIX a backslash is an ordinary character, so "sortie\" still needs a slash after it. On
// Windows a joined path follows the separators it has: "C:\Classe" gets a backslash, a path
// containing a slash gets a slash. A root keeps its separator, since "C:" alone would mean the
// drive's current folder.
INSTANTIATE_TEST_SUITE_P(
    Table, Paths,
    testing::Values(
        PathCase{"FolderOfAName", FolderOf, "liste.csv", "", ""},
        PathCase{"FolderOfAPath", FolderOf, "/home/a/liste.csv", "/home/a", "/home/a"},
        PathCase{"FolderOfTheRoot", FolderOf, "/liste.csv", "/", "/"},
        PathCase{"FolderOfAWindowsPath", FolderOf, "C:\\Classe\\liste.csv", "", "C:\\Classe"},
        PathCase{"FolderOfADrivesRoot", FolderOf, "C:\\liste.csv", "", "C:\\"},
        PathCase{"FolderOfMixedSeparators", FolderOf, "a/b\\c.csv", "a", "a/b"},
        PathCase{"NameWithABackslash", FileNameOf, "impr\\tout.pdf", "impr\\tout.pdf", "tout.pdf"},
        PathCase{"NameInAFolder", FileNameOf, "impr/tout.pdf", "tout.pdf", "tout.pdf"},
        PathCase{"InTheWorkingFolder", PutInFolder, ".", "D.pdf", "D.pdf"},
        PathCase{"InAFolderEndingWithABackslash", PutInFolder, "sortie\\", "sortie\\/D.pdf", "sortie\\D.pdf"},
        PathCase{"JoinedToNothing", JoinedWithD, "", "D.pdf", "D.pdf"},
        PathCase{"JoinedToAPath", JoinedWithD, "/home/a", "/home/a/D.pdf", "/home/a/D.pdf"},
        PathCase{"JoinedToTheRoot", JoinedWithD, "/", "/D.pdf", "/D.pdf"},
        PathCase{"JoinedToAWindowsPath", JoinedWithD, "C:\\Classe", "C:\\Classe/D.pdf", "C:\\Classe\\D.pdf"},
        PathCase{"JoinedToADrivesRoot", JoinedWithD, "C:\\", "C:\\/D.pdf", "C:\\D.pdf"},
        PathCase{"JoinedToMixedSeparators", JoinedWithD, "C:/Classe\\x", "C:/Classe\\x/D.pdf", "C:/Classe\\x/D.pdf"}),
    [](const testing::TestParamInfo<PathCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
