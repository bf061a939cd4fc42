// tamsel-liste from its arguments to its exit status, with a stand-in form
// filler: what is checked once before the rows, the summary, the statuses.

#include "list/list_program.h"
#include "list/list_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "list/certificate_check.h"
#include "list/certificate_register.h"
#include "list/list_checks.h"
#include "list/sha256.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/workbook_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeFormFiller;
using test::Utf8Path;
using test::WriteFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

// A constant clock, so nothing in a run that depends on the time can differ between two runs of
// the tests.
std::int64_t FixedTime() { return 1717236000; }

// GoogleTest builds a new fixture for each test, so the recorded text, looked-up names and filler
// calls start empty. The services hold lambdas that capture this fixture and a pointer to its
// cancel flag, so they must not be used after the fixture is gone.
class ListProgram : public testing::Test {
protected:
    void SetUp() override {
        // These few bytes are enough of a form for the tests that don't depend on its contents.
        // The beginning matters: a case further down writes "hello" here instead and the program
        // refuses it as not being a PDF.
        WriteFile("diplome.pdf", "%PDF-1.4 a form");
        // Text is appended, so a test that calls Run twice and compares the whole output must
        // clear the string in between.
        services.output = [this](std::string_view text) { output += text; };
        services.errors = [this](std::string_view text) { errors += text; };
        services.processors = 4;
        // The name is recorded before the answer is chosen, so a failed search is seen too. The
        // invented folder in the result lets a test tell the path found from the bare name asked
        // for.
        services.findProgram = [this](const std::string& name) -> std::optional<std::string> {
            looked.push_back(name);
            if (!toolPresent) return std::nullopt;
            return "/somewhere/" + name;
        };
        // Commands go to the fake filler, which records their words in calls, instead of starting
        // a program.
        services.run = filler.Runner();
        // Passed by address: setting the fixture's flag while Run is under way is seen by the
        // program. The interruption test hands the same flag to the filler.
        services.cancel = &cancel;
        services.now = FixedTime;
    }

public:
    // Public, like the members below, because the table's arrange functions and the parameterized
    // tests reach them through a plain ListProgram reference. C++ refuses protected access through
    // the base type from a derived test class.
    int Run(const std::vector<std::string>& arguments) { return RunListProgram(arguments, services); }

    // Declared first, so it is built before the other members and destroyed after them.
    test::ScratchDirectory scratch;
    FakeFormFiller filler;
    std::atomic<bool> cancel{false};
    ListServices services;
    std::string output;
    std::string errors;
    std::vector<std::string> looked;
    // Set to false to make findProgram answer that the form filler is not installed.
    bool toolPresent = true;
};

TEST_F(ListProgram, EveryRowMadeIsStatusZero) {
    WriteFile("classe.csv", "Nom;Prénom\r\nDupont;Hélène\r\nMartin;Paul\r\n");
    EXPECT_EQ(Run({"classe.csv", "-m", "tous.pdf"}), 0) << output << errors;
    EXPECT_TRUE(fs::exists(Utf8Path("Diplômes/Dupont Hélène.pdf")));
    EXPECT_TRUE(fs::exists("tous.pdf"));
    // The whole text is compared, so a stray warning or progress line would fail the test. The
    // page count follows from the two certificates of one page each.
    EXPECT_EQ(output,
              "2 diplômes faits sur 2, dans le dossier « Diplômes ».\n"
              "Tous les diplômes faits sont dans « tous.pdf », à imprimer (2 pages).\n");
    EXPECT_EQ(errors, "");
    // One name in the list means one search for the whole run, although there are two rows and a
    // merge to do.
    EXPECT_EQ(looked, (std::vector<std::string>{"pdftk.exe"}));
    // The first word of the command must be the path that findProgram returned, not the name it
    // was asked for.
    EXPECT_EQ(filler.calls.front()[0], "/somewhere/pdftk.exe");
}

// A row the form cannot print is named with its line and the letters, the
// others are made, and the status says a row failed.
TEST_F(ListProgram, ARowTheFormCannotPrintIsToldByItsLineAndStatusOne) {
    // The real template replaces the short text from SetUp, since the refusal depends on which
    // letters the form can print.
    WriteFile("diplome.pdf", test::ReadFile(TAMSEL_TEMPLATE));
    WriteFile("classe.csv", "Nom;Prénom\r\nDupont;Hélène\r\n李;小龍\r\nMartin;Paul\r\n");
    EXPECT_EQ(Run({"classe.csv"}), 1) << output << errors;
    EXPECT_EQ(output,
              "Échec à la ligne 3 (李 小龍) : le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »\n"
              "2 diplômes faits sur 3, dans le dossier « Diplômes ».\n"
              "1 ligne en échec :\n"
              "  ligne 3, 李 小龍 : le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »\n");
    EXPECT_EQ(errors, "");
}

