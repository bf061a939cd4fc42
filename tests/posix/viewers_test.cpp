// The certificates as their readers see them, in the PDF engines of the
// browsers they are opened in, each driven as its browser drives it: PDFium
// (Chromium, Edge) with the form's fields in a form fill environment under
// Chromium's field highlight, and pdf.js (Firefox) in its forms mode, whose
// canvas leaves out the widgets that Firefox makes HTML inputs of. Over the
// name's and the date's fields, each picture is compared with poppler's
// picture of the same file, which draws the appearances pdftk made, as the
// printer does: the text must be there once, as dark as poppler draws it, on
// the page's own white. Certificates: the dialog's output.pdf, the list's
// flattened and editable ones, and editable ones of a form that
// tamsel-modele made of a school's design (a landscape page stored
// portrait) with a box of its own, for names that need one, two or three
// of the name field's fonts, and a worded date; and flattened ones of the
// built-in form signed by tamsel-modele with a transparent signature and an
// opaque stamp, each picture compared as the fields are. MuPDF lists the glyphs of
// each certificate first: every letter drawn with a glyph of its own, inside
// its field.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "filler/print_check.h"
#include "generation/form_data.h"
#include "generation/generation_job.h"
#include "generation/name_text.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/picture_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::LuminanceOf;
using test::Picture;
using test::ReadPicture;
using test::RunCommand;
using test::ShellQuoted;

constexpr int kPixelsPerPoint = 2;  // 144 dpi

struct Person {
    const char* label;
    std::string familyName;
    std::string firstName;
};

// Each name mixes the fonts it needs: Latin-1 and Latin Extended (’ Œ ł ę),
// Greek alone (Δ is drawn under the code of ∆), Latin, Greek and Cyrillic,
// Latin-1 and Vietnamese (ễ ị drawn under the codes of borrowed characters).
const Person kPeople[] = {
    {"French", "Lefèvre d’Ornano-Œuvray", "Zoé"}, {"Polish", "Żółkiewska-Wałęsa", "Małgorzata"},
    {"Greek", "Παπαδόπουλος", "Δήμητρα"},         {"MixedScripts", "Müller-Иванова", "Ελένη"},
    {"Vietnamese", "Nguyễn", "Thị Ánh"},
};

// The lists' date: capitals, accents and a month that the date stamp has no letter of.
constexpr const char* kDateText = "Saint-Étienne, le 4 janvier 2027";

enum class Made { Dialog, Flattened, Editable, OnADesign, Signed };
const std::map<Made, const char*> kMadeNames = {{Made::Dialog, "dialog"},
                                                {Made::Flattened, "flattened"},
                                                {Made::Editable, "editable"},
                                                {Made::OnADesign, "design"},
                                                {Made::Signed, "signed"}};

// The browsers' engines, by the script that draws with each, and poppler.
struct Engine {
    const char* label;
    const char* script;  // in TAMSEL_VIEWERS_DIR; none for poppler
};
void PrintTo(const Engine* engine, std::ostream* out) { *out << engine->label; }
void PrintTo(Made made, std::ostream* out) { *out << kMadeNames.at(made); }

const Engine kPoppler = {"poppler", nullptr};
const Engine kPdfium = {"pdfium", "draw_with_pdfium.mjs"};
const Engine kPdfJs = {"pdfjs", "draw_with_pdfjs.mjs"};

// A text field's rectangle, in points from the page's top left corner.
struct Field {
    const char* label;
    int x, y, width, height;
    // From this luminance up poppler's pixel is the paper: white, or a
    // little less over a picture, whose white poppler resamples to 254.
    double paper = 255;
};
const Field kFields[] = {{"name", 96, 219, 650, 58}, {"date", 96, 441, 224, 32}};
// Where tamsel-modele is told to put them on the design, with a box of the
// school's own, filled in all three of the name's fonts.
const Field kDesignFields[] = {{"name", 110, 230, 620, 60}, {"date", 90, 480, 230, 24}, {"class", 250, 330, 340, 30}};
constexpr const char* kClassField = "Classe";
constexpr const char* kClassValue = "Terminale B – Γ Λυκείου – 11-й класс";

// The built-in form's fields and the pictures tamsel-modele is told to put
// on it, a transparent one and an opaque one on white (a JPEG's noise would
// leave no paper to compare): the signature over the head’s line, the stamp over « Délivré le ».
const Field kSignedFields[] = {
    kFields[0], kFields[1], {"signature", 539, 425, 198, 71, 250}, {"stamp", 120, 362, 75, 75, 250}};
