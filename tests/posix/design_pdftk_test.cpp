// Designs made into forms by the real pdftk, as a school would bring them:
// PDF pages of several sizes, one stored turned, one with a bleed around its
// crop box, a tilted scan as a JPEG, PNG drawings with and without
// transparency. Each form is checked as a PDF, filled with European and
// Vietnamese names, read back (the fields' values and the text on the page),
// its glyphs listed by MuPDF (each letter drawn with a glyph of its own,
// inside its field) and drawn by poppler: the name's ink must lie inside the
// box it was placed in, and the date's in its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "design/design_form.h"
#include "design/form_template.h"
#include "generation/form_data.h"
#include "generation/name_text.h"
#include "list/form_filler_runner.h"
#include "tests/design/design_files.h"
#include "tests/list/fake_form_filler.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/picture_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel::design {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::ReadFile;
using test::RunCommand;
using test::ShellQuoted;

constexpr int kPixelsPerPoint = 2;

struct Person {
    const char* label;
    std::string familyName;
    std::string firstName;
    std::string Full() const { return familyName + " " + firstName; }
};

const Person kPeople[] = {
    {"French", "Lefèvre d’Ornano-Œuvray", "Zoé"}, {"Polish", "Żółkiewska-Wałęsa", "Małgorzata"},
    {"Greek", "Παπαδόπουλος", "Δήμητρα"},         {"Cyrillic", "Иванова", "Анастасия"},
    {"Vietnamese", "Nguyễn", "Thị Ánh"},          {"Romanian", "Țepeș", "Cățălina"},
    {"MixedScripts", "Müller-Иванова", "Ελένη"},
};

DesignTools RealTools() { return {std::string(TAMSEL_LAUNCHER_DIR) + "/pdftk.exe", FormFillerRunner(), "."}; }

std::string MakeDesignPdf(const std::string& arguments) {
    return "/usr/bin/python3 " + std::string(TAMSEL_MAKE_DESIGN) + " " + arguments;
}

// A scan of a paper diploma, a little tilted, at 150 dpi.
const char* const kScan =
    "convert -size 1240x1754 xc:'#f7f2e6' -fill none -stroke '#1c3370' -strokewidth 14 -draw 'rectangle 50,50 "
    "1190,1704' -stroke none -fill '#b88a2e' -draw 'circle 1000,1550 1000,1620' -background white -rotate 1.2 "
    "-units PixelsPerInch -density 150 -quality 85 ";
const char* const kDrawing =
    "convert -size 1754x1240 xc:'#eef3ea' -fill none -stroke '#2d5a27' -strokewidth 12 -draw 'rectangle 40,40 "
    "1714,1200' -units PixelsPerInch -density 150 ";
const char* const kTransparentDrawing =
    "convert -size 1754x1240 xc:none -fill none -stroke '#7a1f1f' -strokewidth 12 -draw 'rectangle 40,40 "
    "1714,1200' -units PixelsPerInch -density 150 ";

struct DesignCase {
    const char* label;
    const char* file;
    std::string command;   // makes `file`
    double width, height;  // the page as shown, in mm; 0: as the scan's size says
};

const DesignCase kDesigns[] = {
    {"A4Portrait", "dessin.pdf", MakeDesignPdf("dessin.pdf 595.28 841.89"), 210, 297},
    {"A4Landscape", "dessin.pdf", MakeDesignPdf("dessin.pdf 841.89 595.28"), 297, 210},
    {"Letter", "dessin.pdf", MakeDesignPdf("dessin.pdf 612 792"), 215.9, 279.4},
    // pdftk writes the sizes of these with their thousands grouped.
    {"A3Portrait", "dessin.pdf", MakeDesignPdf("dessin.pdf 841.89 1190.55"), 297, 420},
    {"A2Landscape", "dessin.pdf", MakeDesignPdf("dessin.pdf 1683.78 1190.55"), 594, 420},
    {"ThousandPoints", "dessin.pdf", MakeDesignPdf("dessin.pdf 1000 1000"), 352.78, 352.78},
    {"LandscapeStoredPortrait", "dessin.pdf", MakeDesignPdf("dessin.pdf 595.28 841.89 --rotate 270"), 297, 210},
    {"BleedAroundTheCropBox", "dessin.pdf", MakeDesignPdf("dessin.pdf 623.62 870.24 --crop 14.17,14.17,609.45,856.06"),
     210, 297},
    {"TiltedScanJpeg", "scan.jpg", std::string(kScan) + "scan.jpg", 0, 0},
    {"Png", "dessin.png", std::string(kDrawing) + "PNG24:dessin.png", 297, 210},
    {"PngWithTransparency", "dessin.png", std::string(kTransparentDrawing) + "PNG32:dessin.png", 297, 210},
};