// Both sheets have the same header and one different pupil, so the certificate made shows which
// sheet was read. The table of impossible runs uses it too, to check the sheet names listed in a
// refusal.
const std::string kTwoClasses =
    test::MakeOds({{"3A", test::OdsRow({"Nom", "Prénom"}) + test::OdsRow({"Dupont", "Hélène"})},
                   {"3B", test::OdsRow({"Nom", "Prénom"}) + test::OdsRow({"Martin", "Paul"})}});

TEST_F(ListProgram, AWorkbookGivesTheSheetAskedForAndTheSummaryNamesIt) {
    WriteFile("classes.ods", kTwoClasses);
    // No sheet is named "2", so the argument is taken as a position counted from 1: the second
    // sheet, 3B, which holds Martin Paul.
    EXPECT_EQ(Run({"--feuille", "2", "classes.ods"}), 0) << output << errors;
    EXPECT_TRUE(fs::exists(Utf8Path("Diplômes/Martin Paul.pdf")));
    EXPECT_FALSE(fs::exists(Utf8Path("Diplômes/Dupont Hélène.pdf")));
    EXPECT_EQ(output,
              "1 diplôme fait sur 1, dans le dossier « Diplômes ».\n"
              "La liste est la feuille « 3B » du classeur.\n");
}

// Flattened certificates of the real form are made by batches, one by one
// when asked.
TEST_F(ListProgram, TheCertificatesAreFilledByBatchesUnlessAskedOneByOne) {
    WriteFile("diplome.pdf", test::ReadFile(TAMSEL_TEMPLATE));
    WriteFile("classe.csv", "Nom;Prénom\r\nDupont;Hélène\r\nMartin;Paul\r\nDurand;Luc\r\n");
    // Counts the commands whose third word, after the program and the form, is the operation
    // fill_form. Merges and other operations are left out. Each recorded command must have at
    // least three words for this index to be valid.
    const auto fills = [this] {
        return std::count_if(filler.calls.begin(), filler.calls.end(),
                             [](const std::vector<std::string>& words) { return words[2] == "fill_form"; });
    };
    EXPECT_EQ(Run({"classe.csv"}), 0) << output << errors;
    // Three certificates come out of a single fill command here, where the second run below needs
    // three.
    EXPECT_EQ(fills(), 1);
    // Without this the second count would include the first run's fill and give 4 instead of 3.
    filler.calls.clear();
    EXPECT_EQ(Run({"--une-par-une", "classe.csv"}), 0) << output << errors;
    EXPECT_EQ(fills(), 3);
}

TEST_F(ListProgram, FailedAndBadRowsAreStatusOneAndListedWithTheirLinesNamesAndTexts) {
    WriteFile("classe.csv", "Dupont;Jean\nMartin;Paul\nDurand;Luc\nPetit;" + std::string(1001, 'x') + "\nRoux;Zoé\n");
    // Two lines of error with a Windows line end: the message given at once keeps the first line
    // and marks the cut with "…", while the summary prints both lines, indented, without the
    // carriage return.
    filler.saysInstead["Martin Paul"] = "Error: something\r\nUnable to fill";
    // The key spells é as the single byte E9, its Latin-1 form, although the list is in UTF-8: the
    // fake matches the name as it reaches the filler. The messages expected below still show it in
    // UTF-8.
    filler.saysInstead["Roux Zo\xE9"] = "Error: other";
    services.outputIsTerminal = false;
    // One job at a time keeps the two failure lines in the order of the rows; with several, the
    // exact comparison below could fail by chance.
    EXPECT_EQ(Run({"-o", "Sortie", "-j", "1", "classe.csv"}), 1) << output << errors;
    EXPECT_EQ(output.find('\r'), std::string::npos) << "no redraws when the output is not a terminal";
    EXPECT_EQ(output,
              "Ligne 4 ignorée : une cellule dépasse 1 000 caractères.\n"
              "Échec à la ligne 2 (Martin Paul) : Error: something …\n"
              "Échec à la ligne 5 (Roux Zoé) : Error: other\n"
              "2 diplômes faits sur 5, dans le dossier « Sortie ».\n"
              "3 lignes en échec :\n"
              "  ligne 2, Martin Paul :\n"
              "      Error: something\n"
              "      Unable to fill\n"
              "  ligne 4 : une cellule dépasse 1 000 caractères\n"
              "  ligne 5, Roux Zoé : Error: other\n");
}

TEST_F(ListProgram, NothingMadeIsStatusTwo) {
    WriteFile("classe.csv", "Martin;Paul\n");
    // The only row fails, so nothing is made and the status is 2; a failure among rows that
    // succeed gives 1.
    filler.saysInstead["Martin Paul"] = "Error";
    EXPECT_EQ(Run({"classe.csv"}), 2);
    // French takes the singular after zero, so the text is "0 diplôme fait" and not a plural.
    EXPECT_NE(output.find("0 diplôme fait sur 1"), std::string::npos) << output;
}