constexpr const char* kSignature =
    "convert -size 600x200 xc:none -fill none -stroke '#101840' -strokewidth 9 -draw 'bezier 20,150 150,10 300,190 "
    "580,60' PNG32:signature.png";
constexpr const char* kStamp =
    "convert -size 400x400 xc:white -fill none -stroke '#a01010' -strokewidth 16 -draw 'circle 200,200 200,30' "
    "PNG24:tampon.png";

std::span<const Field> FieldsOf(Made made) {
    if (made == Made::OnADesign) return kDesignFields;
    if (made == Made::Signed) return kSignedFields;
    return kFields;
}

// A field's box as tamsel-modele takes it: X,Y,L,H in millimetres.
std::string InMillimetres(const Field& field) {
    std::string box;
    for (const int points : {field.x, field.y, field.width, field.height}) {
        box += (box.empty() ? "" : ",") + std::to_string(points * 25.4 / 72);
    }
    return box;
}

// How an engine draws a field, against poppler. Engines place and smooth
// the edges of letters a little differently, so a pixel counts as near
// poppler's text within kNear pixels of one that poppler did not leave white;
// the rest is the field's paper.
struct Look {
    double darkness = 0;  // the engine's text against its own paper, as a share of poppler's text against white
    double tint = 0;      // how far from white the engine's paper is, on its most changed channel (0 to 255)
    double strayInk = 0;  // the engine's ink (darker than mid-grey) away from poppler's text, as a share of poppler's
    std::size_t inkPixels = 0;  // poppler's
};

constexpr int kNear = 2;

Look Compare(const Picture& shown, const Picture& printed, const Field& field) {
    const int left = field.x * kPixelsPerPoint, top = field.y * kPixelsPerPoint;
    const int width = field.width * kPixelsPerPoint, height = field.height * kPixelsPerPoint;
    std::vector<bool> nearText(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (printed.Luminance(left + x, top + y) >= field.paper) continue;
            for (int ny = std::max(0, y - kNear); ny <= std::min(height - 1, y + kNear); ++ny) {
                for (int nx = std::max(0, x - kNear); nx <= std::min(width - 1, x + kNear); ++nx)
                    nearText[at(nx, ny)] = true;
            }
        }
    }

    Look look;
    double paper[3] = {0, 0, 0};
    std::size_t paperPixels = 0, stray = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (printed.Luminance(left + x, top + y) < 128) ++look.inkPixels;
            if (nearText[at(x, y)]) continue;
            stray += shown.Luminance(left + x, top + y) < 128;
            ++paperPixels;
            for (int c = 0; c < 3; ++c) paper[c] += shown.Pixel(left + x, top + y)[c];
        }
    }
    if (paperPixels == 0 || look.inkPixels == 0) return look;
    for (double& channel : paper) {
        channel /= static_cast<double>(paperPixels);
        look.tint = std::max(look.tint, 255 - channel);
    }
    const double paperLuminance = LuminanceOf(paper[0], paper[1], paper[2]);
    double shownText = 0, printedText = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!nearText[at(x, y)]) continue;
            shownText += std::max(0.0, paperLuminance - shown.Luminance(left + x, top + y));
            printedText += 255 - printed.Luminance(left + x, top + y);
        }
    }
    look.darkness = shownText / printedText;
    look.strayInk = static_cast<double>(stray) / static_cast<double>(look.inkPixels);
    return look;
}

fs::path OnlyFileIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    }
    if (files.size() != 1) throw std::runtime_error(folder.string() + " does not hold one certificate");
    return files.front();
}

std::string CertificateName(Made made, std::size_t person) {
    return std::string(kMadeNames.at(made)) + "-" + std::to_string(person);
}

fs::path PictureOf(const std::string& certificate, const Engine& engine) {
    return certificate + "-" + engine.label + ".ppm";
}

// Every certificate, made once, and drawn by each engine.
class Viewers : public testing::TestWithParam<std::tuple<const Engine*, Made>> {
public:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<test::ScratchDirectory>();
        fs::create_directory("viewer");
        test::WriteScript("viewer/xdg-open", "true");
        test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":" + fs::absolute("viewer").string() +
                                ":/usr/bin:/bin");
        ASSERT_NO_FATAL_FAILURE(MakeDesignForm());
        std::map<std::string, fs::path> pdfs;
        for (std::size_t i = 0; i < std::size(kPeople); ++i) ASSERT_NO_FATAL_FAILURE(MakeCertificates(i, pdfs));
        for (const Engine* engine : {&kPoppler, &kPdfium, &kPdfJs}) {
            ASSERT_NO_FATAL_FAILURE(Draw(*engine, pdfs));
            SaveScreenshots(*engine);
        }
    }

    static void TearDownTestSuite() { scratch_.reset(); }

