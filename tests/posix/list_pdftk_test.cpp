// tamsel-liste itself on Linux: a class list filled with the real pdftk and
// read back, names as long as a file name holds, a list typed at a terminal,
// and an interruption in the middle of a list.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "list/certificate_register.h"
#include "list/sha256.h"
#include "list/verification_code.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/list_runs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::FieldValues;
using test::FilesIn;
using test::ReadFile;
using test::RunListProgram;
using test::ShellQuoted;
using test::StartedRun;
using test::StartListProgram;

struct Person {
    std::string familyName;
    std::string firstName;
    std::string file;
};

const std::vector<Person> kClass = {
    {"Dupont-Châtelain", "Hélène", "Dupont-Châtelain Hélène.pdf"},
    {"N’Diaye", "Aïssatou", "N’Diaye Aïssatou.pdf"},
    {"O'Brien", "Seán", "O'Brien Seán.pdf"},
    {"Wałęsa", "Łukasz", "Wałęsa Łukasz.pdf"},
    {"Œuvray", "Cœur", "Œuvray Cœur.pdf"},
    {"Müller", "Jürgen", "Müller Jürgen.pdf"},
    {"Da Silva", "João", "Da Silva João.pdf"},
    {"Dupont \"le grand\"", "Jean", "Dupont _le grand_ Jean.pdf"},
    {"Šimić", "", "Šimić.pdf"},
    {"Dupont-Châtelain", "Hélène", "Dupont-Châtelain Hélène (2).pdf"},
};

// The class as a spreadsheet saves it: UTF-8 with its mark, first names first.
std::string ClassList() {
    std::string list = "\xEF\xBB\xBFPrénom;Nom;Classe\r\n";
    for (const Person& person : kClass) {
        std::string family = person.familyName;
        for (std::size_t at = 0; (at = family.find('"', at)) != std::string::npos; at += 2) family.insert(at, "\"");
        list += person.firstName + ";\"" + family + "\";CM2\r\n";
    }
    return list;
}

std::string FullName(const Person& person) {
    return person.firstName.empty() ? person.familyName : person.familyName + " " + person.firstName;
}

class ListWithPdftk : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
        test::WriteFile("classe.csv", ClassList());
    }

    test::ScratchDirectory scratch;
    test::PathOverride path{std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin"};
};

// What a certificate draws: the name and the date whole, each letter with a
// glyph of its own inside its field; the date starting with `date`.
void ExpectDrawnWhole(const std::string& file, const std::string& name, const std::string& date) {
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(file);
    EXPECT_EQ(test::DrawnText(glyphs, test::kNameFieldArea), test::WithoutSpaces(name)) << file;
    EXPECT_TRUE(test::DrawnText(glyphs, test::kDateFieldArea).starts_with(test::WithoutSpaces(date))) << file;
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << file << ": " << fault;
}