Design Opened(const std::string& file) {
    auto opened = OpenDesign(file, RealTools());
    if (auto* problem = std::get_if<std::string>(&opened)) throw std::runtime_error(*problem);
    return std::move(std::get<Design>(opened));
}

// A certificate of `form` filled by pdftk, its fields kept.
void Fill(const std::string& form, const std::string& name, const std::string& family, const std::string& first,
          const std::string& date, const std::string& certificate) {
    ASSERT_TRUE(WriteFormDataFile(name + ".fdf", BuildFormData(form, family, first, date)).ok());
    ASSERT_TRUE(RunCommand("pdftk " + ShellQuoted(form) + " fill_form " + ShellQuoted(name + ".fdf") + " output " +
                               ShellQuoted(certificate),
                           "fill.log"))
        << ReadFile("fill.log");
}

// A box in pixels of a picture drawn at kPixelsPerPoint.
struct PixelBox {
    int left, top, right, bottom;
};
PixelBox InPixels(const Box& box) {
    const double scale = kPointsPerMillimetre * kPixelsPerPoint;
    return {static_cast<int>(box.x * scale), static_cast<int>(box.y * scale),
            static_cast<int>((box.x + box.width) * scale) + 1, static_cast<int>((box.y + box.height) * scale) + 1};
}

// Where `filled` differs from `empty`: the ink the fill added.
struct Ink {
    std::size_t pixels = 0;
    std::vector<std::size_t> inside;  // of them, inside each box
    std::size_t outside = 0;          // outside every box
    PixelBox bounds{1 << 30, 1 << 30, -1, -1};
};
Ink InkAdded(const test::Picture& empty, const test::Picture& filled, const std::vector<PixelBox>& boxes) {
    Ink ink;
    ink.inside.resize(boxes.size());
    for (int y = 0; y < filled.height; ++y) {
        for (int x = 0; x < filled.width; ++x) {
            if (std::abs(filled.Luminance(x, y) - empty.Luminance(x, y)) < 24) continue;
            ++ink.pixels;
            bool inAny = false;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const PixelBox& box = boxes[i];
                const bool in = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
                ink.inside[i] += in;
                inAny = inAny || in;
            }
            ink.outside += !inAny;
            ink.bounds = {std::min(ink.bounds.left, x), std::min(ink.bounds.top, y), std::max(ink.bounds.right, x),
                          std::max(ink.bounds.bottom, y)};
        }
    }
    return ink;
}

// A box of the placement on the page, in points.
test::PageArea AreaOf(const Box& box) {
    return {box.x * kPointsPerMillimetre, box.y * kPointsPerMillimetre, (box.x + box.width) * kPointsPerMillimetre,
            (box.y + box.height) * kPointsPerMillimetre};
}

// Every letter of `text` drawn in `certificate` with a glyph of its own,
// inside `box` and its field's clip.
void ExpectDrawnWhole(const std::string& certificate, const Box& box, const std::string& text) {
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(certificate);
    EXPECT_EQ(test::DrawnText(glyphs, AreaOf(box)), test::WithoutSpaces(text)) << certificate;
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << certificate << ": " << fault;
}

// The text pdftotext reads inside a box, blanks at its ends dropped.
std::string TextIn(const std::string& pdf, const Box& box) {
    const auto points = [](double millimetres) {
        return std::to_string(std::lround(millimetres * kPointsPerMillimetre));
    };
    const std::string text = Capture("pdftotext -x " + points(box.x) + " -y " + points(box.y) + " -W " +
                                     points(box.width) + " -H " + points(box.height) + " " + ShellQuoted(pdf) + " -");
    const std::size_t first = text.find_first_not_of(" \n\f");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \n\f") - first + 1);
}