private:
    // A school's design on white paper, A4 landscape stored portrait, made
    // into the form "modele.pdf".
    static void MakeDesignForm() {
        const std::string command = "/usr/bin/python3 " + std::string(TAMSEL_MAKE_DESIGN) +
                                    " dessin.pdf 595.28 841.89 --rotate 270 --paper 1,1,1 && " + TAMSEL_DESIGN_PROGRAM +
                                    " dessin.pdf -o modele.pdf --nom " + InMillimetres(kDesignFields[0]) + " --date " +
                                    InMillimetres(kDesignFields[1]) + " --champ " + kClassField + "=" +
                                    InMillimetres(kDesignFields[2]);
        ASSERT_TRUE(RunCommand(command, "design.log")) << test::ReadFile("design.log");
        fs::copy_file(TAMSEL_TEMPLATE, "original.pdf");
        const std::string sign = std::string(kSignature) + " && " + kStamp + " && " + TAMSEL_DESIGN_PROGRAM +
                                 " original.pdf -o signe.pdf --image signature.png=" + InMillimetres(kSignedFields[2]) +
                                 " --image tampon.png=" + InMillimetres(kSignedFields[3]);
        ASSERT_TRUE(RunCommand(sign, "sign.log")) << test::ReadFile("sign.log");
    }

    // The dialog's output.pdf, an editable certificate made by the list
    // program from a list of that one name, the print file of a list of that
    // name twice (made by a batch, its pages copied and joined by the
    // program), and an editable one of the design's form, its own box filled
    // by pdftk.
    static void MakeCertificates(std::size_t i, std::map<std::string, fs::path>& pdfs) {
        const Person& person = kPeople[i];
        fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
        test::FakeWindow window(person.familyName, person.firstName);
        RunCheckedGenerationJob(window);
        ASSERT_EQ(window.events, (std::vector<std::string>{"ok"})) << person.label;
        const fs::path dialog = CertificateName(Made::Dialog, i) + ".pdf";
        fs::rename("output.pdf", dialog);
        pdfs[CertificateName(Made::Dialog, i)] = dialog;

        const std::string list = "liste-" + std::to_string(i) + ".csv";
        const std::string row = person.familyName + ";" + person.firstName + "\r\n";
        test::WriteFile(list, "Nom;Prénom\r\n" + row);
        const std::string twice = "deux-" + std::to_string(i) + ".csv";
        test::WriteFile(twice, "Nom;Prénom\r\n" + row + row);
        for (const Made made : {Made::Flattened, Made::Editable, Made::OnADesign, Made::Signed}) {
            const std::string folder = CertificateName(made, i);
            const bool flattened = made == Made::Flattened || made == Made::Signed;
            const std::string command = std::string(TAMSEL_LIST_PROGRAM) + (flattened ? "" : " --editable") +
                                        (made == Made::OnADesign ? " -f modele.pdf" : "") +
                                        (made == Made::Signed ? " -f signe.pdf" : "") + " -d " +
                                        ShellQuoted(kDateText) + " -o " + folder +
                                        (flattened ? " -m " + folder + ".pdf " + twice : " " + list);
            ASSERT_TRUE(RunCommand(command, "list.log")) << test::ReadFile("list.log");
            pdfs[folder] = flattened ? fs::path(folder + ".pdf") : OnlyFileIn(folder);
        }
        const std::string onADesign = CertificateName(Made::OnADesign, i);
        ASSERT_TRUE(WriteFormDataFile(onADesign + ".fdf", BuildFormDataFile(pdfs[onADesign].string(),
                                                                            {{kClassField, CleanName(kClassValue)}}))
                        .ok());
        const fs::path withClass = onADesign + ".pdf";
        ASSERT_TRUE(RunCommand("pdftk " + ShellQuoted(pdfs[onADesign].string()) + " fill_form " +
                                   ShellQuoted(onADesign + ".fdf") + " output " + ShellQuoted(withClass.string()),
                               "fill.log"))
            << test::ReadFile("fill.log");
        pdfs[onADesign] = withClass;
        for (const Made made : {Made::Dialog, Made::Flattened, Made::Editable, Made::OnADesign, Made::Signed}) {
            ExpectDrawnWhole(pdfs[CertificateName(made, i)].string(), made, person);
        }
    }

    // Every letter of the name, the date and the design's own box drawn
    // with a glyph of its own, inside its field.
    static void ExpectDrawnWhole(const std::string& pdf, Made made, const Person& person) {
        const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(pdf);
        const std::string drawn = test::DrawnText(glyphs, {0, 0, 1000, 1000});
        std::vector<std::string> texts = {person.familyName + person.firstName};
        if (made != Made::Dialog) texts.push_back(kDateText);
        if (made == Made::OnADesign) texts.push_back(kClassValue);
        for (const std::string& text : texts) {
            EXPECT_NE(drawn.find(test::WithoutSpaces(text)), std::string::npos) << pdf << ": " << text;
        }
        for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << pdf << ": " << fault;
    }

    // Each certificate's picture: by pdftoppm one at a time, by a drawing
    // script all at once.
    static void Draw(const Engine& engine, const std::map<std::string, fs::path>& pdfs) {
        if (engine.script == nullptr) {
            for (const auto& [certificate, pdf] : pdfs) {
                ASSERT_TRUE(test::RenderPage(pdf, PictureOf(certificate, engine), kPixelsPerPoint, "poppler.log"))
                    << test::ReadFile("poppler.log");
            }
            return;
        }
        std::string command = std::string(TAMSEL_VIEWERS_DIR) + "/bin/node " + TAMSEL_VIEWERS_DIR + "/" +
                              engine.script + " " + std::to_string(kPixelsPerPoint);
        for (const auto& [certificate, pdf] : pdfs) {
            command += " " + ShellQuoted(pdf.string()) + " " + ShellQuoted(PictureOf(certificate, engine).string());
        }
        ASSERT_TRUE(RunCommand(command, "engine.log")) << engine.label << ": " << test::ReadFile("engine.log");
    }

    // The dialog's certificates, and those on the design, as the engine
    // draws them, one above the other, for anyone to look at.
    static void SaveScreenshots(const Engine& engine) {
        for (const auto& [made, name] : {std::pair(Made::Dialog, "certificate"), std::pair(Made::OnADesign, "design"),
                                         std::pair(Made::Signed, "signed")}) {
            std::string pictures;
            for (std::size_t i = 0; i < std::size(kPeople); ++i) {
                pictures += " " + ShellQuoted(PictureOf(CertificateName(made, i), engine).string());
            }
            const fs::path screenshot =
                fs::path(TAMSEL_SCREENSHOT_DIR) / (std::string(name) + "-in-" + engine.label + ".png");
            fs::remove(screenshot);
            RunCommand("convert" + pictures + " -resize 50% -background white -splice 0x8 -append -chop 0x8 +repage " +
                           ShellQuoted(screenshot.string()),
                       "convert.log");
            EXPECT_TRUE(fs::exists(screenshot)) << test::ReadFile("convert.log");
        }
    }

    static inline std::unique_ptr<test::ScratchDirectory> scratch_;
};