TEST_F(ListProgram, OnATerminalTheProgressLineIsRedrawnAndClearedBeforeTheSummary) {
    WriteFile("classe.csv", "Dupont;Jean\nMartin;Paul\n");
    services.outputIsTerminal = true;
    EXPECT_EQ(Run({"classe.csv", "-j", "1"}), 0);
    EXPECT_NE(output.find("\r2/2"), std::string::npos) << output;
    // The count is of rows finished, so the first row is shown by name while the count is still 0
    // out of 2.
    EXPECT_NE(output.find("\r0/2  Dupont Jean"), std::string::npos) << output;
    // Progress must return to the start of the line with \r and add no line end. The single \n
    // belongs to the one-line summary; a progress line ending in \n would raise the count.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line, redrawn: " << output;
    EXPECT_NE(output.find("\r2 diplômes faits sur 2"), std::string::npos) << "the summary starts a clean line";
}

TEST_F(ListProgram, AnInterruptionIsNotSuccess) {
    WriteFile("classe.csv", "A;a\nB;b\nC;c\nD;d\nE;e\n");
    // With one job, row A is finished when the flag is raised at row B. B itself is not counted as
    // made, so B, C, D and E are the 4 rows of the message. The merged file asked for with -m is
    // given up as well.
    filler.interruptAt = "B b";
    filler.interrupt = &cancel;
    EXPECT_EQ(Run({"classe.csv", "-j", "1", "-m", "tous.pdf"}), 1);
    EXPECT_NE(output.find("Interrompu : 4 lignes n’ont pas été faites, et le fichier à imprimer non plus."),
              std::string::npos)
        << output;
}

// One way to make the whole run impossible. The arrange function may be null; otherwise it runs
// after the usual form and list are written, so it can replace them. The saying is looked for
// anywhere in the error text, so it may be just a part of the message.
struct StopCase {
    const char* label;
    std::vector<std::string> arguments;
    std::function<void(ListProgram&)> arrange;
    std::string saying;
};

