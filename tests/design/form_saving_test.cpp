// « Enregistrer »: the form in place, the file it replaces kept under a free
// name, and nothing lost or changed when the form cannot be made.

#include "design/form_saving.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel::design {
namespace {

using test::FilesIn;
using test::ReadFile;
using test::Utf8Path;
using test::WriteFile;

const std::string kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

// The files of the working folder and what they hold.
std::map<std::string, std::string> Folder() {
    // Names and contents are gathered together, so one comparison reveals a lost file, a changed
    // one, or a temporary file left behind.
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesIn(".")) files[name] = ReadFile(Utf8Path(name));
    return files;
}

// Stands in for pdftk: an A4 landscape page, and a background that writes
// "NEW FORM", or says `backgroundSays` instead.
class FormSaving : public testing::Test {
protected:
    FormSaving() {
        tools.formFiller = "pdftk";
        tools.run = [this](const std::vector<std::string>& words, const std::atomic<bool>&) {
            ToolResult result;
            // A failing run returns before writing its output and without marking success, leaving
            // the message as the sole result.
            if (words.at(2) == "background" && !backgroundSays.empty()) {
                result.text = backgroundSays;
                return result;
            }
            // The dimensions are in points: 297 mm is 841.89 and 210 mm is 595.28.
            const std::string report = words.at(2) == "dump_data"
                                           ? "NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\n"
                                             "PageMediaRotation: 0\nPageMediaDimensions: 841.89 595.28\n"
                                           : "";
            // The output file is written for operations other than these two as well, but empty.
            WriteFile(Utf8Path(words.back()), words.at(2) == "background" ? "NEW FORM" : report);
            result.succeeded = true;
            return result;
        };
    }

    Design Open() {
        WriteFile("dessin.pdf", kPdf);
        Result<Design> opened = OpenDesign("dessin.pdf", tools);
        if (!opened.ok()) throw std::runtime_error(opened.reason());
        return std::move(opened.value());
    }

    test::ScratchDirectory scratch;
    DesignTools tools;
    // Empty means that the background operation succeeds.
    std::string backgroundSays;
};

// `existing` lists the files present beforehand, `form` the name about to be replaced, and
// `expected` the name its old version should get.
struct OldNameCase {
    const char* label;
    std::vector<const char*> existing;
    const char* form;
    const char* expected;
};

class OldFormNames : public testing::TestWithParam<OldNameCase> {};

TEST_P(OldFormNames, AreTheFirstFree) {
    const OldNameCase& c = GetParam();
    const test::ScratchDirectory scratch;
    // Made for every case, though just the two whose form lies in a folder use it. Its name holds
    // a dot on purpose.
    std::filesystem::create_directory("dossier.v2");
    for (const char* name : c.existing) WriteFile(Utf8Path(name), "old");
    // A missing result is turned into a text that no case expects, so it fails as an ordinary
    // mismatch.
    EXPECT_EQ(OldFormName(c.form).value_or("(none)"), c.expected);
}

// The search starts again from the plain suffix each time, so a gap is filled before a higher
// number is used. The suffix goes before the extension, but a dot in a folder's name is no
// extension: dossier.v2/école gets it at the very end. The form itself need not exist.
INSTANTIATE_TEST_SUITE_P(
    FormSaving, OldFormNames,
    testing::Values(OldNameCase{"First", {"diplome.pdf"}, "diplome.pdf", "diplome (ancien).pdf"},
                    OldNameCase{
                        "Second", {"diplome.pdf", "diplome (ancien).pdf"}, "diplome.pdf", "diplome (ancien 2).pdf"},
                    OldNameCase{"Third",
                                {"diplome.pdf", "diplome (ancien).pdf", "diplome (ancien 2).pdf"},
                                "diplome.pdf",
                                "diplome (ancien 3).pdf"},
                    OldNameCase{"AGapIsTaken", {"diplome (ancien 2).pdf"}, "diplome.pdf", "diplome (ancien).pdf"},
                    OldNameCase{"NoExtension", {}, "formulaire", "formulaire (ancien)"},
                    OldNameCase{"DotInTheFolder", {}, "dossier.v2/école", "dossier.v2/école (ancien)"},
                    OldNameCase{"InAFolder", {}, "dossier.v2/diplôme.pdf", "dossier.v2/diplôme (ancien).pdf"}),
    [](const testing::TestParamInfo<OldNameCase>& testInfo) { return std::string(testInfo.param.label); });