class DesignMadeIntoAForm : public testing::TestWithParam<DesignCase> {
protected:
    test::ScratchDirectory scratch;
};

TEST_P(DesignMadeIntoAForm, PrintsEveryNameInsideItsBoxAndTheDateInItsOwn) {
    const DesignCase& c = GetParam();
    ASSERT_TRUE(RunCommand(c.command, "make.log")) << ReadFile("make.log");
    const Design design = Opened(c.file);
    if (c.width > 0) {
        EXPECT_NEAR(design.page().width, c.width, 0.05);
        EXPECT_NEAR(design.page().height, c.height, 0.05);
    }
    EXPECT_TRUE(design.notes().empty());
    const Placement placement = DefaultPlacement(design.page());
    ASSERT_EQ(MakeForm(design, placement, "formulaire.pdf", RealTools()), std::nullopt);

    ASSERT_TRUE(RunCommand("qpdf --check formulaire.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    const std::string fields = Capture("pdftk formulaire.pdf dump_data_fields");
    EXPECT_EQ(fields,
              "---\nFieldType: Text\nFieldName: TextBox\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: TextBox1\nFieldFlags: 1\nFieldJustification: Left\n");
    const std::string info = Capture("pdfinfo formulaire.pdf");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "empty.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture empty = test::ReadPicture("empty.ppm");
    EXPECT_NEAR(empty.width, design.page().width * kPointsPerMillimetre * kPixelsPerPoint, 2);
    EXPECT_NEAR(empty.height, design.page().height * kPointsPerMillimetre * kPixelsPerPoint, 2);
    // The design's paper in the middle of the page: transparent paper prints white.
    const unsigned char* paper = empty.Pixel(empty.width / 2, empty.height / 2);
    if (std::string(c.label) == "PngWithTransparency") {
        EXPECT_EQ(paper[0] + paper[1] + paper[2], 3 * 255) << "transparency drawn on white";
    } else {
        EXPECT_LT(paper[0] + paper[1] + paper[2], 3 * 250) << "the design is under the form";
    }

    const PixelBox nameBox = InPixels(placement.name.box);
    for (const Person& person : kPeople) {
        const std::string certificate = std::string(person.label) + ".pdf";
        ASSERT_NO_FATAL_FAILURE(
            Fill("formulaire.pdf", person.label, person.familyName, person.firstName, "", certificate));
        EXPECT_EQ(test::FieldValues(certificate)["TextBox"],
                  CleanName(person.familyName) + " " + CleanName(person.firstName))
            << person.label;
        EXPECT_EQ(TextIn(certificate, placement.name.box), person.Full()) << person.label;
        ExpectDrawnWhole(certificate, placement.name.box, person.Full());
        ASSERT_TRUE(test::RenderPage(certificate, "filled.ppm", kPixelsPerPoint, "render.log"));
        const Ink ink = InkAdded(empty, test::ReadPicture("filled.ppm"), {nameBox});
        std::cout << c.label << ", " << person.label << ": " << ink.pixels << " pixels of ink, " << ink.outside
                  << " outside the name's box\n";
        EXPECT_GT(ink.pixels, 500u) << person.label << ": no name drawn";
        EXPECT_EQ(ink.outside, 0u) << person.label << ": ink outside the name's box";
    }
    // The date, on the last certificate's name: the ink it adds is the date's.
    const Person& last = kPeople[std::size(kPeople) - 1];
    const test::Picture nameOnly = test::ReadPicture("filled.ppm");
    ASSERT_NO_FATAL_FAILURE(
        Fill("formulaire.pdf", "date", last.familyName, last.firstName, "20/12/2026 - 9:05:00", "date.pdf"));
    EXPECT_EQ(TextIn("date.pdf", placement.date.box), "20/12/2026 - 9:05:00");
    // A worded date too long for the box at its full size shrinks into it.
    const std::string worded = "Saint-Rémy-de-Provence (Bouches-du-Rhône), le mercredi 29 septembre 2027";
    Fill("formulaire.pdf", "worded", last.familyName, last.firstName, worded, "worded.pdf");
    EXPECT_EQ(TextIn("worded.pdf", placement.date.box), worded);
    ExpectDrawnWhole("worded.pdf", placement.date.box, worded);
    ASSERT_TRUE(test::RenderPage("date.pdf", "date.ppm", kPixelsPerPoint, "render.log"));
    const Ink date = InkAdded(nameOnly, test::ReadPicture("date.ppm"), {InPixels(placement.date.box)});
    EXPECT_GT(date.pixels, 100u);
    EXPECT_EQ(date.outside, 0u);
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / ("design-" + std::string(c.label) + ".png");
    RunCommand("convert date.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignMadeIntoAForm, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<DesignCase>& testInfo) { return testInfo.param.label; });

class RealDesign : public testing::Test {
protected:
    test::ScratchDirectory scratch;
};

// A page both turned and cropped away from its origin, which pdftk's
// background step alone moves by twice the crop's offset: the form's page
// shows the design as a viewer does, pixel for pixel.
struct TurnedCase {
    int rotate;
    bool objectStreams;  // of a shape the program does not read, which pdftk rewrites first
};

class TurnedAndCroppedDesign : public testing::TestWithParam<TurnedCase> {
protected:
    test::ScratchDirectory scratch;
};

TEST_P(TurnedAndCroppedDesign, IsUnderTheFormAsItIsShown) {
    const std::string rotate = std::to_string(GetParam().rotate);
    std::string make = MakeDesignPdf("dessin.pdf 1000 1000 --rotate " + rotate + " --crop 100,100,695,942");
    if (GetParam().objectStreams)
        make = MakeDesignPdf("plain.pdf 1000 1000 --rotate " + rotate + " --crop 100,100,695,942") +
               " && qpdf --object-streams=generate plain.pdf dessin.pdf";
    ASSERT_TRUE(RunCommand(make, "make.log")) << ReadFile("make.log");
    const Design design = Opened("dessin.pdf");
    const bool quarter = GetParam().rotate % 180 == 90;
    EXPECT_NEAR(design.page().width, (quarter ? 842 : 595) / kPointsPerMillimetre, 0.05);
    ASSERT_EQ(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", RealTools()), std::nullopt);
    ASSERT_TRUE(RunCommand("pdftoppm -cropbox -r 72 -singlefile dessin.pdf dessin", "render.log"));
    ASSERT_TRUE(RunCommand("pdftoppm -cropbox -r 72 -singlefile formulaire.pdf formulaire", "render.log"));
    const test::Picture shown = test::ReadPicture("dessin.ppm"), form = test::ReadPicture("formulaire.ppm");
    ASSERT_EQ(form.width, shown.width);
    ASSERT_EQ(form.height, shown.height);
    // Channel by channel: the cream paper and the white beyond it are near in luminance.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < form.rgb.size(); i += 3) {
        bool apart = false;
        for (std::size_t c = 0; c < 3; ++c) apart = apart || std::abs(form.rgb[i + c] - shown.rgb[i + c]) >= 16;
        differing += apart;
    }
    EXPECT_LT(differing, static_cast<std::size_t>(form.width * form.height / 200)) << "pixels apart: " << differing;
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) /
                                ("design-turned-" + rotate + (GetParam().objectStreams ? "-streams" : "") + ".png");
    RunCommand("convert dessin.ppm formulaire.ppm +append " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedAndCroppedDesign,
                         testing::Values(TurnedCase{90, false}, TurnedCase{180, false}, TurnedCase{270, false},
                                         TurnedCase{90, true}),
                         [](const testing::TestParamInfo<TurnedCase>& testInfo) {
                             return "Rotate" + std::to_string(testInfo.param.rotate) +
                                    (testInfo.param.objectStreams ? "InObjectStreams" : "");
                         });

// Where the ink of a name lies for a placement, on an A4 landscape design.
Ink NameInk(const Placement& placement) {
    const Design design = Opened("dessin.pdf");
    EXPECT_EQ(MakeForm(design, placement, "formulaire.pdf", RealTools()), std::nullopt);
    EXPECT_TRUE(test::RenderPage("formulaire.pdf", "empty.ppm", kPixelsPerPoint, "render.log"));
    Fill("formulaire.pdf", "nom", "Dupont", "Jean", "", "nom.pdf");
    if (testing::Test::HasFatalFailure()) return {};
    EXPECT_TRUE(test::RenderPage("nom.pdf", "nom.ppm", kPixelsPerPoint, "render.log"));
    return InkAdded(test::ReadPicture("empty.ppm"), test::ReadPicture("nom.ppm"), {InPixels(placement.name.box)});
}

TEST_F(RealDesign, TheNameGoesWhereItsAlignmentAndSizeSay) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    Placement placement = DefaultPlacement({297, 210});
    placement.name.box = {40, 60, 200, 30};
    const PixelBox box = InPixels(placement.name.box);
    const int margin = static_cast<int>(4 * kPointsPerMillimetre * kPixelsPerPoint);

    placement.name.alignment = Alignment::Left;
    const Ink left = NameInk(placement);
    EXPECT_LT(left.bounds.left - box.left, margin);
    placement.name.alignment = Alignment::Right;
    const Ink right = NameInk(placement);
    EXPECT_LT(box.right - right.bounds.right, margin);
    placement.name.alignment = Alignment::Centre;
    const Ink centre = NameInk(placement);
    EXPECT_NEAR(centre.bounds.left + centre.bounds.right, box.left + box.right, margin);
    EXPECT_GT(right.bounds.left - left.bounds.left,
              box.right - box.left - margin - (left.bounds.right - left.bounds.left));

    placement.name.fontSize = 12;
    const Ink small = NameInk(placement);
    const int automaticHeight = centre.bounds.bottom - centre.bounds.top;
    const int smallHeight = small.bounds.bottom - small.bounds.top;
    EXPECT_LT(smallHeight, 12 * kPixelsPerPoint) << "letters of 12 points";
    EXPECT_GT(smallHeight, 6 * kPixelsPerPoint);
    EXPECT_GT(automaticHeight, 2 * smallHeight) << "an automatic size fills a box 30 mm high";
    for (const Ink& ink : {left, right, centre, small}) EXPECT_EQ(ink.outside, 0u);
}

TEST_F(RealDesign, WhatPdftkCannotUseOrDropsIsSaid) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    ASSERT_TRUE(
        RunCommand("qpdf --encrypt utilisateur proprietaire 256 -- dessin.pdf verrouillé.pdf && "
                   "qpdf --encrypt '' proprietaire 256 --modify=none -- dessin.pdf restreint.pdf",
                   "qpdf.log"))
        << ReadFile("qpdf.log");
    const std::string encrypted =
        " est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le sans protection, "
        "puis recommencez.";
    test::WriteFile("cassé.pdf", "%PDF-1.4\n1 0 obj\n<<");
    test::WriteFile("liste.pdf", "Nom;Prénom\nDupont;Jean\n");
    const std::pair<std::string, std::string> refused[] = {
        {"verrouillé.pdf", "le dessin « verrouillé.pdf »" + encrypted},
        {"restreint.pdf", "le dessin « restreint.pdf »" + encrypted},
        {"liste.pdf", "le fichier « liste.pdf » n’est ni un PDF, ni une image JPEG ou PNG."},
    };
    for (const auto& [file, reason] : refused) {
        auto opened = OpenDesign(file, RealTools());
        ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << file;
        EXPECT_EQ(std::get<std::string>(opened), reason);
    }
    auto broken = OpenDesign("cassé.pdf", RealTools());
    ASSERT_TRUE(std::holds_alternative<std::string>(broken));
    EXPECT_TRUE(std::get<std::string>(broken).starts_with("le dessin « cassé.pdf » ne peut pas être lu : Error"))
        << std::get<std::string>(broken);

    // A form of before as the design: its fields go, Tamsel's stay.
    fs::copy_file(TAMSEL_TEMPLATE, "ancien.pdf");
    const Design form = Opened("ancien.pdf");
    EXPECT_EQ(form.notes(), std::vector<std::string>{"le dessin « ancien.pdf » a déjà 4 champs : le formulaire ne les "
                                                     "garde pas, il n’a que le nom et la date de Tamsel."});
    ASSERT_EQ(MakeForm(form, DefaultPlacement(form.page()), "nouveau.pdf", RealTools()), std::nullopt);
    EXPECT_EQ(test::FieldValues("nouveau.pdf").size(), 2u);

    ASSERT_TRUE(RunCommand("pdftk dessin.pdf dessin.pdf cat output deux.pdf", "cat.log"));
    EXPECT_EQ(
        Opened("deux.pdf").notes(),
        std::vector<std::string>{"le dessin « deux.pdf » a 2 pages : seule la première sert de fond au formulaire."});
    for (const std::string& file : test::FilesIn(".")) EXPECT_FALSE(file.starts_with(".tamsel-")) << file;
}

TEST_F(RealDesign, AnExifTurnedPhotographIsShownUpright) {
    // A red corner at the top left of the stored picture; Exif says to turn
    // it a quarter clockwise, so it is shown at the top right.
    ASSERT_TRUE(
        RunCommand("convert -size 600x400 xc:white -fill red -draw 'rectangle 0,0 99,99' -quality 95 "
                   "stored.jpg",
                   "convert.log"));
    const std::string stored = ReadFile("stored.jpg");
    const std::string exif = test::ExifOrientation(6, true);
    test::WriteFile("photo.jpg", stored.substr(0, 2) + "\xFF\xE1" + static_cast<char>((exif.size() + 2) >> 8) +
                                     static_cast<char>((exif.size() + 2) & 0xFF) + exif + stored.substr(2));
    const Design design = Opened("photo.jpg");
    EXPECT_LT(design.page().width, design.page().height) << "shown standing";
    ASSERT_EQ(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", RealTools()), std::nullopt);
    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "photo.ppm", 1, "render.log"));
    const test::Picture page = test::ReadPicture("photo.ppm");
    const unsigned char* topRight = page.Pixel(page.width - 5, 5);
    const unsigned char* topLeft = page.Pixel(5, 5);
    EXPECT_GT(topRight[0], 200);
    EXPECT_LT(topRight[1], 80) << "red at the top right";
    EXPECT_GT(topLeft[1], 200) << "white at the top left";
}

TEST_F(RealDesign, TamselModeleMakesTheFormAndASample) {
    ASSERT_TRUE(RunCommand(std::string(kScan) + "scan.jpg", "make.log")) << ReadFile("make.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    const bool made = RunCommand(
        std::string(TAMSEL_DESIGN_PROGRAM) + " scan.jpg -o 'mon diplôme.pdf' --nom 20,100,170,25 --exemple essai.pdf",
        "modele.log");
    const std::string said = ReadFile("modele.log");
    ASSERT_TRUE(made) << said;
    EXPECT_NE(said.find("Ses cases : --nom 20,100,170,25 --date "), std::string::npos) << said;
    EXPECT_EQ(test::FieldValues("mon diplôme.pdf").size(), 2u);
    EXPECT_TRUE(test::FieldValues("essai.pdf").empty()) << "the sample is flattened";
    EXPECT_EQ(TextIn("essai.pdf", {20, 100, 170, 25}), std::string(kSampleFamilyName) + " " + kSampleFirstName);
}

// A school's boxes of its own, made by tamsel-modele and filled as a list
// fills them: the field names in the form-data file are encoded as the
// values are, and in the form as UTF-16, and pdftk must match them.
TEST_F(RealDesign, ExtraBoxesPrintEveryScriptInsideTheirBoxes) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    const Box classBox{40, 120, 100, 12}, honoursBox{160, 120, 110, 12};
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) +
                               " dessin.pdf -o formulaire.pdf --champ Classe=40,120,100,12 --champ 'Mention "
                               "spéciale=160,120,110,12,0,gauche' --exemple essai.pdf",
                           "modele.log"))
        << ReadFile("modele.log");
    // The fields as the program writes them, before pdftk puts the design under them.
    Placement placement = DefaultPlacement({297, 210});
    placement.extras = {{"Classe", {classBox, kAutomaticSize, Alignment::Centre}},
                        {"Mention spéciale", {honoursBox, kAutomaticSize, Alignment::Left}}};
    test::WriteFile("champs.pdf", FillFormTemplate(EmbeddedFormTemplate(), {297, 210}, placement));
    ASSERT_TRUE(RunCommand("qpdf --check champs.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    EXPECT_EQ(Capture("pdftk champs.pdf dump_data_fields_utf8"), Capture("pdftk formulaire.pdf dump_data_fields_utf8"));
    ASSERT_TRUE(RunCommand("qpdf --check formulaire.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    EXPECT_EQ(Capture("pdftk formulaire.pdf dump_data_fields_utf8"),
              "---\nFieldType: Text\nFieldName: TextBox\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: TextBox1\nFieldFlags: 1\nFieldJustification: Left\n---\n"
              "FieldType: Text\nFieldName: Classe\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: Mention spéciale\nFieldFlags: 1\nFieldJustification: Left\n");
    EXPECT_EQ(TextIn("essai.pdf", classBox), "Classe") << "the sample names each box";
    EXPECT_EQ(TextIn("essai.pdf", honoursBox), "Mention spéciale");

    const struct {
        const char* label;
        std::string schoolClass, honours;
    } values[] = {
        {"French", "Terminale B – option grec", "Très bien, félicitations du jury"},
        {"Polish", "Klasa VIIb, Łódź", "Celujący – wyróżnienie"},
        {"Greek", "Γ Λυκείου", "Άριστα με έπαινο"},
        {"Cyrillic", "11-й класс «Б»", "Отлично, с отличием"},
        {"Vietnamese", "Lớp 12A – Trường Nguyễn Trãi", "Xuất sắc, được khen thưởng"},
        {"Romanian", "Clasa a XII-a, Constanța", "Foarte bine – menționat"},
    };
    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "empty.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture empty = test::ReadPicture("empty.ppm");
    for (const auto& value : values) {
        const std::string certificate = std::string(value.label) + ".pdf";
        ASSERT_TRUE(
            WriteFormDataFile(certificate + ".fdf",
                              BuildFormDataFile("formulaire.pdf", {{"Classe", CleanName(value.schoolClass)},
                                                                   {"Mention spéciale", CleanName(value.honours)}}))
                .ok());
        ASSERT_TRUE(RunCommand("pdftk formulaire.pdf fill_form " + ShellQuoted(certificate + ".fdf") + " output " +
                                   ShellQuoted(certificate),
                               "fill.log"))
            << ReadFile("fill.log");
        std::map<std::string, std::string> read = test::FieldValues(certificate);
        EXPECT_EQ(read["Classe"], CleanName(value.schoolClass)) << value.label;
        EXPECT_EQ(read["Mention spéciale"], CleanName(value.honours)) << value.label;
        EXPECT_EQ(TextIn(certificate, classBox), value.schoolClass) << value.label;
        EXPECT_EQ(TextIn(certificate, honoursBox), value.honours) << value.label;
        ExpectDrawnWhole(certificate, classBox, value.schoolClass);
        ExpectDrawnWhole(certificate, honoursBox, value.honours);
        ASSERT_TRUE(test::RenderPage(certificate, "filled.ppm", kPixelsPerPoint, "render.log"));
        const Ink ink = InkAdded(empty, test::ReadPicture("filled.ppm"), {InPixels(classBox), InPixels(honoursBox)});
        std::cout << value.label << ": " << ink.inside[0] << " and " << ink.inside[1] << " pixels of ink in the boxes, "
                  << ink.outside << " outside\n";
        EXPECT_GT(ink.inside[0], 300u) << value.label;
        EXPECT_GT(ink.inside[1], 300u) << value.label;
        EXPECT_EQ(ink.outside, 0u) << value.label;
        // The honours are on the left of their box.
        EXPECT_LT(ink.bounds.right, InPixels(honoursBox).right - 20) << value.label;
    }
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / "design-extra-boxes.png";
    RunCommand("convert filled.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

}  // namespace
}  // namespace tamsel::design