// What makes the whole run impossible is found once, before any row, and
// nothing is made: status 2, a French line on the error stream.
TEST_F(ListProgram, WhatStopsEverythingIsFoundBeforeTheRows) {
    // Some entries need care when edited. The truncated workbook carries the s suffix because its
    // bytes include zeros, and a plain literal would stop at the first one. The names kept by
    // Tamsel are refused whatever their case, as .TAMSEL-liste.lock shows. A list holding only
    // separators or only a header counts as having no names.
    const std::vector<StopCase> cases = {
        {"usage", {"-j", "zéro", "classe.csv"}, nullptr, "« zéro » n’est pas un nombre"},
        {"form filler missing",
         {"classe.csv"},
         [](ListProgram& t) { t.toolPresent = false; },
         "Le programme « pdftk.exe » est introuvable."},
        {"form missing",
         {"-f", "autre.pdf", "classe.csv"},
         nullptr,
         "impossible de lire le modèle « autre.pdf » : le fichier n’existe pas"},
        {"form not a PDF",
         {"classe.csv"},
         [](ListProgram&) { WriteFile("diplome.pdf", "hello"); },
         "le modèle « diplome.pdf » n’est pas un fichier PDF"},
        {"form is a folder",
         {"-f", "dossier", "classe.csv"},
         [](ListProgram&) { fs::create_directory("dossier"); },
         "impossible de lire le modèle « dossier » : un dossier porte ce nom"},
        {"list missing", {"absente.csv"}, nullptr, "impossible de lire la liste « absente.csv »"},
        {"list empty",
         {"vide.csv"},
         [](ListProgram&) { WriteFile("vide.csv", "\r\n;;\r\n"); },
         "la liste « vide.csv » ne contient aucun nom"},
        {"header alone",
         {"vide.csv"},
         [](ListProgram&) { WriteFile("vide.csv", "Nom;Prénom\r\n"); },
         "la liste « vide.csv » ne contient aucun nom"},
        {"the form given as the list",
         {"diplome.pdf"},
         nullptr,
         "la liste « diplome.pdf » n’a pas été lue : c’est un fichier PDF, sans doute le modèle du diplôme"},
        {"a spreadsheet's file cut short",
         {"classe.ods"},
         [](ListProgram&) { WriteFile("classe.ods", "PK\x03\x04\x14\x00\x00\x08mimetype"s); },
         "la liste « classe.ods » n’a pas été lue : le classeur est abîmé ou incomplet (la fin de l’archive zip "
         "manque : fichier coupé ?)"},
        {"an unknown sheet",
         {"--feuille", "Profs", "classe.ods"},
         [](ListProgram&) { WriteFile("classe.ods", kTwoClasses); },
         "la liste « classe.ods » n’a pas été lue : le classeur n’a pas de feuille « Profs » ; ses feuilles : « 3A », "
         "« 3B » (ou leur numéro, de 1 à 2)"},
        {"a header naming the family name alone",
         {"classe.csv"},
         [](ListProgram&) { WriteFile("classe.csv", "Classe;Nom\nCM2;Dupont\n"); },
         "la liste « classe.csv » n’a pas été lue : l’en-tête (« Classe », « Nom ») nomme la colonne du nom"},
        {"standard input interrupted",
         {"-"},
         [](ListProgram& t) { t.services.readInput = [](std::size_t) { return std::nullopt; }; },
         "interrompu pendant la lecture de la liste : aucun diplôme n’a été fait."},
        {"standard input unreadable",
         {"-"},
         [](ListProgram& t) {
             // The return type is written out because the body only throws, and would otherwise be
             // deduced as void. An empty optional, as in the case before, means an interruption;
             // an exception means a read failure, whose text ends the message.
             t.services.readInput = [](std::size_t) -> std::optional<platform::FileStart> {
                 throw platform::FileError("le descripteur de fichier est invalide");
             };
         },
         "impossible de lire la liste de l’entrée standard : le descripteur de fichier est invalide."},
        {"output folder is a file",
         {"-o", "fichier", "classe.csv"},
         [](ListProgram&) { WriteFile("fichier", ""); },
         "impossible de créer le dossier « fichier » : un fichier porte ce nom"},
        {"form without its fields",
         {"classe.csv"},
         [](ListProgram& t) { t.filler.formFields = ""; },
         "le modèle « diplome.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date)"},
        {"form with a field renamed",
         {"classe.csv"},
         [](ListProgram& t) { t.filler.formFields = "FieldName: TextBox\nFieldName: Date\n"; },
         "le modèle « diplome.pdf » n’a pas le champ « TextBox1 » (la date)"},
        {"merged file is the form",
         {"classe.csv", "-m", "diplome.pdf"},
         nullptr,
         "le fichier à imprimer « diplome.pdf » remplacerait le modèle."},
        {"merged file is the list",
         {"classe.csv", "-m", "classe.csv"},
         nullptr,
         "le fichier à imprimer « classe.csv » remplacerait la liste."},
        {"merged file is a certificate",
         {"classe.csv", "-m", "Diplômes/Dupont Jean.pdf"},
         nullptr,
         "le fichier à imprimer « Diplômes/Dupont Jean.pdf » remplacerait le diplôme de la ligne 1 (Dupont Jean)"},
        {"merged file is a folder",
         {"classe.csv", "-m", "."},
         nullptr,
         "le fichier à imprimer « . » est un dossier : donnez le nom d’un fichier, par exemple « ./Diplômes à "
         "imprimer.pdf »."},
        {"merged file is the record",
         {"classe.csv", "-m", "Diplômes/.tamsel-diplomes"},
         nullptr,
         "le fichier à imprimer « Diplômes/.tamsel-diplomes » porterait un nom que Tamsel garde pour ses propres "
         "fichiers"},
        {"merged file is a lock in other case",
         {"classe.csv", "-m", ".TAMSEL-liste.lock"},
         nullptr,
         "le fichier à imprimer « .TAMSEL-liste.lock » porterait un nom que Tamsel garde"},
        {"merged file is a temporary",
         {"classe.csv", "-m", ".tamsel-12-3.pdf"},
         nullptr,
         "le fichier à imprimer « .tamsel-12-3.pdf » porterait un nom que Tamsel garde"},
        {"date text with an unclosed brace",
         {"-d", "Lyon, le {jour} {mois} {année", "classe.csv"},
         nullptr,
         "le texte de la date n’est pas valable : une accolade « { » n’est pas fermée"},
        {"a QR code the same on every certificate",
         {"--code", "--qr", "https://ecole.fr/verif", "classe.csv"},
         nullptr,
         "le modèle de l’adresse du code QR « https://ecole.fr/verif » ne contient ni {code} ni {numéro}"},
        {"a form without the QR code's place",
         {"--code", "--qr", "https://ecole.fr/verif?c={code}", "classe.csv"},
         nullptr,
         "le modèle « diplome.pdf » n’a pas de place « QR » pour le code QR (un champ de ce nom, vide, dont le cadre "
         "est la place) : tamsel-modele --qr X,Y,L en donne une à un dessin."},
    };
    for (const StopCase& c : cases) {
        // A new folder for each case, so that a file left by one case, such as a folder or a file
        // named like the output, cannot change the result of the next.
        test::ScratchDirectory inner;
        // SetUp wrote its form in the outer folder, so the form is written again here, with a list
        // of one valid row. Each case then differs from a run that would work only by its
        // arguments and its arrange function.
        WriteFile("diplome.pdf", "%PDF-1.4 a form");
        WriteFile("classe.csv", "Dupont;Jean\n");
        // The fixture is shared by the whole loop, so what one case changes must be put back
        // before the next. A new case that alters another member, and whose change would matter to
        // later ones, needs a line here.
        toolPresent = true;
        // A new filler supplies the default fields, which keeps this line right if those defaults
        // change.
        filler.formFields = FakeFormFiller().formFields;
        output.clear();
        errors.clear();
        if (c.arrange) c.arrange(*this);
        // Read after arrange, so the files compared at the end are the ones the program was given.
        // This matters most for the cases where the merged file has the name of the form or of the
        // list.
        const std::string form = test::ReadFile("diplome.pdf");
        const std::string list = test::ReadFile("classe.csv");
        EXPECT_EQ(Run(c.arguments), 2) << c.label;
        EXPECT_TRUE(errors.starts_with("tamsel-liste : ")) << c.label << ": " << errors;
        EXPECT_NE(errors.find(c.saying), std::string::npos) << c.label << ": " << errors;
        EXPECT_EQ(output, "") << c.label;
        // The recorded calls are not cleared between cases, so a command run in one case fails
        // that case and the ones after it; look at the first label reported.
        EXPECT_TRUE(filler.calls.empty()) << c.label;
        EXPECT_FALSE(fs::exists(Utf8Path("Diplômes"))) << c.label << ": nothing is made, not even the folder";
        EXPECT_EQ(test::ReadFile("diplome.pdf"), form) << c.label;
        EXPECT_EQ(test::ReadFile("classe.csv"), list) << c.label;
    }
}