TEST_P(Viewers, ShowEachFieldOnceAtFullContrast) {
    const auto& [engine, made] = GetParam();
    for (std::size_t i = 0; i < std::size(kPeople); ++i) {
        const std::string certificate = CertificateName(made, i);
        const Picture shown = ReadPicture(PictureOf(certificate, *engine));
        const Picture printed = ReadPicture(PictureOf(certificate, kPoppler));
        // A page of a fractional size (A4 is 841.89 points wide) may be a
        // pixel narrower in one engine than in another.
        ASSERT_NEAR(shown.width, printed.width, 1) << certificate;
        ASSERT_NEAR(shown.height, printed.height, 1) << certificate;
        for (const Field& field : FieldsOf(made)) {
            const Look look = Compare(shown, printed, field);
            const std::string where = std::string(kPeople[i].label) + ", " + field.label;
            std::cout << engine->label << ", " << kMadeNames.at(made) << ", " << where << ": darkness " << look.darkness
                      << " of poppler's, paper tint " << look.tint << ", stray ink " << look.strayInk << "\n";
            EXPECT_GT(look.inkPixels, 100u) << where << ": poppler drew no text";
            EXPECT_NEAR(look.darkness, 1.0, 0.1) << where << ": the text is not as dark as poppler draws it";
            EXPECT_LE(look.tint, 3.0) << where << ": a tint lies over the field";
            EXPECT_LE(look.strayInk, 0.02) << where << ": ink where poppler has none";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Certificates, Viewers,
                         testing::Combine(testing::Values(&kPdfium, &kPdfJs),
                                          testing::Values(Made::Dialog, Made::Flattened, Made::Editable,
                                                          Made::OnADesign, Made::Signed)),
                         [](const testing::TestParamInfo<std::tuple<const Engine*, Made>>& testInfo) {
                             return std::string(std::get<0>(testInfo.param)->label) + "_" +
                                    kMadeNames.at(std::get<1>(testInfo.param));
                         });

}  // namespace
}  // namespace tamsel