// A row with letters that no font of the name field draws is not made: it
// is named by its line, the others are made, and what they draw holds no
// missing glyph (glyph 0, the box), as mutool lists the glyphs drawn.
TEST_F(ListWithPdftk, AnIdeogramRowIsRefusedByItsLineAndTheOthersMadeWhole) {
    test::WriteFile("ideogrammes.csv", "Nom;Prénom\nDupont;Jean\n李;小龍\nNguyen;Anh\n");
    std::string output;
    ASSERT_EQ(RunListProgram({"-o", "ideogrammes", "ideogrammes.csv"}, output), 1) << output;
    EXPECT_NE(output.find("2 diplômes faits sur 3"), std::string::npos) << output;
    EXPECT_NE(output.find("  ligne 3, 李 小龍 : le formulaire ne sait pas imprimer « 李 », « 小 », « 龍 »\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(test::FilesIn("ideogrammes"), (std::vector<std::string>{"Dupont Jean.pdf", "Nguyen Anh.pdf"}));
    for (const char* made : {"ideogrammes/Dupont Jean.pdf", "ideogrammes/Nguyen Anh.pdf"}) {
        const std::string glyphs = Capture("mutool trace " + test::ShellQuoted(made) + " | grep '<g '");
        EXPECT_NE(glyphs.find("unicode=\"n\""), std::string::npos) << made;
        EXPECT_EQ(glyphs.find("glyph=\"0\""), std::string::npos) << made << "\n" << glyphs;
    }
}

TEST_F(ListWithPdftk, EditableCertificatesHoldTheNamesAndTheDate) {
    std::string output;
    const std::string date = "Saint-Étienne, le 4 janvier 2027";
    ASSERT_EQ(RunListProgram({"--editable", "-d", date, "-o", "Classe de CM2", "classe.csv"}, output), 0) << output;
    // The form has no field for the class.
    EXPECT_EQ(output,
              "Une colonne ne nomme aucun champ du modèle, elle n’est pas imprimée : « Classe ».\n"
              "10 diplômes faits sur 10, dans le dossier « Classe de CM2 ».\n");
    EXPECT_EQ(FilesIn("Classe de CM2").size(), kClass.size()) << "a form-data or temporary file was left";
    for (const Person& person : kClass) {
        const auto fields = FieldValues("Classe de CM2/" + person.file);
        ASSERT_EQ(fields.size(), 5u) << person.file;
        EXPECT_EQ(fields.at("TextBox"), FullName(person)) << person.file;
        EXPECT_EQ(fields.at("TextBox1"), date) << person.file;
        EXPECT_EQ(fields.at("Numéro"), "") << "not numbered";
        EXPECT_EQ(fields.at("Code"), "");
        EXPECT_EQ(fields.at("QR"), "") << "never filled";
        ExpectDrawnWhole("Classe de CM2/" + person.file, FullName(person), date);
    }
}

TEST_F(ListWithPdftk, NumberedAndCodedCertificatesPrintTheirNumberAndCodeAndTheRegisterTheirDigests) {
    std::string output;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(RunListProgram(
                      {"--numero", "N° {année}-{n:4}", "--code", "--fichiers", "{numéro} {Nom}", "classe.csv"}, output),
                  0)
            << output;
    }
    const Result<std::vector<RegisterLine>> lines = ReadRegister("Diplômes");
    ASSERT_TRUE(lines.ok()) << lines.reason();
    ASSERT_EQ(lines->size(), 2 * kClass.size());
    const std::string year = lines->front().madeAt.substr(0, 4);
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const RegisterLine& line = lines.value()[i];
        const std::string sequence = std::to_string(i + 1);
        EXPECT_EQ(line.number, "N° " + year + "-" + std::string(4 - sequence.size(), '0') + sequence)
            << "in list order, the second run going on";
        EXPECT_EQ(line.familyName, kClass[i % kClass.size()].familyName);
        EXPECT_EQ(line.state, kMadeState);
        const std::string file = "Diplômes/" + line.file;
        ASSERT_TRUE(line.file.starts_with(line.number)) << line.file;
        EXPECT_EQ(line.sha256, Sha256Hex(ReadFile(file))) << file;
        EXPECT_TRUE(IsWholeCode(line.code)) << line.code;
        const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(file);
        EXPECT_EQ(test::DrawnText(glyphs, test::kNumberFieldArea), test::WithoutSpaces(line.number)) << file;
        EXPECT_EQ(test::DrawnText(glyphs, test::kCodeFieldArea), line.code) << file;
        for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << file << ": " << fault;
    }
}

// The register tells a certificate that pdftk made from the same one
// rewritten by another program, whose number and code it reads from the
// page's drawing once flattened, and from the fields when they are kept.
TEST_F(ListWithPdftk, VerifyingTellsTheCertificateMadeFromOneRewrittenSince) {
    for (const std::string folder : {"aplatis", "gardés"}) {
        std::string output;
        std::vector<std::string> arguments = {"--numero", "{année}-{n:3}", "--code", "-o", folder, "classe.csv"};
        if (folder == "gardés") arguments.push_back("--editable");
        ASSERT_EQ(RunListProgram(arguments, output), 0) << output;
        const std::string made = folder + "/" + kClass[1].file;
        EXPECT_EQ(RunListProgram({"--verifier", made}, output), 0) << output;
        EXPECT_NE(output.find("-002 de N’Diaye Aïssatou, code "), std::string::npos) << output;
        const std::string rewritten = folder + "-réécrit.pdf";
        Capture("pdftk " + ShellQuoted(made) + " output " + ShellQuoted(rewritten) + " uncompress");
        const std::vector<std::string> againstRegister = {"--registre", folder + "/registre.csv"};
        std::vector<std::string> changed = {"--verifier", rewritten};
        changed.insert(changed.end(), againstRegister.begin(), againstRegister.end());
        EXPECT_EQ(RunListProgram(changed, output), 1) << output;
        EXPECT_NE(output.find("modifié — il porte le numéro et le code du diplôme n° "), std::string::npos) << output;
        std::vector<std::string> form = {"--verifier", "diplome.pdf"};
        form.insert(form.end(), againstRegister.begin(), againstRegister.end());
        EXPECT_EQ(RunListProgram(form, output), 2) << output;
    }
}

// The built-in form's « QR » place, in points from the page's top left corner.
constexpr test::PageArea kQrPlaceArea = {44, 487, 112, 555};