struct KeptCase {
    // GoogleTest makes it part of the test's name, so it may hold only letters, digits and
    // underscores, without spaces, and must be unique in the table.
    const char* label;
    std::vector<std::string> arguments;
    std::string list;
    std::string kept;         // a file of the user's, kept
    std::string certificate;  // the name the row's certificate took instead
    std::string said;         // the summary's line for it
};

// ListProgram already derives from testing::Test, so only the parameter interface is added;
// deriving from TestWithParam would bring in a second Test base.
class KeptFile : public ListProgram, public testing::WithParamInterface<KeptCase> {};

// A file that no list run made keeps its name: the form beside the list, a
// PDF of the user's in the output folder.
TEST_P(KeptFile, TakesNoCertificatesPlaceAndTheSummarySaysSo) {
    const KeptCase& c = GetParam();
    ListProgram& program = *this;
    fs::create_directory(Utf8Path("Diplômes"));
    WriteFile(Utf8Path("Diplômes/Dupont Jean.pdf"), "%PDF-1.4 the user's");
    // The form exists since SetUp and the PDF in Diplômes was written just above, so only the two
    // print-file cases reach this block.
    if (!fs::exists(Utf8Path(c.kept))) {
        // A bare name such as "Budget 2025.pdf" has an empty parent path and needs no folder,
        // while "Diplômes2/3B.pdf" does.
        if (Utf8Path(c.kept).has_parent_path()) fs::create_directories(Utf8Path(c.kept).parent_path());
        WriteFile(Utf8Path(c.kept), "%PDF-1.4 the user's");
    }
    WriteFile("classe.csv", c.list);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("classe.csv");
    // Taking another name is not a failure: the status stays 0 and only the summary tells it.
    EXPECT_EQ(program.Run(arguments), 0) << program.output << program.errors;
    EXPECT_NE(program.output.find(c.said), std::string::npos) << program.output;
    EXPECT_TRUE(fs::exists(Utf8Path(c.certificate))) << c.certificate;
    // The form keeps the text SetUp gave it; the other kept files have the text written in this
    // test.
    const std::string before = c.kept == "diplome.pdf" ? "%PDF-1.4 a form" : "%PDF-1.4 the user's";
    EXPECT_EQ(test::ReadFile(Utf8Path(c.kept)), before);
    // Run again: the certificate made is replaced, the file kept still is not.
    program.output.clear();
    EXPECT_EQ(program.Run(arguments), 0) << program.output << program.errors;
    EXPECT_EQ(test::ReadFile(Utf8Path(c.kept)), before);
    // The last 8 bytes, " (2).pdf", are cut and " (3).pdf" put in their place: "Diplômes/Dupont
    // Jean (2).pdf" gives "Diplômes/Dupont Jean (3).pdf". That file would appear if the second run
    // took its own earlier certificate for one of the user's. The certificate of a new case must
    // therefore end in " (2).pdf".
    EXPECT_FALSE(fs::exists(Utf8Path(c.certificate.substr(0, c.certificate.size() - 8) + " (3).pdf")));
}

