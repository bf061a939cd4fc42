// What is checked once before the rows: the form's fields as the form filler
// reads them, and the merged file's name against the files it would replace.

#include "list/list_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/list/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::WriteFile;

// What the form filler says of the form's fields, and how the check reads it.
struct FieldsCase {
    const char* label;
    ToolResult answer;
    std::string problem;
};

ToolResult Answered(std::string fields) {
    ToolResult result;
    result.text = fields;
    result.succeeded = fields.empty();
    result.answer = std::move(fields);
    return result;
}

ToolResult Failed(std::string text) {
    ToolResult result;
    result.text = std::move(text);
    return result;
}

const std::string kBoth = "---\nFieldType: Text\nFieldName: TextBox\n---\nFieldType: Text\nFieldName: TextBox1\n";
const std::string kUnfit =
    " : les diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, "
    "ne convient pas.";

class FormFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(FormFields, AreReadOnceAndAFormWithoutThemIsRefused) {
    const FieldsCase& c = GetParam();
    std::vector<std::vector<std::string>> asked;
    const ToolRunner run = [&](const std::vector<std::string>& words, const std::atomic<bool>&) {
        asked.push_back(words);
        return c.answer;
    };
    const std::atomic<bool> cancel{false};
    const Result<std::vector<std::string>> read = ReadFormFields(run, "/opt/pdftk.exe", "classe/diplome.pdf", cancel);
    EXPECT_EQ(read.ok() ? std::string() : read.reason(), c.problem);
    EXPECT_EQ(
        asked,
        (std::vector<std::vector<std::string>>{{"/opt/pdftk.exe", "classe/diplome.pdf", "dump_data_fields_utf8"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormFields,
    testing::Values(
        FieldsCase{"BothFields", Answered(kBoth), ""},
        FieldsCase{"BothWithWindowsLineEnds",
                   Answered("---\r\nFieldName: TextBox1\r\nFieldFlags: 0\r\n---\r\nFieldName: TextBox\r\n"), ""},
        FieldsCase{"AndOthers", Answered("FieldName: Ecole\nFieldName: TextBox\nFieldName: TextBox1\n"), ""},
        FieldsCase{"Flattened", Answered(""),
                   "le modèle « classe/diplome.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » "
                   "(la date)" +
                       kUnfit},
        FieldsCase{"DateFieldRenamed", Answered("FieldName: TextBox\nFieldName: Date\n"),
                   "le modèle « classe/diplome.pdf » n’a pas le champ « TextBox1 » (la date)" + kUnfit},
        FieldsCase{"NameFieldRenamed", Answered("FieldName: Nom\nFieldName: TextBox1\n"),
                   "le modèle « classe/diplome.pdf » n’a pas le champ « TextBox » (le nom)" + kUnfit},
        FieldsCase{"OnlyAlike", Answered("FieldName: TextBox10\nFieldName: MyTextBox\nFieldValue: TextBox1\n"),
                   "le modèle « classe/diplome.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » "
                   "(la date)" +
                       kUnfit},
        FieldsCase{"UnreadableForm", Failed("Error: Failed to open input PDF file: \n   classe/diplome.pdf\nDone.\n"),
                   "impossible de lire les champs du modèle « classe/diplome.pdf » :\nError: Failed to open input "
                   "PDF file: \n   classe/diplome.pdf\nDone."},
        FieldsCase{"SilentFailure", Failed("l’outil de remplissage a échoué sans rien dire (code de sortie 1)"),
                   "impossible de lire les champs du modèle « classe/diplome.pdf » : l’outil de remplissage a échoué "
                   "sans rien dire (code de sortie 1)."}),
    [](const testing::TestParamInfo<FieldsCase>& testInfo) { return testInfo.param.label; });

TEST(FormFieldsCheck, InterruptedSaysNothing) {
    std::atomic<bool> cancel{false};
    const ToolRunner run = [&cancel](const std::vector<std::string>&, const std::atomic<bool>&) {
        cancel = true;
        ToolResult result;
        result.cancelled = true;
        return result;
    };
    const Result<std::vector<std::string>> read = ReadFormFields(run, "pdftk.exe", "diplome.pdf", cancel);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->empty());
}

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