// Where `pdf` puts black ink in paths, as MuPDF draws it: the bounds of its
// DeviceGray black fills (the form draws in colours, the letters are text).
std::optional<test::PageArea> BlackPathBounds(const std::string& pdf) {
    std::istringstream trace(Capture("mutool trace " + ShellQuoted(pdf) + " 2>/dev/null"));
    std::optional<test::PageArea> bounds;
    bool black = false;
    double a = 1, d = 1, e = 0, f = 0;
    for (std::string line; std::getline(trace, line);) {
        if (line.starts_with("<fill_path")) {
            black = line.find("colorspace=\"DeviceGray\" color=\"0\"") != std::string::npos;
            const std::size_t at = line.find("transform=\"") + 11;
            double b = 0, c = 0;
            std::istringstream(line.substr(at)) >> a >> b >> c >> d >> e >> f;
        } else if (line.starts_with("</fill_path")) {
            black = false;
        } else if (black && (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)) {
            const double x = std::stod(line.substr(line.find("x=\"") + 3));
            const double y = std::stod(line.substr(line.find("y=\"") + 3));
            const double px = a * x + e, py = d * y + f;
            if (!bounds) bounds = test::PageArea{px, py, px, py};
            bounds = test::PageArea{std::min(bounds->left, px), std::min(bounds->top, py), std::max(bounds->right, px),
                                    std::max(bounds->bottom, py)};
        }
    }
    return bounds;
}

// What zbar reads of the QR codes of a page of `pdf` drawn at 150 dpi, as a scan would be.
std::string ScannedQrCode(const std::string& pdf, int page = 1) {
    const std::string number = std::to_string(page);
    Capture("pdftoppm -r 150 -gray -f " + number + " -l " + number + " -singlefile -png " + ShellQuoted(pdf) + " scan");
    std::string read = Capture("zbarimg -q --raw scan.png 2>/dev/null");
    while (!read.empty() && read.back() == '\n') read.pop_back();
    return read;
}

class QrCodes : public ListWithPdftk, public testing::WithParamInterface<std::vector<std::string>> {};

// Each certificate's code holds its own address, read from a 150-dpi scan of
// it and of its page of the merged file, and its ink stays in the place.
TEST_P(QrCodes, EachPageReadsAsItsOwnAddressAndIsDrawnInThePlace) {
    std::vector<std::string> arguments = {"--numero",
                                          "N° {n:3}",
                                          "--code",
                                          "-m",
                                          "tout.pdf",
                                          "--qr",
                                          "https://ecole.example.fr/verif?c={code}&n={numéro}",
                                          "classe.csv"};
    arguments.insert(arguments.begin(), GetParam().begin(), GetParam().end());
    std::string output;
    ASSERT_EQ(RunListProgram(arguments, output), 0) << output;
    const Result<std::vector<RegisterLine>> lines = ReadRegister("Diplômes");
    ASSERT_TRUE(lines.ok()) << lines.reason();
    ASSERT_EQ(lines->size(), kClass.size());
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const RegisterLine& line = lines.value()[i];
        std::string code;  // its check character may be a sign an address escapes
        for (const char c : line.code)
            code += c == '*' ? "%2A" : c == '$' ? "%24" : c == '=' ? "%3D" : std::string(1, c);
        const std::string address =
            "https://ecole.example.fr/verif?c=" + code + "&n=N%C2%B0%20" + line.number.substr(line.number.size() - 3);
        const std::string file = "Diplômes/" + line.file;
        EXPECT_EQ(ScannedQrCode(file), address) << file;
        EXPECT_EQ(ScannedQrCode("tout.pdf", static_cast<int>(i) + 1), address) << "page " << i + 1;
        const std::optional<test::PageArea> ink = BlackPathBounds(file);
        ASSERT_TRUE(ink) << file << " draws no code";
        EXPECT_GE(ink->left, kQrPlaceArea.left) << file;
        EXPECT_GE(ink->top, kQrPlaceArea.top) << file;
        EXPECT_LE(ink->right, kQrPlaceArea.right) << file;
        EXPECT_LE(ink->bottom, kQrPlaceArea.bottom) << file;
        for (const std::string& fault : test::GlyphFaults(test::DrawnGlyphs(file))) ADD_FAILURE() << file << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, QrCodes,
                         testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--une-par-une"},
                                         std::vector<std::string>{"--editable"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& param) {
                             return param.param.empty()              ? std::string("Batches")
                                    : param.param[0] == "--editable" ? std::string("Editable")
                                                                     : std::string("OneByOne");
                         });

TEST_F(ListWithPdftk, FlattenedCertificatesPrintTheNamesAndTheMergedFileHoldsThemInOrder) {
    std::string output;
    // The list from standard input, into the default folder; the merged file's folder is made too.
    ASSERT_EQ(RunListProgram({"-m", "à imprimer/toute la classe.pdf", "-d", "Lyon, le {jour} {mois} {année}", "-"},
                             output, "classe.csv"),
              0)
        << output;
    for (const Person& person : kClass) {
        const std::string file = "Diplômes/" + person.file;
        EXPECT_TRUE(FieldValues(file).empty()) << file << " still has fields";
        ExpectDrawnWhole(file, FullName(person), "Lyon, le ");
        const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(file);
        EXPECT_EQ(test::DrawnText(glyphs, test::kNumberFieldArea), "") << "the number's corner stays blank";
        EXPECT_EQ(test::DrawnText(glyphs, test::kCodeFieldArea), "") << "the code's corner stays blank";
        EXPECT_NE(Capture("pdftotext " + ShellQuoted(file) + " -").find(FullName(person)), std::string::npos) << file;
    }
    const std::string merged = "à imprimer/toute la classe.pdf";
    EXPECT_NE(Capture("pdfinfo " + ShellQuoted(merged)).find("Pages:           10\n"), std::string::npos);
    EXPECT_TRUE(FieldValues(merged).empty());
    for (std::size_t page = 1; page <= kClass.size(); ++page) {
        const std::string text = Capture("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                         ShellQuoted(merged) + " -");
        EXPECT_NE(text.find(FullName(kClass[page - 1])), std::string::npos) << "page " << page << ": " << text;
        // Drawn as the row's certificate is, pixel for pixel.
        const auto drawn = [](const std::string& pdf, std::size_t which) {
            Capture("pdftoppm -r 60 -f " + std::to_string(which) + " -singlefile " + test::ShellQuoted(pdf) + " page");
            return test::ReadFile("page.ppm");
        };
        EXPECT_EQ(drawn(merged, page), drawn("Diplômes/" + kClass[page - 1].file, 1)) << "page " << page;
    }
    EXPECT_EQ(FilesIn("à imprimer"), std::vector<std::string>{"toute la classe.pdf"});
    EXPECT_NE(
        Capture("qpdf --check " + test::ShellQuoted(merged) + " 2>&1").find("No syntax or stream encoding errors"),
        std::string::npos);
}

TEST_F(ListWithPdftk, AMergedFilesPagesAreCountedByTheFormFiller) {
    std::string output;
    // A form of two pages: every certificate has both.
    ASSERT_EQ(std::system("pdftk diplome.pdf diplome.pdf cat output double.pdf"), 0);
    ASSERT_EQ(RunListProgram({"-f", "double.pdf", "-m", "tous.pdf", "-d", "mars", "classe.csv"}, output), 0) << output;
    EXPECT_NE(output.find("Tous les diplômes faits sont dans « tous.pdf », à imprimer (20 pages).\n"),
              std::string::npos)
        << output;
}

TEST_F(ListWithPdftk, AClosedStandardInputIsSaidInFrench) {
    const int status = std::system((std::string(TAMSEL_LIST_PROGRAM) + " - <&- >run.log 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile("run.log"),
              "tamsel-liste : impossible de lire la liste de l’entrée standard : le fichier n’est pas ouvert "
              "(l’entrée standard est-elle fermée ?).\n");
}

struct UnfitForm {
    const char* label;
    const char* make;  // the shell command that makes unfit.pdf from diplome.pdf
    const char* lacking;
};

class FormWithoutItsFields : public ListWithPdftk, public testing::WithParamInterface<UnfitForm> {};

// pdftk fills a form without the fields without a word: the list refuses
// it, before any row, from what pdftk reads of its fields.
TEST_P(FormWithoutItsFields, IsRefusedBeforeAnyRow) {
    ASSERT_EQ(std::system(GetParam().make), 0);
    std::string output;
    EXPECT_EQ(RunListProgram({"-f", "unfit.pdf", "-m", "tous.pdf", "classe.csv"}, output), 2);
    EXPECT_EQ(output, std::string("tamsel-liste : le modèle « unfit.pdf » n’a ") + GetParam().lacking +
                          " : les diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, "
                          "ne convient pas.\n");
    EXPECT_FALSE(fs::exists("Diplômes"));
    EXPECT_FALSE(fs::exists("tous.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormWithoutItsFields,
    testing::Values(UnfitForm{"Flattened", "pdftk diplome.pdf output unfit.pdf flatten",
                              "ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date)"},
                    // Names of the same length keep the file's offsets right.
                    UnfitForm{"DateFieldRenamed", "sed 's/(TextBox1)/(DateXYZ1)/' diplome.pdf > unfit.pdf",
                              "pas le champ « TextBox1 » (la date)"},
                    UnfitForm{"NameFieldRenamed", "sed 's/(TextBox)/(Laureat)/' diplome.pdf > unfit.pdf",
                              "pas le champ « TextBox » (le nom)"}),
    [](const testing::TestParamInfo<UnfitForm>& testInfo) { return testInfo.param.label; });

// A form filler's script: it answers the reading of the form's fields as
// pdftk does, and runs `fill` for a fill.
std::string FakeTool(const std::string& fill) {
    return "if [ \"$2\" = dump_data_fields_utf8 ]; then printf 'FieldName: TextBox\\nFieldName: TextBox1\\n'; exit 0; "
           "fi\n" +
           fill;
}

// A list of `count` rows "Nom<i>;Prénom", below its header.
void WriteClassList(const char* name, int count) {
    std::string list = "Nom;Prénom\n";
    for (int i = 0; i < count; ++i) list += "Nom" + std::to_string(i) + ";Prénom\n";
    test::WriteFile(name, list);
}

// The names in `folder` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True once the process has ended (a zombie has too).
bool HasEnded(const std::string& pid) {
    const std::string stat = "/proc/" + pid + "/stat";
    if (!fs::exists(stat)) return true;
    const std::string text = ReadFile(stat);
    const std::size_t state = text.rfind(')') + 2;
    return state < text.size() && (text[state] == 'Z' || text[state] == 'X');
}

// tamsel-liste with a form filler of the test's in the folder "tool".
class ListWithAFakeTool : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("tool");
        test::WriteFile("diplome.pdf", "%PDF-1.4 form");
    }
    // The tool runs `fill` for a fill, its output being $5.
    void UseTool(const std::string& fill) { test::WriteScript("tool/pdftk.exe", FakeTool(fill)); }

    test::ScratchDirectory scratch;
    test::PathOverride path{(scratch.path() / "tool").string() + ":/usr/bin:/bin"};
};

// A tool that fails without a word after writing half a certificate has not
// made it: no certificate, no merged file, each row says so.
TEST_F(ListWithAFakeTool, FailingWithoutAWordMakesNothing) {
    UseTool("printf '%%PDF-1.4 half' > \"$5\"; exit 1");
    WriteClassList("classe.csv", 2);
    std::string output;
    EXPECT_EQ(RunListProgram({"-j", "1", "-m", "tous.pdf", "classe.csv"}, output), 2);
    EXPECT_EQ(output,
              "Échec à la ligne 2 (Nom0 Prénom) : l’outil de remplissage a échoué sans rien dire (code de sortie 1)\n"
              "Échec à la ligne 3 (Nom1 Prénom) : l’outil de remplissage a échoué sans rien dire (code de sortie 1)\n"
              "0 diplôme fait sur 2, dans le dossier « Diplômes ».\n"
              "Le fichier à imprimer « tous.pdf » n’a pas été fait : aucun diplôme n’a été fait\n"
              "2 lignes en échec :\n"
              "  ligne 2, Nom0 Prénom : l’outil de remplissage a échoué sans rien dire (code de sortie 1)\n"
              "  ligne 3, Nom1 Prénom : l’outil de remplissage a échoué sans rien dire (code de sortie 1)\n");
    EXPECT_EQ(FilesIn("Diplômes"), std::vector<std::string>{}) << "a half certificate or a temporary was left";
    EXPECT_FALSE(fs::exists("tous.pdf"));
}

// What has the print file's name and is no file, a device or a named pipe,
// is refused before any row and left as it is; a named pipe where the
// record goes is passed over, never waited on, and the record replaces it.
TEST_F(ListWithAFakeTool, NoDeviceOrNamedPipeTakesAPrintFileOrHoldsTheRecordUp) {
    UseTool("printf '%%PDF-1.4\\n%%%%EOF\\n' > \"$5\"");
    WriteClassList("classe.csv", 2);
    ASSERT_EQ(mkfifo("tube.pdf", 0644), 0);
    std::vector<std::string> prints = {"tube.pdf"};
    // A device of the test's own, never the system's: a run that renamed its
    // print file over it would leave the system without it.
    if (mknod("zero.pdf", S_IFCHR | 0666, makedev(1, 5)) == 0) prints.push_back("zero.pdf");
    for (const std::string& print : prints) {
        std::string output;
        EXPECT_EQ(RunListProgram({"-m", print, "classe.csv"}, output), 2) << print;
        EXPECT_NE(output.find("le fichier à imprimer « " + print +
                              " » n’est pas un fichier ordinaire (un périphérique ou un tube nommé)"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(fs::exists("Diplômes")) << print << ": a row was made";
    }
    EXPECT_TRUE(fs::is_fifo("tube.pdf"));
    if (prints.size() > 1) {
        EXPECT_TRUE(fs::is_character_file("zero.pdf"));
    }

    fs::create_directory("Diplômes");
    ASSERT_EQ(mkfifo("Diplômes/.tamsel-diplomes", 0644), 0);
    StartedRun run{StartListProgram({"--une-par-une", "classe.csv"}, "run.log")};
    const std::string pid = std::to_string(run.pid);
    for (int i = 0; i < 500 && !HasEnded(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(HasEnded(pid)) << "the run waits on the named pipe";
    const int status = run.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile("run.log");
    EXPECT_EQ(FilesIn("Diplômes"), (std::vector<std::string>{"Nom0 Prénom.pdf", "Nom1 Prénom.pdf"}));
    EXPECT_TRUE(fs::is_regular_file("Diplômes/.tamsel-diplomes"));
}

// A system that has room for few threads: the run goes on with those it
// could start, where a thread refused used to end the program.
TEST_F(ListWithAFakeTool, ARunWithRoomForFewThreadsMakesEveryRow) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in the limit";
#endif
    UseTool("printf '%%PDF-1.4\\n%%%%EOF\\n' > \"$5\"");
    WriteClassList("classe.csv", 20);
    // Each thread's stack takes 1 GiB of the 3.2 GB the run may map.
    const std::string command = "ulimit -s 1048576 && ulimit -v 3200000 && " + std::string(TAMSEL_LIST_PROGRAM) +
                                " -j 8 --une-par-une classe.csv >run.log 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << ReadFile("run.log");
    EXPECT_EQ(ReadFile("run.log"), "20 diplômes faits sur 20, dans le dossier « Diplômes ».\n");
    EXPECT_EQ(NamesStartingWith("Diplômes", "Nom").size(), 20u);
}

// A run killed outright: its fills end with it, and what it left goes with
// the next run, which removes nothing of a run still at work beside it.
TEST_F(ListWithAFakeTool, AKilledRunsFillsEndWithItAndTheNextRunRemovesWhatItLeft) {
    // Slow while the file "slow" is there: half a certificate, then a long wait.
    UseTool(R"sh(if [ -e slow ]; then
    printf '%%PDF-1.4\n' > "$5"
    echo $$ >> "pids-$(basename "$3" | cut -d- -f2)"
    exec sleep 30
fi
printf '%%PDF-1.4\n%%%%EOF\n' > "$5")sh");
    test::WriteFile("slow", "");
    WriteClassList("classe.csv", 4);
    WriteClassList("autre.csv", 1);
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 250 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    const auto pidsOf = [](pid_t run) {
        const std::string file = "pids-" + std::to_string(run);
        std::vector<std::string> pids;
        if (!fs::exists(file)) return pids;
        std::istringstream lines(ReadFile(file));
        for (std::string line; std::getline(lines, line);) pids.push_back(line);
        return pids;
    };

    // A fill per row: the form is not one, and the tool fills without splitting.
    StartedRun killedRun{StartListProgram({"--une-par-une", "-j", "2", "classe.csv"}, "killed.log")};
    const pid_t killed = killedRun.pid;
    ASSERT_TRUE(waitFor([&] { return pidsOf(killed).size() == 2; })) << "the fills did not start";
    kill(killed, SIGKILL);
    killedRun.Wait();
    for (const std::string& fill : pidsOf(killed)) {
        EXPECT_TRUE(waitFor([&] { return HasEnded(fill); })) << "the fill " << fill << " outlived its run";
    }
    const std::string killedPrefix = ".tamsel-" + std::to_string(killed) + "-";
    EXPECT_EQ(NamesStartingWith("Diplômes", killedPrefix).size(), 4u) << "two form-data files, two halves";

    StartedRun aliveRun{StartListProgram({"--une-par-une", "autre.csv"}, "alive.log")};
    const pid_t alive = aliveRun.pid;
    ASSERT_TRUE(waitFor([&] { return pidsOf(alive).size() == 1; })) << "the run beside did not start";
    const std::string alivePrefix = ".tamsel-" + std::to_string(alive) + "-";
    const std::vector<std::string> aliveFiles = NamesStartingWith("Diplômes", alivePrefix);
    EXPECT_EQ(aliveFiles.size(), 2u);

    fs::remove("slow");
    std::string output;
    EXPECT_EQ(RunListProgram({"--une-par-une", "classe.csv"}, output), 0) << output;
    EXPECT_EQ(NamesStartingWith("Diplômes", killedPrefix), std::vector<std::string>{});
    EXPECT_EQ(NamesStartingWith("Diplômes", alivePrefix), aliveFiles) << "the files of a run at work were removed";
    EXPECT_EQ(NamesStartingWith("Diplômes", "Nom").size(), 4u);

    kill(alive, SIGINT);
    EXPECT_TRUE(WIFEXITED(aliveRun.Wait())) << "the run beside did not end by itself";
    EXPECT_EQ(NamesStartingWith("Diplômes", alivePrefix), std::vector<std::string>{});
}

// Numbered runs, one killed in its fills while another runs beside it:
// the register keeps every line whole, the killed run's numbers are not
// given again, nor the ones of the run at work.
TEST_F(ListWithAFakeTool, AKilledNumberedRunAndOneBesideItLeaveAWholeRegister) {
    // The first fill waits, the others fill at once.
    UseTool(R"sh(if [ -e slow ]; then
    rm -f slow
    echo $$ >> "pids-$(basename "$3" | cut -d- -f2)"
    exec sleep 30
fi
printf '%%PDF-1.4\n%%%%EOF\n' > "$5")sh");
    test::WriteFile("slow", "");
    WriteClassList("classe.csv", 3);
    WriteClassList("autre.csv", 2);
    const auto started = [](pid_t run) {
        for (int i = 0; i < 250 && !fs::exists("pids-" + std::to_string(run)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return fs::exists("pids-" + std::to_string(run));
    };
    const std::vector<std::string> numbered = {"--une-par-une", "-j", "1", "--numero", "A-{n:3}", "--code"};
    const auto with = [&numbered](const std::string& list) {
        std::vector<std::string> arguments = numbered;
        arguments.push_back(list);
        return arguments;
    };

    StartedRun killedRun{StartListProgram(with("classe.csv"), "killed.log")};
    ASSERT_TRUE(started(killedRun.pid)) << "the killed run's fills did not start";
    std::string output;
    ASSERT_EQ(RunListProgram(with("autre.csv"), output), 0) << "beside: " << output;
    kill(killedRun.pid, SIGKILL);
    killedRun.Wait();
    ASSERT_EQ(RunListProgram(with("autre.csv"), output), 0) << "after: " << output;

    const std::string text = ReadFile("Diplômes/registre.csv");
    EXPECT_TRUE(text.ends_with("\r\n")) << "a line cut short";
    const Result<std::vector<RegisterLine>> lines = ReadRegister("Diplômes");
    ASSERT_TRUE(lines.ok()) << lines.reason();
    std::vector<std::string> numbers;
    std::vector<std::string> states;
    for (const RegisterLine& line : lines.value()) {
        numbers.push_back(line.number);
        states.push_back(line.state);
        EXPECT_TRUE(IsWholeCode(line.code)) << line.code;
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"A-001", "A-002", "A-003", "A-004", "A-005", "A-006", "A-007"}));
    EXPECT_EQ(states, (std::vector<std::string>{kPlannedState, kPlannedState, kPlannedState, kReplacedState,
                                                kReplacedState, kMadeState, kMadeState}))
        << "the killed run's lines stay as it left them";
}

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A name longer than a file name holds (255 bytes) is cut between two
// characters, with room for its copy's number: the certificates are made
// and merged whatever the script, of letters of two or three bytes (the
// form prints no letter of four, nor any ideogram), narrow enough for the
// name's box.
TEST_F(ListWithPdftk, NamesLongerThanAFileNameHoldsAreCutBetweenCharacters) {
    const std::string quotes = Repeated("’", 120);
    const std::string cyrillic = Repeated("Ё", 130);
    const std::string greek = Repeated("Αλεξανδρόπουλος-", 9);
    test::WriteFile("longs.csv",
                    "Nom;Prénom\n" + quotes + ";\n" + cyrillic + ";\n" + greek + ";Παναγιώτης\n" + quotes + ";\n");
    std::string output;
    ASSERT_EQ(RunListProgram({"-o", "longs", "-m", "longs.pdf", "longs.csv"}, output), 0) << output;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("longs")) {
        if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u) << output;
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_GE(name.size(), 255u - std::string_view(" (4294967295).pdf").size() - 3u) << "cut too soon: " << name;
    }
    const std::string cutQuotes = Repeated("’", 79);  // 237 bytes: one more would leave no room for the ending
    EXPECT_NE(std::find(names.begin(), names.end(), cutQuotes + ".pdf"), names.end()) << names[0];
    EXPECT_NE(std::find(names.begin(), names.end(), cutQuotes + " (2).pdf"), names.end()) << names[1];
    EXPECT_NE(Capture("pdfinfo longs.pdf").find("Pages:           4\n"), std::string::npos);
}

// How long a program at a terminal is given to answer.
constexpr std::chrono::seconds kPatience{20};

// Reads what `terminal` shows until `text` appears or kPatience has passed.
std::string ReadUntil(int terminal, const std::string& text) {
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) break;  // the program ended and closed the terminal
        shown.append(buffer, static_cast<std::size_t>(count));
    }
    return shown;
}

// `tamsel-liste -` at a terminal says that it waits for the list and how to
// end it; Ctrl+D ends the list, Ctrl+C ends the program at once, before a
// line is read and made.
TEST_F(ListWithPdftk, AListTypedAtATerminalEndsWithCtrlDAndCtrlCStopsIt) {
    for (const char key : {'\x04', '\x03'}) {
        const std::string folder = key == '\x04' ? "tapés" : "interrompus";
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(TAMSEL_LIST_PROGRAM, TAMSEL_LIST_PROGRAM, "-o", folder.c_str(), "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string shown = ReadUntil(terminal, " pour la terminer ; Ctrl+C abandonne.");
        EXPECT_NE(shown.find("la liste est attendue sur l’entrée standard : tapez ou collez ses lignes (le nom, puis "
                             "le prénom), puis Ctrl+D pour la terminer ; Ctrl+C abandonne."),
                  std::string::npos)
            << shown;
        const std::string typed = std::string("Dupont;Jean\n") + key;
        ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        const auto typedAt = std::chrono::steady_clock::now();
        shown += ReadUntil(terminal, key == '\x04' ? "diplôme fait sur 1" : "aucun diplôme n’a été fait");
        int status = 0;
        bool ended = false;
        while (!(ended = waitpid(child, &status, WNOHANG) == child) &&
               std::chrono::steady_clock::now() - typedAt < kPatience) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typedAt).count();
        close(terminal);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still running " << seconds << " s after the list was typed: " << shown;
        }
        ASSERT_TRUE(WIFEXITED(status)) << shown;
        if (key == '\x04') {
            EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
            EXPECT_EQ(FieldValues(folder + "/Dupont Jean.pdf").size(), 0u) << "flattened";
            EXPECT_TRUE(fs::exists(folder + "/Dupont Jean.pdf")) << shown;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 2) << shown;
            EXPECT_NE(
                shown.find("tamsel-liste : interrompu pendant la lecture de la liste : aucun diplôme n’a été fait."),
                std::string::npos)
                << shown;
            EXPECT_LT(seconds, 5.0) << "Ctrl+C waited for the end of the list";
            EXPECT_FALSE(fs::exists(folder));
        }
    }
}

// Ctrl+C while a slow form filler works: the running fills are ended, nothing
// half-made stays, the complete certificates do, and the status says so.
TEST_F(ListWithAFakeTool, AnInterruptionKeepsTheCompleteCertificatesAndNothingElse) {
    // Writes the certificate bit by bit, slowly.
    UseTool("printf '%%PDF-1.4\\n' > \"$5\"; sleep 0.3; echo '%EOF' >> \"$5\"");
    WriteClassList("classe.csv", 40);

    StartedRun run{StartListProgram({"--une-par-une", "-j", "3", "-m", "tous.pdf", "classe.csv"}, "run.log")};

    const auto made = [] {
        std::size_t count = 0;
        if (fs::exists("Diplômes")) {
            for (const auto& entry : fs::directory_iterator("Diplômes"))
                count += !entry.path().filename().string().starts_with(".");
        }
        return count;
    };
    for (int i = 0; i < 200 && made() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // fills under way
    const auto interrupted = std::chrono::steady_clock::now();
    kill(run.pid, SIGINT);
    const int status = run.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - interrupted).count();

    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of by itself";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_LT(seconds, 5.0) << "the running fills were waited for";
    const std::string output = ReadFile("run.log");
    EXPECT_NE(output.find("Interrompu : "), std::string::npos) << output;
    const std::vector<std::string> certificates = FilesIn("Diplômes");
    for (const std::string& name : certificates) {
        EXPECT_TRUE(name.starts_with("Nom") && name.ends_with(" Prénom.pdf")) << name << " was left";
        EXPECT_EQ(ReadFile("Diplômes/" + name), "%PDF-1.4\n%EOF\n") << name << " is not complete";
    }
    EXPECT_GE(certificates.size(), 4u);
    EXPECT_LT(certificates.size(), 40u);
    EXPECT_FALSE(fs::exists("tous.pdf"));
    std::size_t left = 0;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        left += name.starts_with(".tamsel") && name != ".tamsel-liste.lock";  // the lock stays for the next run
    }
    EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace tamsel