TEST_F(FormSaving, ANewNameGetsTheFormAndNothingIsAsked) {
    const Design design = Open();
    // Nothing bears that name yet, so there is no question to put to the user.
    EXPECT_FALSE(ReplaceQuestion("diplome.pdf"));
    const SavedForm saved = SaveForm(design, DefaultPlacement(design.page()), "diplome.pdf", tools);
    EXPECT_EQ(test::ReasonOf(saved.status), "");
    EXPECT_EQ(saved.keptAs, "");
    // Comparing the whole folder also shows that no intermediate file of the saving remains.
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"dessin.pdf", kPdf}, {"diplome.pdf", "NEW FORM"}}));
}

TEST_F(FormSaving, TheReplacedFormIsKeptUnderTheFirstFreeOldName) {
    const Design design = Open();
    WriteFile("diplome.pdf", "form of 2024");
    // Asking changes nothing on disk: the old name announced here must be the one the saving then
    // uses.
    EXPECT_EQ(ReplaceQuestion("diplome.pdf").value_or(""),
              "« diplome.pdf » existe déjà. Le remplacer par le nouveau formulaire ? L’ancien sera gardé sous le "
              "nom « diplome (ancien).pdf ».");
    SavedForm saved = SaveForm(design, DefaultPlacement(design.page()), "diplome.pdf", tools);
    EXPECT_EQ(test::ReasonOf(saved.status), "");
    EXPECT_EQ(saved.keptAs, "diplome (ancien).pdf");
    // Saved again, the form of a moment ago goes beside the first.
    WriteFile("diplome.pdf", "form of 2025");
    // The first old name is now taken, so the second is used, and the form of 2024 must not be
    // overwritten.
    saved = SaveForm(design, DefaultPlacement(design.page()), "diplome.pdf", tools);
    EXPECT_EQ(saved.keptAs, "diplome (ancien 2).pdf");
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"dessin.pdf", kPdf},
                                                            {"diplome.pdf", "NEW FORM"},
                                                            {"diplome (ancien).pdf", "form of 2024"},
                                                            {"diplome (ancien 2).pdf", "form of 2025"}}));
}

TEST_F(FormSaving, WhatCannotBeMadeLeavesEveryFileAsItWas) {
    const Design design = Open();
    WriteFile("diplome.pdf", "form of 2024");
    WriteFile("diplome (ancien).pdf", "form of 2023");
    // Taken after both forms are written, so the cases compare against a folder that already holds
    // an old version.
    const auto before = Folder();
    Placement outside = DefaultPlacement(design.page());
    // The page is 297 mm wide, which leaves 7 mm to the right of this position, too little for the
    // date's box.
    outside.date.box.x = 290;
    struct Case {
        const char* label;
        std::string form;
        Placement placement;
        std::string problemStart;
    };
    const Case cases[] = {
        {"PdftkFails", "diplome.pdf", DefaultPlacement(design.page()), "le dessin « dessin.pdf » n’a pas pu"},
        {"OffThePage", "diplome.pdf", outside, "la case de la date"},
        {"TheDesignItself", "dessin.pdf", DefaultPlacement(design.page()), "le formulaire ne peut pas remplacer"},
    };
    // Set after the design is open and kept for all the cases. The last two must still give their
    // own reasons, which shows that the placement and the file name are checked before a pdftk
    // failure is reported.
    backgroundSays = "Error: Unable to find file.";
    for (const Case& c : cases) {
        const SavedForm saved = SaveForm(design, c.placement, c.form, tools);
        EXPECT_EQ(test::ReasonOf(saved.status).substr(0, c.problemStart.size()), c.problemStart) << c.label;
        EXPECT_EQ(saved.keptAs, "") << c.label;
        // The existing form must not have been renamed either: it is set aside only once the new
        // one can take its place.
        EXPECT_EQ(Folder(), before) << c.label;
    }
}

}  // namespace
}  // namespace tamsel::design
