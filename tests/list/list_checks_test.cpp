// What is checked once before the rows: the merged file's name against the
// files it would replace.

#include "list/list_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::WriteFile;

// merged is a path from the working folder, not from outputFolder. problem is the whole reason
// expected, and is empty when the name may be used.
struct MergedCase {
    const char* label;
    std::string outputFolder;
    std::string merged;
    std::string problem;
};

class MergedName : public testing::TestWithParam<MergedCase> {};

TEST_P(MergedName, NeverReplacesTheFormTheListOrACertificate) {
    const MergedCase& c = GetParam();
    test::ScratchDirectory scratch;
    // The form and the list exist on disk, but no certificate does: a clash with a certificate has
    // to be found from the planned names, before anything is made.
    std::filesystem::create_directory("classe");
    WriteFile("classe/diplome.pdf", "%PDF-1.4 the form");
    WriteFile("classe.csv", "Dupont;Jean\nMartin;Paul\n");
    ListJob job;
    job.formName = "classe/diplome.pdf";
    job.listName = "classe.csv";
    job.outputFolder = c.outputFolder;
    job.printFileName = c.merged;
    const std::vector<ListRow> rows = {{1, "Dupont", "Jean"}, {2, "Martin", "Paul"}};
    EXPECT_EQ(
        test::ReasonOf(CheckMergedName(job, *job.printFileName, rows, {"Dupont Jean.pdf", "Martin Paul (2).pdf"})),
        c.problem);
}

const std::string kRefused = "le fichier à imprimer « ";

// Paths are compared by what they point to, not by spelling: "./classe//diplome.pdf" is still the
// form, and "Diplômes/" with its final slash is the same folder as "Diplômes". Certificates are
// also matched without regard to case, so "DUPONT JEAN.pdf" clashes with "Dupont Jean.pdf", as it
// would on a file system that ignores case. The same file name in another folder is no clash, as
// the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Table, MergedName,
    testing::Values(MergedCase{"Elsewhere", "Diplômes", "tous.pdf", ""},
                    MergedCase{"TheForm", "Diplômes", "classe/diplome.pdf",
                               kRefused + "classe/diplome.pdf » remplacerait le modèle."},
                    MergedCase{"TheFormSpeltOtherwise", "Diplômes", "./classe//diplome.pdf",
                               kRefused + "./classe//diplome.pdf » remplacerait le modèle."},
                    MergedCase{"TheList", "Diplômes", "classe.csv", kRefused + "classe.csv » remplacerait la liste."},
                    MergedCase{"ACertificate", "Diplômes", "Diplômes/Martin Paul (2).pdf",
                               kRefused +
                                   "Diplômes/Martin Paul (2).pdf » remplacerait le diplôme de la ligne 2 (Martin "
                                   "Paul) : choisissez un autre nom pour le fichier à imprimer."},
                    MergedCase{"ACertificateInOtherCase", "Diplômes/", "./Diplômes/DUPONT JEAN.pdf",
                               kRefused + "./Diplômes/DUPONT JEAN.pdf » remplacerait le diplôme de la ligne 1 (Dupont "
                                          "Jean) : choisissez un autre nom pour le fichier à imprimer."},
                    MergedCase{"ACertificateInTheWorkingFolder", ".", "Dupont Jean.pdf",
                               kRefused + "Dupont Jean.pdf » remplacerait le diplôme de la ligne 1 (Dupont Jean) : "
                                          "choisissez un autre nom pour le fichier à imprimer."},
                    MergedCase{"ACertificatesNameInAnotherFolder", "Diplômes", "impression/Dupont Jean.pdf", ""}),
    [](const testing::TestParamInfo<MergedCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel
