// A school's export filled into a form with extra boxes, made by
// tamsel-modele, with the real pdftk: every field read back from every
// certificate, a folder and a print file per class.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "generation/utf8.h"
#include "pdf/pdf_file.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/list_runs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/picture_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// One row of the school's export. kPupils fills it by position, so the order of these members is
// also the order of the values in each of its rows.
struct Pupil {
    std::string ine, family, first, division, born, honours;
};

// The expected file names below are matched to these rows by index, so a row added or moved here
// must be added or moved there. Rows 1 and 4 share name and class to force a second file name, "
// (2)"; row 3 has no honours; row 2 brings in the class 3e A after 3e B.
const std::vector<Pupil> kPupils = {
    {"070123456AB", "Dupont-Châtelain", "Hélène", "3e B", "01/02/2011", "Très bien"},
    {"070123457AC", "N’Diaye", "Aïssatou", "3e A", "12/11/2010", "Bien"},
    {"070123458AD", "Wałęsa", "Łukasz", "3e B", "05/07/2011", ""},
    {"070123459AE", "Dupont-Châtelain", "Hélène", "3e B", "09/09/2011", "Assez bien"},
    {"070123460AF", "Παπαδοπούλου", "Ελένη", "3e A", "30/03/2011", "Très bien (félicitations)"},
};

class SchoolListWithPdftk : public testing::Test {
protected:
    void SetUp() override {
        // An A4 landscape design with boxes for the class and the honours, and one that no column fills.
        const std::string command = "/usr/bin/python3 " + std::string(TAMSEL_MAKE_DESIGN) +
                                    " dessin.pdf 841.89 595.28 && " + TAMSEL_DESIGN_PROGRAM +
                                    " dessin.pdf -o diplome.pdf --champ Classe=30,120,100,10 --champ "
                                    "Mention=30,140,200,10 --champ Signature=200,180,60,10";
        // A fatal failure in SetUp keeps the test body from running, so a design that could not be
        // made is reported here with its log.
        ASSERT_TRUE(test::RunCommand(command, "design.log")) << test::ReadFile("design.log");
        // « INE » and « Date naissance » match no field of the form, while « Classe » and «
        // Mention » match the boxes added above.
        std::string list = "INE;Nom;Prénom;Classe;Date naissance;Mention\r\n";
        for (const Pupil& pupil : kPupils) {
            // The honours are quoted even when empty: the row of Wałęsa ends with ;"" and still
            // has six columns.
            list += pupil.ine + ";" + pupil.family + ";" + pupil.first + ";" + pupil.division + ";" + pupil.born +
                    ";\"" + pupil.honours + "\"\r\n";
        }
        test::WriteFile("export.csv", list);
    }

    test::ScratchDirectory scratch;
    // Members are constructed before SetUp runs, so this search path already holds for the
    // commands that make the design.
    test::PathOverride path{std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin"};
};

TEST_F(SchoolListWithPdftk, EveryFieldOfEveryCertificateReadsBack) {
    std::string output;
    // --editable keeps the fields in the certificates; flattened ones would leave no values to
    // read back.
    ASSERT_EQ(test::RunListProgram({"--editable", "--fichiers", "{Classe}/{Nom} {Prénom}", "-d",
                                    "Lyon, le {jour} {mois} {année}", "-o", "Diplômes", "export.csv"},
                                   output),
              0)
        << output;
    // What comes before the count of certificates must be these two notices and nothing else. If
    // the count is not printed, find gives npos, the whole output is compared and the failure
    // shows it.
    EXPECT_EQ(output.substr(0, output.find("5 diplômes")),
              "Des colonnes ne nomment aucun champ du modèle, elles ne sont pas imprimées : « INE » et « Date "
              "naissance ».\n"
              "Un champ du modèle n’est rempli par aucune colonne, il reste vide : « Signature ».\n");
    // In the order of kPupils, not of the folders: the second Hélène of 3e B takes " (2)", since
    // the first already has the name.
    const std::vector<std::string> files = {"3e B/Dupont-Châtelain Hélène.pdf", "3e A/N’Diaye Aïssatou.pdf",
                                            "3e B/Wałęsa Łukasz.pdf", "3e B/Dupont-Châtelain Hélène (2).pdf",
                                            "3e A/Παπαδοπούλου Ελένη.pdf"};
    for (std::size_t i = 0; i < kPupils.size(); ++i) {
        const std::map<std::string, std::string> fields = test::FieldValues("Diplômes/" + files[i]);
        const Pupil& pupil = kPupils[i];
        EXPECT_EQ(fields.at("TextBox"), pupil.family + " " + pupil.first) << files[i];
        // The rest of the date depends on the day of the run, so the fixed beginning is what can
        // be compared.
        EXPECT_TRUE(fields.at("TextBox1").starts_with("Lyon, le ")) << fields.at("TextBox1");
        EXPECT_EQ(fields.at("Classe"), pupil.division) << files[i];
        // A field without a value may have no entry in the map, where at() would throw; no entry
        // counts as empty, as the third pupil's honours are.
        EXPECT_EQ(fields.count("Mention") ? fields.at("Mention") : "", pupil.honours) << files[i];
        EXPECT_EQ(fields.count("Signature") ? fields.at("Signature") : "", "") << files[i];
        // Every letter of every box drawn with a glyph of its own, inside its box.
        const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs("Diplômes/" + files[i]);
        // The area is the whole A4 landscape page, so the letters of all the boxes come in one
        // string.
        const std::string drawn = test::DrawnText(glyphs, {0, 0, 841.89, 595.28});
        // Spaces are left out of the comparison: "Très bien" is looked for as "Trèsbien", and the
        // family and first names are joined directly. Empty honours are found in any text.
        for (const std::string& text :
             {pupil.family + pupil.first, fields.at("TextBox1"), pupil.division, pupil.honours}) {
            EXPECT_NE(drawn.find(test::WithoutSpaces(text)), std::string::npos) << files[i] << ": " << text;
        }
        for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << files[i] << ": " << fault;
    }
    EXPECT_EQ(test::FilesIn("Diplômes/3e A").size(), 2u);
    EXPECT_EQ(test::FilesIn("Diplômes/3e B").size(), 3u);
}

// `form` with its field "Mention" named "Class.x", a name with a dot of its
// own, and its field "Signature" made the field "classe" below a parent
// "eleve": the two kinds of dotted names a form editor writes.
std::string WithDottedFields(const std::string& form) {
    using pdf::Object;
    const pdf::ClassicFile file(form);
    pdf::Update update(file);
    Object root = file.Read(file.trailer().Find("/Root")->number);
    Object acroForm = file.Resolve(*root.Find("/AcroForm"));
    // A copy of the list, changed in the loop and put back into the form's dictionary after it.
    std::vector<Object> fields = file.Resolve(*acroForm.Find("/Fields")).items;
    for (Object& field : fields) {
        Object value = file.Read(field.number);
        const std::string name = EncodeUtf8(pdf::TextOf(*value.Find("/T")));
        if (name == "Mention") {
            value.Set("/T", pdf::StringToken("Class.x"));
            update.Put(field.number, std::move(value));
        } else if (name == "Signature") {
            // The parent's number is taken first because the two objects refer to each other:
            // /Parent in the field, /Kids in the parent.
            const unsigned parent = update.NewNumber();
            value.Set("/T", pdf::StringToken("classe"));
            value.Set("/Parent", pdf::Reference(parent));
            // Keys and values alternate in the list. A full field name joins the /T of each level
            // with a dot, so "eleve" above "classe" reads as "eleve.classe".
            update.Put(parent, Object{Object::Kind::Dictionary,
                                      {},
                                      0,
                                      0,
                                      {pdf::Token("/T"), pdf::StringToken("eleve"), pdf::Token("/Kids"),
                                       pdf::Array({pdf::Reference(field.number)})}});
            update.Put(field.number, std::move(value));
            // The top list must now hold the parent; the field is reached through its /Kids and
            // keeps its own number, so other references to it still hold.
            field = pdf::Reference(parent);
        }
    }
    acroForm.Set("/Fields", pdf::Array(std::move(fields)));
    // The form's dictionary may be an object of its own or lie inside the catalog; the object that
    // holds it is the one to rewrite.
    if (root.Find("/AcroForm")->kind == Object::Kind::Reference) {
        update.Put(root.Find("/AcroForm")->number, std::move(acroForm));
    } else {
        root.Set("/AcroForm", std::move(acroForm));
        update.Put(file.trailer().Find("/Root")->number, std::move(root));
    }
    // The changes follow the original bytes, whose offsets therefore stay right.
    return form + update.Appendix();
}

// Filled by batches, every certificate prints both, not only the first of its batch.
TEST_F(SchoolListWithPdftk, DottedFieldNamesPrintOnEveryCertificate) {
    test::WriteFile("pointé.pdf", WithDottedFields(test::ReadFile("diplome.pdf")));
    const std::map<std::string, std::string> fields = test::FieldValues("pointé.pdf");
    // Confirms that pdftk reads both full names, so that a later failure is not due to the form
    // itself.
    ASSERT_TRUE(fields.count("Class.x") && fields.count("eleve.classe"))
        << test::Capture("pdftk pointé.pdf dump_data_fields");
    std::string list = "Nom;Prénom;Class.x;eleve.classe\r\n";
    // The INE differs on each row, so finding it shows that the certificate has its own pupil's
    // values and not those of another in its batch.
    for (const Pupil& pupil : kPupils)
        list += pupil.family + ";" + pupil.first + ";" + pupil.division + " x;" + pupil.ine + "\r\n";
    test::WriteFile("pointé.csv", list);
    std::string output;
    ASSERT_EQ(test::RunListProgram({"-f", "pointé.pdf", "-o", "Diplômes", "pointé.csv"}, output), 0) << output;
    const std::vector<std::string> files = {"Dupont-Châtelain Hélène.pdf", "N’Diaye Aïssatou.pdf", "Wałęsa Łukasz.pdf",
                                            "Dupont-Châtelain Hélène (2).pdf", "Παπαδοπούλου Ελένη.pdf"};
    for (std::size_t i = 0; i < kPupils.size(); ++i) {
        // Without --editable the fields are flattened, so the text is read from the page itself.
        const std::string text = test::Capture("pdftotext " + test::ShellQuoted("Diplômes/" + files[i]) + " -");
        EXPECT_NE(text.find(kPupils[i].division + " x"), std::string::npos) << files[i] << ":\n" << text;
        EXPECT_NE(text.find(kPupils[i].ine), std::string::npos) << files[i] << ":\n" << text;
    }
}

TEST_F(SchoolListWithPdftk, EachClassHasItsPrintFile) {
    std::string output;
    ASSERT_EQ(test::RunListProgram({"-m", "Diplômes/À imprimer {Classe}.pdf", "-o", "Diplômes", "export.csv"}, output),
              0)
        << output;
    // The print files are listed in the order their classes first appear in the export: 3e B from
    // row 1, then 3e A from row 2, with one page for each pupil.
    EXPECT_NE(output.find("Les diplômes faits sont dans 2 fichiers à imprimer :\n"
                          "  « Diplômes/À imprimer 3e B.pdf » (3 pages)\n"
                          "  « Diplômes/À imprimer 3e A.pdf » (2 pages)\n"),
              std::string::npos)
        << output;
}

}  // namespace
}  // namespace tamsel