// In the first case the row "diplome;" has no first name, so with -o . its certificate would be
// diplome.pdf, which is the form. In the last case a file already stands at 3B.pdf but not at
// 4A.pdf, so only the first class's print file is renamed.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptFile,
    testing::Values(
        KeptCase{"TheFormWithTheCertificatesBesideIt",
                 {"-o", "."},
                 "diplome;\n",
                 "diplome.pdf",
                 "diplome (2).pdf",
                 "1 diplôme porte un autre nom que le sien : un fichier de ce nom, que Tamsel n’a pas "
                 "fait, est gardé.\n  ligne 1, diplome : « diplome (2).pdf » (« diplome.pdf » est gardé)\n"},
        KeptCase{"APdfOfTheUsers",
                 {},
                 "Martin;Paul\nDupont;Jean\n",
                 "Diplômes/Dupont Jean.pdf",
                 "Diplômes/Dupont Jean (2).pdf",
                 "  ligne 2, Dupont Jean : « Dupont Jean (2).pdf » (« Dupont Jean.pdf » est gardé)\n"},
        KeptCase{"APrintFileNamedFromAColumn",
                 {"-m", "{Classe}.pdf"},
                 "Nom;Prénom;Classe\nMartin;Paul;Budget 2025\n",
                 "Budget 2025.pdf",
                 "Budget 2025 (2).pdf",
                 "Tous les diplômes faits sont dans « Budget 2025 (2).pdf », à imprimer (1 page).\nLe fichier à "
                 "imprimer porte un autre nom que le sien : « Budget 2025 (2).pdf » (« Budget 2025.pdf », que Tamsel "
                 "n’a pas fait, est gardé).\n"},
        KeptCase{"APrintFileOfEachClassInTheOutputFolder",
                 {"-o", "Diplômes2", "-m", "Diplômes2/{Classe}.pdf"},
                 "Nom;Prénom;Classe\nMartin;Paul;3B\nPetit;Luc;4A\n",
                 "Diplômes2/3B.pdf",
                 "Diplômes2/3B (2).pdf",
                 "  « Diplômes2/3B (2).pdf » (1 page)\n  « Diplômes2/4A.pdf » (1 page)\nLe fichier à imprimer porte un "
                 "autre nom que le sien : « Diplômes2/3B (2).pdf » (« Diplômes2/3B.pdf », que Tamsel n’a pas "
                 "fait, est gardé).\n"}),
    [](const testing::TestParamInfo<KeptCase>& testInfo) { return testInfo.param.label; });

// A backslash separates folders on Windows only: on Linux it is a letter.
TEST_F(ListProgram, FoldersAreSeparatedAsTheSystemSeparatesThem) {
    WriteFile("classe.csv", "Dupont;Jean\n");
    // Each doubled backslash is one character in the argument. The folder ends with it and the
    // print file has it in the middle, so both a trailing and an inner separator are tried.
    EXPECT_EQ(Run({"-o", "sortie\\", "-m", "impr\\tout.pdf", "classe.csv"}), 0) << output << errors;
    if (platform::IsFolderSeparator('\\')) {
        EXPECT_TRUE(fs::exists("sortie/Dupont Jean.pdf"));
        EXPECT_TRUE(fs::exists("impr/tout.pdf"));
    } else {
        // The folder's own name ends with the backslash, so a slash must still be added after it;
        // taking the backslash for a separator would give the stray certificate refused below.
        EXPECT_TRUE(fs::exists("sortie\\/Dupont Jean.pdf"));
        EXPECT_TRUE(fs::exists("impr\\tout.pdf"));
        EXPECT_FALSE(fs::exists("impr")) << "a stray folder";
        EXPECT_FALSE(fs::exists("sortie\\Dupont Jean.pdf")) << "a certificate beside the folder";
    }
}

// "-" reads the list from standard input; someone typing it at a terminal
// is told how to end it.
TEST_F(ListProgram, ReadsTheListFromStandardInputAndTellsATerminalHowToEndIt) {
    // The same list is read twice, first as from a pipe or a file, then as typed at a terminal,
    // and only the hint may differ.
    for (const bool terminal : {false, true}) {
        test::ScratchDirectory inner;
        WriteFile("diplome.pdf", "%PDF-1.4 a form");
        output.clear();
        errors.clear();
        std::size_t askedFor = 0;
        services.inputIsTerminal = terminal;
        // The lambda refers to askedFor, which lives for one pass of the loop; the next pass
        // replaces the lambda before Run can call it again.
        services.readInput = [&](std::size_t limit) {
            askedFor = limit;
            return std::optional<platform::FileStart>({"Nom;Prénom\nDupont;Jean\n", true});
        };
        EXPECT_EQ(Run({"-"}), 0) << errors;
        // The reader is given the size limit for a list, so input without an end is not read
        // without bound.
        EXPECT_EQ(askedFor, kLargestList);
        EXPECT_TRUE(fs::exists(Utf8Path("Diplômes/Dupont Jean.pdf")));
        const std::string hint =
            "tamsel-liste : la liste est attendue sur l’entrée standard : tapez ou collez ses "
            "lignes (le nom, puis le prénom), puis " +
            std::string(platform::EndOfInputKeys()) + " pour la terminer ; Ctrl+C abandonne.\n";
        // The hint goes to the error stream even though the run succeeds, which keeps it out of
        // the output. The keys it names come from the platform, because they differ between
        // systems.
        EXPECT_EQ(errors, terminal ? hint : "");
    }
}

TEST_F(ListProgram, HelpAndVersionGoToTheOutput) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(output, ListUsage());
    output.clear();
    EXPECT_EQ(Run({"--version"}), 0);
    // Only the program's name and the major version are checked, so a new minor version does not
    // break the test.
    EXPECT_TRUE(output.starts_with("tamsel-liste 1.")) << output;
}

struct PrintCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string printerProblem;  // empty: the printer takes them
    std::vector<std::string> printed;
    int status;
    std::string said;  // on the output when printed, else on the errors
};

class Printing : public ListProgram, public testing::WithParamInterface<PrintCase> {};

// --imprimer sends the print files made, one per class with columns, or
// the default one, and says which printer took them or why none did.
TEST_P(Printing, SendsThePrintFilesAndSaysWhatBecameOfThem) {
    const PrintCase& c = GetParam();
    WriteFile("classe.csv", "Nom;Prénom;Classe\r\nDupont;Hélène;3A\r\nMartin;Paul;3B\r\n");
    std::vector<std::string> printed;
    // The lambda takes the place of the printer and keeps the list of files. It reports success
    // exactly when the case has no problem text, and gives the printer's name either way.
    services.print = [&](const std::vector<std::string>& files) {
        printed = files;
        return platform::PrintOutcome{c.printerProblem.empty(), "Salle 12", c.printerProblem};
    };
    EXPECT_EQ(Run(c.arguments), c.status) << output << errors;
    // The files are handed over even in the case that fails, since the printer's refusal is only
    // known afterwards.
    EXPECT_EQ(printed, c.printed);
    // The line end is added to the search, so nothing may follow the expected sentence on its
    // line.
    EXPECT_NE((c.printerProblem.empty() ? output : errors).find(c.said + "\n"), std::string::npos) << output << errors;
}

// The list has one pupil in 3A and one in 3B, so {Classe}.pdf gives two files, sent in that order,
// and the sentence turns plural. When no printer takes the file the status is 1, although the
// certificates were made.
INSTANTIATE_TEST_SUITE_P(Table, Printing,
                         testing::Values(PrintCase{"TheDefaultPrintFile",
                                                   {"--imprimer", "classe.csv"},
                                                   "",
                                                   {kPrintFileName},
                                                   0,
                                                   "Envoyé à l’imprimante « Salle 12 » : « Diplômes à imprimer.pdf »."},
                                         PrintCase{"OnePerClass",
                                                   {"--imprimer", "-m", "{Classe}.pdf", "classe.csv"},
                                                   "",
                                                   {"3A.pdf", "3B.pdf"},
                                                   0,
                                                   "Envoyés à l’imprimante « Salle 12 » : « 3A.pdf », « 3B.pdf »."},
                                         PrintCase{
                                             "NoPrinterTakesThem",
                                             {"--imprimer", "classe.csv"},
                                             "aucune imprimante par défaut ne les a pris",
                                             {kPrintFileName},
                                             1,
                                             "Rien n’a été imprimé : aucune imprimante par défaut ne les a pris."}),
                         [](const testing::TestParamInfo<PrintCase>& printCase) { return printCase.param.label; });

TEST_F(ListProgram, WithoutImprimerNothingIsPrinted) {
    // A print file is asked for with -m, so there is something that could be sent; only --imprimer
    // may send it.
    WriteFile("classe.csv", "Nom;Prénom\r\nDupont;Hélène\r\n");
    bool printed = false;
    services.print = [&](const std::vector<std::string>&) {
        printed = true;
        return platform::PrintOutcome{true, "", ""};
    };
    EXPECT_EQ(Run({"-m", "tous.pdf", "classe.csv"}), 0) << errors;
    EXPECT_FALSE(printed);
}

// The guide made beside the programs opens in the desktop's viewer.
TEST_F(ListProgram, GuideOpensTheGuideInTheViewer) {
    std::vector<std::string> opened;
    services.openDocument = [&](const std::string& document) { opened.push_back(document); };
    EXPECT_EQ(Run({"--guide"}), 0) << errors;
    // ASSERT rather than EXPECT, because the lines below read opened[0], which is not valid when
    // the list is empty.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("guide.html")) << opened[0];
    // The guide must really be on the disk at the path given to the viewer, so this test needs it
    // to have been built.
    EXPECT_TRUE(fs::exists(Utf8Path(opened[0]))) << opened[0];
    EXPECT_EQ(output, "Le guide s’ouvre : " + opened[0] + "\n");
}
struct VerifyCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;  // or the errors, for a file that cannot be checked
};

// The parameter interface is added to the usual fixture, so the test can also check that the
// filler stays idle.
class VerifyCertificate : public ListProgram, public testing::WithParamInterface<VerifyCase> {};

// Nothing is filled: the file is only checked against the register.
TEST_P(VerifyCertificate, SaysTheVerdictAndExitsWithItsStatus) {
    // The same string is written to the file and hashed for the register, so the two agree by
    // construction. It carries the number and the code that the register's row holds.
    const std::string made = "%PDF-1.4\nBT (2027-0001) Tj (JAN8-NR2V-J71F-295Z) Tj ET";
    platform::MakeFolders("Diplômes/3B");
    WriteFile(Utf8Path("Diplômes/3B/Dupont Hélène.pdf"), made);
    // The added text changes the hash but leaves the number and the code readable, which is what
    // separates a modified certificate from an unknown file.
    WriteFile(Utf8Path("Diplômes/3B/changé.pdf"), made + " (Durand) Tj");
    // The register stands one folder above the certificates, and the row gives the file's path
    // from there. The row is marked as replaced, to show that an old certificate is still
    // authentic and that the verdict mentions the replacement.
    WriteFile(
        Utf8Path("Diplômes/registre.csv"),
        RegisterText({{"2027-0001", "JAN8-NR2V-J71F-295Z", "Dupont", "Hélène", "Classe : 3B", "Lyon, le 1er juin 2024",
                       "3B/Dupont Hélène.pdf", Sha256Hex(made), "2024-06-01T12:00:00", kReplacedState}}));
    // Its number is not in the register and it lies outside Diplômes. It gives the unknown verdict
    // when --registre names the register, and the missing register when it doesn't.
    WriteFile("autre.pdf", "%PDF-1.4\nBT (2027-0002) Tj ET");
    const int status = Run(GetParam().arguments);
    EXPECT_EQ(status, GetParam().status);
    // Verdicts go to the output whatever they are; only a check that could not be done is told on
    // the error stream.
    EXPECT_NE((status == kUncheckedStatus ? errors : output).find(GetParam().output), std::string::npos)
        << output << errors;
    EXPECT_TRUE(filler.calls.empty());
}

// The register is looked for beside the file and then upwards: from Diplômes/3B it is found in
// Diplômes, but from autre.pdf the search does not go down into Diplômes. The option is tried with
// and without its accent, and with its value after a space or an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, VerifyCertificate,
    testing::Values(
        VerifyCase{"Authentic",
                   {"--verifier", "Diplômes/3B/Dupont Hélène.pdf"},
                   0,
                   "« Diplômes/3B/Dupont Hélène.pdf » : authentique — c’est le diplôme n° 2027-0001 de Dupont "
                   "Hélène, code JAN8-NR2V-J71F-295Z, daté « Lyon, le 1er juin 2024 », fait le 2024-06-01T12:00:00 "
                   "(3B/Dupont Hélène.pdf) ; il a été remplacé depuis par un autre diplôme (« remplacé » au "
                   "registre).\n"},
        VerifyCase{"Modified",
                   {"--vérifier=Diplômes/3B/changé.pdf"},
                   1,
                   "« Diplômes/3B/changé.pdf » : modifié — il porte le numéro et le code du diplôme n° 2027-0001"},
        VerifyCase{"Unknown",
                   {"--verifier", "autre.pdf", "--registre", "Diplômes/registre.csv"},
                   2,
                   "« autre.pdf » : inconnu — ni ce fichier, ni son numéro, ni son code ne sont au registre "
                   "« Diplômes/registre.csv »."},
        VerifyCase{"NoRegister",
                   {"--verifier", "autre.pdf"},
                   3,
                   "tamsel-liste : aucun registre « registre.csv » n’est à côté de « autre.pdf » ni dans les "
                   "dossiers au-dessus ; --registre CHEMIN dit où il est.\n"},
        VerifyCase{"NoFile",
                   {"--verifier", "Diplômes/absent.pdf"},
                   3,
                   "le fichier « Diplômes/absent.pdf » ne peut pas être lu : le fichier n’existe pas."}),
    [](const testing::TestParamInfo<VerifyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tamsel
