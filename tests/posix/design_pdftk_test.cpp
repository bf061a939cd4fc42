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
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "design/design_form.h"
#include "design/form_template.h"
#include "design/test_page.h"
#include "filler/form_filler_runner.h"
#include "generation/form_data.h"
#include "generation/name_text.h"
#include "pdf/pdf_writing.h"
#include "tests/design/design_files.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/list_runs.h"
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

// The label becomes a file name (French.pdf, French.fdf) as well as the tag of a failure, so two
// people must not share one.
struct Person {
    const char* label;
    std::string familyName;
    std::string firstName;
    // The text expected on the page: family name, one space, first name, the order in which the
    // form's single name field holds them.
    std::string Full() const { return familyName + " " + firstName; }
};

// The order matters. The last person is the one the date, signature and printed-paper tests fill
// in, through std::size(kPeople) - 1, and the second must stay the Polish one: the print file test
// compares page 2 with a certificate whose file name it spells out.
const Person kPeople[] = {
    {"French", "Lefèvre d’Ornano-Œuvray", "Zoé"}, {"Polish", "Żółkiewska-Wałęsa", "Małgorzata"},
    {"Greek", "Παπαδόπουλος", "Δήμητρα"},         {"Cyrillic", "Иванова", "Анастасия"},
    {"Vietnamese", "Nguyễn", "Thị Ánh"},          {"Romanian", "Țepeș", "Cățălina"},
    {"MixedScripts", "Müller-Иванова", "Ελένη"},
};

// The folder given is ".", so whatever the design code leaves behind lands in the test's current
// folder, where WhatPdftkCannotUseOrDropsIsSaid looks for names starting with ".tamsel-".
DesignTools RealTools() { return {std::string(TAMSEL_LAUNCHER_DIR) + "/pdftk.exe", FormFillerRunner(), "."}; }

// Only builds the command; RunCommand runs it later, in the test's own folder. The arguments reach
// the shell as they are, so they must be quoted already where they need it, and a caller can
// append " && " and a second command.
std::string MakeDesignPdf(const std::string& arguments) {
    return "/usr/bin/python3 " + std::string(TAMSEL_MAKE_DESIGN) + " " + arguments;
}

// A scan of a paper diploma, a little tilted, at 150 dpi.
const char* const kScan =
    "convert -size 1240x1754 xc:'#f7f2e6' -fill none -stroke '#1c3370' -strokewidth 14 -draw 'rectangle 50,50 "
    "1190,1704' -stroke none -fill '#b88a2e' -draw 'circle 1000,1550 1000,1620' -background white -rotate 1.2 "
    "-units PixelsPerInch -density 150 -quality 85 ";
// At 150 pixels an inch, 1754 by 1240 pixels is 297 by 210 mm, the size kDesigns expects. The
// string ends with a space because the output name is appended to it. The middle of the drawing is
// plain paper, which the test samples to see that the design is under the form.
const char* const kDrawing =
    "convert -size 1754x1240 xc:'#eef3ea' -fill none -stroke '#2d5a27' -strokewidth 12 -draw 'rectangle 40,40 "
    "1714,1200' -units PixelsPerInch -density 150 ";
// The same sheet on a transparent ground, with only the frame painted. The PNG32 prefix added in
// kDesigns keeps the alpha channel, so the middle of the page has no colour of its own and must
// come out pure white.
const char* const kTransparentDrawing =
    "convert -size 1754x1240 xc:none -fill none -stroke '#7a1f1f' -strokewidth 12 -draw 'rectangle 40,40 "
    "1714,1200' -units PixelsPerInch -density 150 ";

// The label is also the test's name and part of the screenshot's name, so it must be unique and
// made of letters, digits or underscores, as GoogleTest requires of parameter names.
struct DesignCase {
    const char* label;
    const char* file;
    std::string command;   // makes `file`
    // For a width of 0 the size check is skipped: turning the scan by 1.2 degrees enlarges its
    // canvas beyond the 1240 by 1754 pixels of the paper, so there is no round size to write here.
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

// A helper that returns a value cannot use ASSERT, which needs a void function. It throws instead:
// GoogleTest turns the exception into a failure that shows the reason, and the test stops before
// it uses a design that was not opened.
Design Opened(const std::string& file) {
    Result<Design> opened = OpenDesign(file, RealTools());
    if (!opened.ok()) throw std::runtime_error(opened.reason());
    return std::move(opened.value());
}

// A certificate of `form` filled by pdftk, its fields kept.
void Fill(const std::string& form, const std::string& name, const std::string& family, const std::string& first,
          const std::string& date, const std::string& certificate) {
    // A failed ASSERT here leaves only this function, not the test that called it. Callers that go
    // on to use the certificate wrap the call in ASSERT_NO_FATAL_FAILURE or ask HasFatalFailure
    // afterwards.
    ASSERT_TRUE(WriteFormDataFile(name + ".fdf", BuildFormData(form, family, first, date)).ok());
    // There is no "flatten" at the end, so the fields survive and FieldValues can read back what
    // pdftk stored. The paths are quoted because names of files here may hold spaces and accents.
    ASSERT_TRUE(RunCommand("pdftk " + ShellQuoted(form) + " fill_form " + ShellQuoted(name + ".fdf") + " output " +
                               ShellQuoted(certificate),
                           "fill.log"))
        << ReadFile("fill.log");
}

// A box in pixels of a picture drawn at kPixelsPerPoint.
struct PixelBox {
    // Rows count down from the top of the page, and all four edges belong to the box: InkAdded and
    // DarkPixelsLightened both compare with <=.
    int left, top, right, bottom;
};
// The left and top are cut down to a whole pixel and the right and bottom go one further, so the
// box only grows and the soft edge of a letter that touches it still counts as inside. At about
// 5.669 pixels a millimetre, the box {40, 60, 200, 30} becomes left 226, top 340, right 1361,
// bottom 511.
PixelBox InPixels(const Box& box) {
    const double scale = kPointsPerMillimetre * kPixelsPerPoint;
    return {static_cast<int>(box.x * scale), static_cast<int>(box.y * scale),
            static_cast<int>((box.x + box.width) * scale) + 1, static_cast<int>((box.y + box.height) * scale) + 1};
}

// Where `filled` differs from `empty`: the ink the fill added.
struct Ink {
    // Counts every differing pixel once, whether or not it falls in a box.
    std::size_t pixels = 0;
    // One count for each box, in the order they were given to InkAdded. Where boxes overlap a
    // pixel counts in both, so the sum of these may exceed the total.
    std::vector<std::size_t> inside;  // of them, inside each box
    std::size_t outside = 0;          // outside every box
    // Starts inside out, so that the first pixel of ink sets all four edges through min and max.
    // If no ink is found it stays so, with right smaller than left; check the pixel count before
    // trusting the bounds. Ink outside the boxes widens them too.
    PixelBox bounds{1 << 30, 1 << 30, -1, -1};
};
// Walks over the second picture and reads the same positions in the first, so the first must be at
// least as large. With no boxes given, all ink counts as outside; the callers that pass {} only
// want the total or the bounds.
Ink InkAdded(const test::Picture& empty, const test::Picture& filled, const std::vector<PixelBox>& boxes) {
    Ink ink;
    ink.inside.resize(boxes.size());
    for (int y = 0; y < filled.height; ++y) {
        for (int x = 0; x < filled.width; ++x) {
            // A difference below 24 levels of luminance is taken as drawing noise: 255 against 240
            // is skipped, 255 against 231 counts. The difference is absolute, so a pixel that
            // became lighter is ink as well, and two pictures with no ink between them are alike
            // to within this threshold.
            if (std::abs(filled.Luminance(x, y) - empty.Luminance(x, y)) < 24) continue;
            ++ink.pixels;
            bool inAny = false;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const PixelBox& box = boxes[i];
                const bool in = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
                // Adds 0 or 1. The loop does not stop at the first box that holds the pixel, so
                // that overlapping boxes get their full counts.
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
    // The counterpart of InPixels for glyph positions, which are not rounded to pixels: the edges
    // stay exact, with no margin added around the box.
    return {box.x * kPointsPerMillimetre, box.y * kPointsPerMillimetre, (box.x + box.width) * kPointsPerMillimetre,
            (box.y + box.height) * kPointsPerMillimetre};
}

// Every letter of `text` drawn in `certificate` with a glyph of its own,
// inside `box` and its field's clip.
void ExpectDrawnWhole(const std::string& certificate, const Box& box, const std::string& text) {
    // Two separate checks. The first compares the letters found in the box with the text, both
    // without spaces, so a lost or doubled space goes unnoticed here; TextIn is the check that
    // sees spaces. The second looks at the glyphs of the whole certificate, not just of the box,
    // and reports each fault without stopping the test.
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(certificate);
    EXPECT_EQ(test::DrawnText(glyphs, AreaOf(box)), test::WithoutSpaces(text)) << certificate;
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << certificate << ": " << fault;
}

// The text pdftotext reads inside a box, blanks at its ends dropped.
std::string TextIn(const std::string& pdf, const Box& box) {
    // pdftotext takes whole numbers for its area, and at its default 72 dpi one unit is one point.
    // 40 mm is 113.39 points and becomes 113, so the area read may be off by up to half a point at
    // each rounded value.
    const auto points = [](double millimetres) {
        return std::to_string(std::lround(millimetres * kPointsPerMillimetre));
    };
    const std::string text = Capture("pdftotext -x " + points(box.x) + " -y " + points(box.y) + " -W " +
                                     points(box.width) + " -H " + points(box.height) + " " + ShellQuoted(pdf) + " -");
    // pdftotext ends a page with a form feed, often after line ends, which would spoil an exact
    // comparison. From "\nJean\n\f" the first kept character is at 1 and the last at 4, so 4
    // characters are taken. Blanks between words stay, and a box with nothing but blanks gives an
    // empty string.
    const std::size_t first = text.find_first_not_of(" \n\f");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \n\f") - first + 1);
}

// The scratch folder is new for each case, so the fixed names used below (formulaire.pdf,
// empty.ppm, filled.ppm) never carry over from one design to the next.
class DesignMadeIntoAForm : public testing::TestWithParam<DesignCase> {
protected:
    test::ScratchDirectory scratch;
};

// The measure is a subtraction: the empty form is drawn once, then each filled certificate is
// compared with that picture, and whatever differs is the ink of the fill. The design under the
// text cancels out, so the same check works on a scan and on a plain sheet.
TEST_P(DesignMadeIntoAForm, PrintsEveryNameInsideItsBoxAndTheDateInItsOwn) {
    const DesignCase& c = GetParam();
    ASSERT_TRUE(RunCommand(c.command, "make.log")) << ReadFile("make.log");
    const Design design = Opened(c.file);
    if (c.width > 0) {
        EXPECT_NEAR(design.page().width, c.width, 0.05);
        EXPECT_NEAR(design.page().height, c.height, 0.05);
    }
    // Notes tell the user of something the form leaves out, such as old fields or further pages;
    // none of these designs has any.
    EXPECT_TRUE(design.notes().empty());
    const Placement placement = DefaultPlacement(design.page());
    // Comparing the reason with an empty string, rather than asking ok(), makes a failure print
    // why the form could not be made.
    ASSERT_EQ(test::ReasonOf(MakeForm(design, placement, "formulaire.pdf", RealTools())), "");

    ASSERT_TRUE(RunCommand("qpdf --check formulaire.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    const std::string fields = Capture("pdftk formulaire.pdf dump_data_fields");
    // The whole dump is compared, so an extra field, a different order or a changed justification
    // fails too, not only a missing name. TextBox is the name and TextBox1 the date.
    EXPECT_EQ(fields,
              "---\nFieldType: Text\nFieldName: TextBox\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: TextBox1\nFieldFlags: 1\nFieldJustification: Left\n");
    const std::string info = Capture("pdfinfo formulaire.pdf");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "empty.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture empty = test::ReadPicture("empty.ppm");
    // Two pixels of slack cover the rounding of a page size that is not a whole number of pixels:
    // A4 is 1683.78 pixels across at this scale.
    EXPECT_NEAR(empty.width, design.page().width * kPointsPerMillimetre * kPixelsPerPoint, 2);
    EXPECT_NEAR(empty.height, design.page().height * kPointsPerMillimetre * kPixelsPerPoint, 2);
    // The design's paper in the middle of the page: transparent paper prints white.
    const unsigned char* paper = empty.Pixel(empty.width / 2, empty.height / 2);
    // The label is turned into a std::string because comparing two char pointers would compare
    // addresses, not letters.
    if (std::string(c.label) == "PngWithTransparency") {
        EXPECT_EQ(paper[0] + paper[1] + paper[2], 3 * 255) << "transparency drawn on white";
    } else {
        // The limit of 750 lies between pure white, 765, and the papers used: #eef3ea adds up to
        // 715 and #f7f2e6 to 719. A form made without its design would be white here and fail.
        EXPECT_LT(paper[0] + paper[1] + paper[2], 3 * 250) << "the design is under the form";
    }

    const PixelBox nameBox = InPixels(placement.name.box);
    for (const Person& person : kPeople) {
        const std::string certificate = std::string(person.label) + ".pdf";
        // The date is left empty on purpose. The only box given to InkAdded below is the name's,
        // so anything drawn for a date would be counted as ink outside it.
        ASSERT_NO_FATAL_FAILURE(
            Fill("formulaire.pdf", person.label, person.familyName, person.firstName, "", certificate));
        // The stored value is compared with the cleaned name, while the two checks after it
        // compare the page with the name as it is written in kPeople. Together they show that
        // cleaning loses nothing a reader would see.
        EXPECT_EQ(test::FieldValues(certificate)["TextBox"],
                  CleanName(person.familyName) + " " + CleanName(person.firstName))
            << person.label;
        EXPECT_EQ(TextIn(certificate, placement.name.box), person.Full()) << person.label;
        ExpectDrawnWhole(certificate, placement.name.box, person.Full());
        ASSERT_TRUE(test::RenderPage(certificate, "filled.ppm", kPixelsPerPoint, "render.log"));
        const Ink ink = InkAdded(empty, test::ReadPicture("filled.ppm"), {nameBox});
        std::cout << c.label << ", " << person.label << ": " << ink.pixels << " pixels of ink, " << ink.outside
                  << " outside the name's box\n";
        // Without this lower bound a certificate with no name at all would pass the next check,
        // since it has no ink outside the box either.
        EXPECT_GT(ink.pixels, 500u) << person.label << ": no name drawn";
        EXPECT_EQ(ink.outside, 0u) << person.label << ": ink outside the name's box";
    }
    // The date, on the last certificate's name: the ink it adds is the date's.
    const Person& last = kPeople[std::size(kPeople) - 1];
    // Holds the picture the loop drew last, which is the certificate of the last person without a
    // date. It serves as the empty page for date.pdf, filled with the same name, so their
    // difference is the date alone.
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
    // The name is in both pictures and cancels out, so only the date's box is given; a name that
    // moved when the date was added would show up as ink outside.
    const Ink date = InkAdded(nameOnly, test::ReadPicture("date.ppm"), {InPixels(placement.date.box)});
    EXPECT_GT(date.pixels, 100u);
    EXPECT_EQ(date.outside, 0u);
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / ("design-" + std::string(c.label) + ".png");
    // The result is not checked: the screenshot is for a person to look at, and failing to write
    // it does not fail the test. Halving the picture brings it to one pixel a point.
    RunCommand("convert date.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignMadeIntoAForm, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<DesignCase>& testInfo) { return testInfo.param.label; });

// For the tests that build a single design of their own; each gets an empty folder.
class RealDesign : public testing::Test {
protected:
    test::ScratchDirectory scratch;
};

// A page both turned and cropped away from its origin, which pdftk's
// background step alone moves by twice the crop's offset: the form's page
// shows the design as a viewer does, pixel for pixel.
struct TurnedCase {
    // In degrees, a multiple of 90; at 90 and 270 the page's width and height change places when
    // shown.
    int rotate;
    bool objectStreams;  // of a shape the program does not read, which pdftk rewrites first
};

class TurnedAndCroppedDesign : public testing::TestWithParam<TurnedCase> {
protected:
    test::ScratchDirectory scratch;
};

// Compares two drawings by the same program, of the design and of the empty form, so whatever
// poppler does with turns and crops it does to both, and a difference means that the background
// moved or turned.
TEST_P(TurnedAndCroppedDesign, IsUnderTheFormAsItIsShown) {
    const std::string rotate = std::to_string(GetParam().rotate);
    std::string make = MakeDesignPdf("dessin.pdf 1000 1000 --rotate " + rotate + " --crop 100,100,695,942");
    // The streams are added in a second step: the script writes plain.pdf and qpdf packs it into
    // dessin.pdf. Joined by &&, the command fails if either half does.
    if (GetParam().objectStreams)
        make = MakeDesignPdf("plain.pdf 1000 1000 --rotate " + rotate + " --crop 100,100,695,942") +
               " && qpdf --object-streams=generate plain.pdf dessin.pdf";
    ASSERT_TRUE(RunCommand(make, "make.log")) << ReadFile("make.log");
    const Design design = Opened("dessin.pdf");
    const bool quarter = GetParam().rotate % 180 == 90;
    // The crop box is 695 - 100 = 595 points wide and 942 - 100 = 842 high. Turned a quarter, the
    // page is shown 842 points wide, about 297 mm; at 180 degrees it stays 595.
    EXPECT_NEAR(design.page().width, (quarter ? 842 : 595) / kPointsPerMillimetre, 0.05);
    ASSERT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", RealTools())), "");
    // Both pages are drawn from their crop box at 72 dpi, one pixel a point, so the pictures can
    // be compared position by position without any scaling.
    ASSERT_TRUE(RunCommand("pdftoppm -cropbox -r 72 -singlefile dessin.pdf dessin", "render.log"));
    ASSERT_TRUE(RunCommand("pdftoppm -cropbox -r 72 -singlefile formulaire.pdf formulaire", "render.log"));
    const test::Picture shown = test::ReadPicture("dessin.ppm"), form = test::ReadPicture("formulaire.ppm");
    // These must stop the test: the loop below uses one index for both pictures and would read
    // past the end of a smaller one.
    ASSERT_EQ(form.width, shown.width);
    ASSERT_EQ(form.height, shown.height);
    // Channel by channel: the cream paper and the white beyond it are near in luminance.
    std::size_t differing = 0;
    // Three bytes make a pixel, so the index goes up by three and a pixel counts once however many
    // of its channels differ.
    for (std::size_t i = 0; i < form.rgb.size(); i += 3) {
        bool apart = false;
        for (std::size_t c = 0; c < 3; ++c) apart = apart || std::abs(form.rgb[i + c] - shown.rgb[i + c]) >= 16;
        differing += apart;
    }
    // Half a percent of the page may differ, for edges that are smoothed differently: 595 by 842
    // pixels allow 2504. A background shifted by the crop's offset of 100 points would move the
    // whole design, far more than a smoothed edge.
    EXPECT_LT(differing, static_cast<std::size_t>(form.width * form.height / 200)) << "pixels apart: " << differing;
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) /
                                ("design-turned-" + rotate + (GetParam().objectStreams ? "-streams" : "") + ".png");
    // Puts the design on the left and the form on the right in one picture, to be compared by eye.
    RunCommand("convert dessin.ppm formulaire.ppm +append " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedAndCroppedDesign,
                         testing::Values(TurnedCase{90, false}, TurnedCase{180, false}, TurnedCase{270, false},
                                         TurnedCase{90, true}),
                         [](const testing::TestParamInfo<TurnedCase>& testInfo) {
                             // The suffix is needed because 90 degrees occurs twice among the
                             // cases, and GoogleTest refuses two parameter names that are the
                             // same.
                             return "Rotate" + std::to_string(testInfo.param.rotate) +
                                    (testInfo.param.objectStreams ? "InObjectStreams" : "");
                         });

// Where the ink of a name lies for a placement, on an A4 landscape design.
Ink NameInk(const Placement& placement) {
    // Needs dessin.pdf to be in the current folder already. Each call makes the form again for the
    // placement given and overwrites the files of the call before, so the result is returned as
    // numbers and nothing is read from those files later.
    const Design design = Opened("dessin.pdf");
    EXPECT_EQ(test::ReasonOf(MakeForm(design, placement, "formulaire.pdf", RealTools())), "");
    EXPECT_TRUE(test::RenderPage("formulaire.pdf", "empty.ppm", kPixelsPerPoint, "render.log"));
    Fill("formulaire.pdf", "nom", "Dupont", "Jean", "", "nom.pdf");
    // Fill stops only itself when it fails. Returning an empty Ink here avoids drawing and reading
    // a certificate that was not made; the test is marked as failed already.
    if (testing::Test::HasFatalFailure()) return {};
    EXPECT_TRUE(test::RenderPage("nom.pdf", "nom.ppm", kPixelsPerPoint, "render.log"));
    return InkAdded(test::ReadPicture("empty.ppm"), test::ReadPicture("nom.ppm"), {InPixels(placement.name.box)});
}

// Places the same name four times in one wide box and compares where its ink lies. Only the
// alignment changes for the first three, and only the size for the last, which keeps the centred
// alignment.
TEST_F(RealDesign, TheNameGoesWhereItsAlignmentAndSizeSay) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    Placement placement = DefaultPlacement({297, 210});
    placement.name.box = {40, 60, 200, 30};
    const PixelBox box = InPixels(placement.name.box);
    // Four millimetres are 22 pixels: the room allowed between the edge of the box and the first
    // or last letter, for the field's own padding and the blank beside a glyph.
    const int margin = static_cast<int>(4 * kPointsPerMillimetre * kPixelsPerPoint);

    placement.name.alignment = Alignment::Left;
    const Ink left = NameInk(placement);
    EXPECT_LT(left.bounds.left - box.left, margin);
    placement.name.alignment = Alignment::Right;
    const Ink right = NameInk(placement);
    EXPECT_LT(box.right - right.bounds.right, margin);
    placement.name.alignment = Alignment::Centre;
    const Ink centre = NameInk(placement);
    // The sum of the two edges is twice the middle, so comparing sums compares middles without
    // dividing. A margin of 22 on the sums allows the name to be 11 pixels off centre, about 2 mm.
    EXPECT_NEAR(centre.bounds.left + centre.bounds.right, box.left + box.right, margin);
    // Going from left to right moves the name by the box's width less its own. The box is 1135
    // pixels wide; a name of 500 would have to move by more than 1135 - 22 - 500 = 613.
    EXPECT_GT(right.bounds.left - left.bounds.left,
              box.right - box.left - margin - (left.bounds.right - left.bounds.left));

    placement.name.fontSize = 12;
    const Ink small = NameInk(placement);
    const int automaticHeight = centre.bounds.bottom - centre.bounds.top;
    const int smallHeight = small.bounds.bottom - small.bounds.top;
    // Twelve points are 24 pixels from line to line. The ink, from the top of the capitals to the
    // tail of the p, must be lower than that but more than half of it, which shows the size was
    // obeyed and not merely made small.
    EXPECT_LT(smallHeight, 12 * kPixelsPerPoint) << "letters of 12 points";
    EXPECT_GT(smallHeight, 6 * kPixelsPerPoint);
    EXPECT_GT(automaticHeight, 2 * smallHeight) << "an automatic size fills a box 30 mm high";
    for (const Ink& ink : {left, right, centre, small}) EXPECT_EQ(ink.outside, 0u);
}

// Goes through the inputs that must be refused, then those that are accepted with a note, and at
// the end looks for leftovers of them all in the folder.
TEST_F(RealDesign, WhatPdftkCannotUseOrDropsIsSaid) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    // Two kinds of protection: the first file cannot be opened without its password, while the
    // second has an empty user password and opens in a viewer but forbids changes. Both must be
    // refused with the same sentence.
    ASSERT_TRUE(
        RunCommand("qpdf --encrypt utilisateur proprietaire 256 -- dessin.pdf verrouillé.pdf && "
                   "qpdf --encrypt '' proprietaire 256 --modify=none -- dessin.pdf restreint.pdf",
                   "qpdf.log"))
        << ReadFile("qpdf.log");
    const std::string encrypted =
        " est un PDF chiffré (protégé par un mot de passe ou des restrictions) : enregistrez-le sans protection, "
        "puis recommencez.";
    // This one has a PDF's header but stops in the middle of an object, so it is taken for a PDF
    // and fails when read. The next is a text file named .pdf, which must be recognised by its
    // content and not by its name.
    test::WriteFile("cassé.pdf", "%PDF-1.4\n1 0 obj\n<<");
    test::WriteFile("liste.pdf", "Nom;Prénom\nDupont;Jean\n");
    const std::pair<std::string, std::string> refused[] = {
        {"verrouillé.pdf", "le dessin « verrouillé.pdf »" + encrypted},
        {"restreint.pdf", "le dessin « restreint.pdf »" + encrypted},
        {"liste.pdf", "le fichier « liste.pdf » n’est ni un PDF, ni une image JPEG ou PNG."},
    };
    for (const auto& [file, reason] : refused) {
        const Result<Design> opened = OpenDesign(file, RealTools());
        ASSERT_FALSE(opened.ok()) << file;
        EXPECT_EQ(opened.reason(), reason);
    }
    const Result<Design> broken = OpenDesign("cassé.pdf", RealTools());
    ASSERT_FALSE(broken.ok());
    // Only the beginning is compared, because the rest of the reason is the error met while
    // reading the file, whose wording this test does not fix.
    EXPECT_TRUE(broken.reason().starts_with("le dessin « cassé.pdf » ne peut pas être lu : Error")) << broken.reason();

    // A form of before as the design: its fields go, Tamsel's stay.
    fs::copy_file(TAMSEL_TEMPLATE, "ancien.pdf");
    const Design form = Opened("ancien.pdf");
    EXPECT_EQ(form.notes(), std::vector<std::string>{"le dessin « ancien.pdf » a déjà 5 champs : le formulaire ne les "
                                                     "garde pas, il n’a que le nom et la date de Tamsel."});
    ASSERT_EQ(test::ReasonOf(MakeForm(form, DefaultPlacement(form.page()), "nouveau.pdf", RealTools())), "");
    // Two fields remain, the name and the date; the five of the old form would give more if they
    // came through with the background.
    EXPECT_EQ(test::FieldValues("nouveau.pdf").size(), 2u);

    ASSERT_TRUE(RunCommand("pdftk dessin.pdf dessin.pdf cat output deux.pdf", "cat.log"));
    EXPECT_EQ(
        Opened("deux.pdf").notes(),
        std::vector<std::string>{"le dessin « deux.pdf » a 2 pages : seule la première sert de fond au formulaire."});
    // Looks once more at the whole folder, after refusals as well as successes: both ways out must
    // remove the temporary files.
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
    // Orientation 6 is Exif's code for a picture to be turned a quarter clockwise when shown.
    const std::string exif = test::ExifOrientation(6, true);
    // Slips an Exif segment in right after the two bytes that open a JPEG. Its length is written
    // high byte first and counts its own two bytes, hence the + 2: a payload of 32 bytes is
    // announced as 34, that is 0x00 0x22. The rest of the stored picture follows unchanged.
    test::WriteFile("photo.jpg", stored.substr(0, 2) + "\xFF\xE1" + static_cast<char>((exif.size() + 2) >> 8) +
                                     static_cast<char>((exif.size() + 2) & 0xFF) + exif + stored.substr(2));
    const Design design = Opened("photo.jpg");
    // Stored 600 wide and 400 high, so shown upright it is narrower than it is high.
    EXPECT_LT(design.page().width, design.page().height) << "shown standing";
    ASSERT_EQ(test::ReasonOf(MakeForm(design, DefaultPlacement(design.page()), "formulaire.pdf", RealTools())), "");
    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "photo.ppm", 1, "render.log"));
    const test::Picture page = test::ReadPicture("photo.ppm");
    // Five pixels in from the corner is clear of the page's edge and well inside the red patch,
    // which takes a quarter of the shown width. White has a strong red channel too, so it is the
    // green one that tells the two corners apart.
    const unsigned char* topRight = page.Pixel(page.width - 5, 5);
    const unsigned char* topLeft = page.Pixel(5, 5);
    EXPECT_GT(topRight[0], 200);
    EXPECT_LT(topRight[1], 80) << "red at the top right";
    EXPECT_GT(topLeft[1], 200) << "white at the top left";
}

TEST_F(RealDesign, TamselModeleMakesTheFormAndASample) {
    ASSERT_TRUE(RunCommand(std::string(kScan) + "scan.jpg", "make.log")) << ReadFile("make.log");
    // Puts the launcher's folder first in PATH for the programs started below; the earlier PATH is
    // overridden only while this object lives.
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    // The outcome is kept rather than asserted at once, so that the program's output can be read
    // first and shown if it failed.
    const bool made = RunCommand(
        std::string(TAMSEL_DESIGN_PROGRAM) + " scan.jpg -o 'mon diplôme.pdf' --nom 20,100,170,25 --exemple essai.pdf",
        "modele.log");
    const std::string said = ReadFile("modele.log");
    ASSERT_TRUE(made) << said;
    EXPECT_NE(said.find("Ses cases : --nom 20,100,170,25 --date "), std::string::npos) << said;
    EXPECT_EQ(test::FieldValues("mon diplôme.pdf").size(), 2u);
    EXPECT_TRUE(test::FieldValues("essai.pdf").empty()) << "the sample is flattened";
    // Reads the sample in the very box given by --nom (x, y, width and height in millimetres), so
    // it also shows that the option was obeyed.
    EXPECT_EQ(TextIn("essai.pdf", {20, 100, 170, 25}), std::string(kSampleFamilyName) + " " + kSampleFirstName);
}

// A school's boxes of its own, made by tamsel-modele and filled as a list
// fills them: the field names in the form-data file are encoded as the
// values are, and in the form as UTF-16, and pdftk must match them.
TEST_F(RealDesign, ExtraBoxesPrintEveryScriptInsideTheirBoxes) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    // The same numbers are written again in the --champ options below; change both together, or
    // the checks look in the wrong place.
    const Box classBox{40, 120, 100, 12}, honoursBox{160, 120, 110, 12};
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) +
                               " dessin.pdf -o formulaire.pdf --champ Classe=40,120,100,12 --champ 'Mention "
                               "spéciale=160,120,110,12,0,gauche' --exemple essai.pdf",
                           "modele.log"))
        << ReadFile("modele.log");
    // The fields as the program writes them, before pdftk puts the design under them.
    Placement placement = DefaultPlacement({297, 210});
    // Must describe the same boxes as the options above: no alignment given means centred,
    // "gauche" means left, and the order is that of the options.
    placement.extras = {{"Classe", {classBox, kAutomaticSize, Alignment::Centre}},
                        {"Mention spéciale", {honoursBox, kAutomaticSize, Alignment::Left}}};
    test::WriteFile("champs.pdf", FillFormTemplate(EmbeddedFormTemplate(), {297, 210}, placement));
    ASSERT_TRUE(RunCommand("qpdf --check champs.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    // The two dumps must be equal: pdftk has not lost, renamed or reordered a field while putting
    // the design beneath.
    EXPECT_EQ(Capture("pdftk champs.pdf dump_data_fields_utf8"), Capture("pdftk formulaire.pdf dump_data_fields_utf8"));
    ASSERT_TRUE(RunCommand("qpdf --check formulaire.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    EXPECT_EQ(Capture("pdftk formulaire.pdf dump_data_fields_utf8"),
              "---\nFieldType: Text\nFieldName: TextBox\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: TextBox1\nFieldFlags: 1\nFieldJustification: Left\n---\n"
              "FieldType: Text\nFieldName: Classe\nFieldFlags: 1\nFieldJustification: Center\n---\n"
              "FieldType: Text\nFieldName: Mention spéciale\nFieldFlags: 1\nFieldJustification: Left\n");
    EXPECT_EQ(TextIn("essai.pdf", classBox), "Classe") << "the sample names each box";
    EXPECT_EQ(TextIn("essai.pdf", honoursBox), "Mention spéciale");

    // The label names the certificate and its form data. The texts carry dashes, commas and
    // quotation marks besides letters, since a class or an honour is typed freely.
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
        // Only the two extra fields are filled. The name and the date stay empty, so any ink of
        // theirs would be counted as outside the two boxes below.
        ASSERT_TRUE(
            WriteFormDataFile(certificate + ".fdf",
                              BuildFormDataFile("formulaire.pdf", {{"Classe", CleanName(value.schoolClass)},
                                                                   {"Mention spéciale", CleanName(value.honours)}}))
                .ok());
        ASSERT_TRUE(RunCommand("pdftk formulaire.pdf fill_form " + ShellQuoted(certificate + ".fdf") + " output " +
                                   ShellQuoted(certificate),
                               "fill.log"))
            << ReadFile("fill.log");
        // Not const because operator[] may insert: a field that is missing reads as an empty
        // string and fails the comparison with its label, instead of throwing.
        std::map<std::string, std::string> read = test::FieldValues(certificate);
        EXPECT_EQ(read["Classe"], CleanName(value.schoolClass)) << value.label;
        EXPECT_EQ(read["Mention spéciale"], CleanName(value.honours)) << value.label;
        EXPECT_EQ(TextIn(certificate, classBox), value.schoolClass) << value.label;
        EXPECT_EQ(TextIn(certificate, honoursBox), value.honours) << value.label;
        ExpectDrawnWhole(certificate, classBox, value.schoolClass);
        ExpectDrawnWhole(certificate, honoursBox, value.honours);
        ASSERT_TRUE(test::RenderPage(certificate, "filled.ppm", kPixelsPerPoint, "render.log"));
        // The boxes are given in this order so that inside[0] is the class and inside[1] the
        // honours.
        const Ink ink = InkAdded(empty, test::ReadPicture("filled.ppm"), {InPixels(classBox), InPixels(honoursBox)});
        std::cout << value.label << ": " << ink.inside[0] << " and " << ink.inside[1] << " pixels of ink in the boxes, "
                  << ink.outside << " outside\n";
        // Each box needs ink of its own; checking the total would let one full box hide an empty
        // one.
        EXPECT_GT(ink.inside[0], 300u) << value.label;
        EXPECT_GT(ink.inside[1], 300u) << value.label;
        EXPECT_EQ(ink.outside, 0u) << value.label;
        // The honours are on the left of their box.
        EXPECT_LT(ink.bounds.right, InPixels(honoursBox).right - 20) << value.label;
    }
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / "design-extra-boxes.png";
    RunCommand("convert filled.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

// A head's signature and a school's stamp put into a form by tamsel-modele,
// on the built-in form and on a form made of a design: what the form drew
// under the picture's box stays drawn, the picture's ink lies inside its
// box, the fields stay and the certificates print the names whole.
struct SignatureCase {
    const char* label;
    // Also selects where the picture goes and where the name is looked for, as the two forms have
    // their lines and fields in different places.
    bool builtIn;         // the built-in form, or one made of a PDF design
    const char* picture;  // the file
    std::string command;  // makes it
};

// Drawn from x 20 to 580 on a sheet 600 wide, the stroke leaves the same blank on either side; the
// check that the picture is centred relies on it. The trailing space separates it from the output
// name added after it.
const char* const kSignatureStroke =
    "-fill none -stroke '#101840' -strokewidth 9 -draw 'bezier 20,150 150,10 300,190 580,60' "
    "-draw 'line 60,170 540,120' ";
// The first two entries are also used by index in APrintFileOfASignedFormHoldsEachPictureOnce,
// which expects a transparent PNG and then a JPEG under these file names. Add new cases at the
// end.
const SignatureCase kSignatures[] = {
    {"TransparentPngOnTheBuiltInForm", true, "signature.png",
     std::string("convert -size 600x200 xc:none ") + kSignatureStroke + "PNG32:signature.png"},
    {"StampScanOnTheBuiltInForm", true, "tampon.jpg",
     "convert -size 400x400 xc:'#fbfaf5' -fill none -stroke '#a01010' -strokewidth 16 -draw 'circle 200,200 200,30' "
     "-draw 'circle 200,200 200,95' -quality 90 tampon.jpg"},
    {"OpaquePngOnTheBuiltInForm", true, "signature.png",
     std::string("convert -size 600x200 xc:white ") + kSignatureStroke + "PNG24:signature.png"},
    {"TransparentPngOnADesign", false, "signature.png",
     std::string("convert -size 600x200 xc:none ") + kSignatureStroke + "PNG32:signature.png"},
    {"StampScanOnADesign", false, "tampon.jpg",
     "convert -size 400x400 xc:white -fill none -stroke '#a01010' -strokewidth 16 -draw 'circle 200,200 200,30' "
     "-quality 90 tampon.jpg"},
};

class SignedForm : public testing::TestWithParam<SignatureCase> {
protected:
    test::ScratchDirectory scratch;
};

// Printed paper: the school's certificates already carry the design, so the
// form must draw nothing of it, only the text, in the boxes placed on the
// design's page as it is shown.
struct PrintedPaperCase {
    const char* label;
    const char* file;
    std::string command;   // makes `file`
    // When the width is 0 the test works both out from the picture itself, so unlike DesignCase
    // the size is checked for the scan too.
    double width, height;  // the page as shown, in mm; 0: as the scan's size says
};

// In the turned and cropped case the crop box is 595 by 842 points and is shown turned by 90
// degrees, so the larger figure is the width.
const PrintedPaperCase kPrintedPapers[] = {
    {"FramedPdf", "dessin.pdf", MakeDesignPdf("dessin.pdf 841.89 595.28"), 297, 210},
    {"StoredTurned", "dessin.pdf", MakeDesignPdf("dessin.pdf 595.28 841.89 --rotate 270"), 297, 210},
    {"TurnedAndCropped", "dessin.pdf", MakeDesignPdf("dessin.pdf 1000 1000 --rotate 90 --crop 100,100,695,942"),
     842 / kPointsPerMillimetre, 595 / kPointsPerMillimetre},
    {"TiltedScanJpeg", "scan.jpg", std::string(kScan) + "scan.jpg", 0, 0},
};

// Each page's size in points, as pdfinfo reads it.
std::vector<std::pair<double, double>> PageSizes(const std::string& pdf) {
    // With -f and -l pdfinfo prints one size line for each page instead of a single one; a last
    // page beyond the end of the file does no harm.
    std::istringstream lines(Capture("pdfinfo -f 1 -l 1000 " + ShellQuoted(pdf)));
    std::vector<std::pair<double, double>> sizes;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" size:");
        double width = 0, height = 0;
        // Takes lines such as "Page    1 size: 841.89 x 595.28 pts (A4)", from which sscanf reads
        // 841.89 and 595.28. "Pages:" lacks the space after "Page" and the rotation lines have no
        // " size:", so both are passed over, and a line that does not give two numbers is dropped.
        if (line.starts_with("Page ") && at != std::string::npos &&
            std::sscanf(line.c_str() + at, " size: %lf x %lf", &width, &height) == 2) {
            sizes.emplace_back(width, height);
        }
    }
    return sizes;
}

// A white page of the size of `picture`.
test::Picture BlankLike(const test::Picture& picture) {
    // Used as the first picture of InkAdded, it makes everything drawn on a page count as ink,
    // where the other tests subtract an empty form. It takes the length of the pixel data from the
    // picture, so the two always fit.
    return {picture.width, picture.height, std::vector<unsigned char>(picture.rgb.size(), 255)};
}

class PrintedPaperForm : public testing::TestWithParam<PrintedPaperCase> {
protected:
    test::ScratchDirectory scratch;
};

// Pixels that `before` draws dark in `box`, and of them those that `after` draws lighter.
std::pair<std::size_t, std::size_t> DarkPixelsLightened(const test::Picture& before, const test::Picture& after,
                                                        const PixelBox& box) {
    // Tells whether a picture laid over the form is see-through. A line pixel of luminance 40 that
    // turns 255 has been covered by white paper and counts as lightened; one that stays at 40 or
    // goes darker does not.
    std::size_t dark = 0, lightened = 0;
    // The box may reach past the right or bottom edge of the page by InPixels' extra pixel, so the
    // loops stop at the picture's size.
    for (int y = box.top; y <= box.bottom && y < before.height; ++y) {
        for (int x = box.left; x <= box.right && x < before.width; ++x) {
            if (before.Luminance(x, y) > 160) continue;
            ++dark;
            lightened += after.Luminance(x, y) > before.Luminance(x, y) + 24;
        }
    }
    return {dark, lightened};
}

TEST_P(SignedForm, ShowsThePictureInItsBoxOverTheFormOnEveryCertificate) {
    const SignatureCase& c = GetParam();
    ASSERT_TRUE(RunCommand(c.command, "picture.log")) << ReadFile("picture.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    const std::string program = TAMSEL_DESIGN_PROGRAM;
    // Over a line the form draws: the head's signature line, the design's frame.
    const Box box = c.builtIn ? Box{190, 150, 70, 25} : Box{100, 195, 60, 12};
    // The option is written from the box, so the program and the checks use the same figures. With
    // no decimals it reads signature.png=190,150,70,25; a box with fractions of a millimetre would
    // be rounded and no longer match.
    const std::string image =
        ShellQuoted(std::string(c.picture) + "=" + DecimalText(box.x, 0) + "," + DecimalText(box.y, 0) + "," +
                    DecimalText(box.width, 0) + "," + DecimalText(box.height, 0));
    if (c.builtIn) {
        fs::copy_file(TAMSEL_TEMPLATE, "formulaire.pdf");
    } else {
        ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
        ASSERT_TRUE(RunCommand(program + " dessin.pdf -o formulaire.pdf", "modele.log")) << ReadFile("modele.log");
        // The design made into a form and signed at once draws the same.
        ASSERT_TRUE(RunCommand(program + " dessin.pdf -o direct.pdf --image " + image, "direct.log"))
            << ReadFile("direct.log");
    }
    // Kept before the program runs, to show afterwards that adding a picture writes to the -o file
    // and does not touch the form it was given.
    const std::string form = ReadFile("formulaire.pdf");
    ASSERT_TRUE(RunCommand(program + " formulaire.pdf -o signé.pdf --image " + image, "signe.log"))
        << ReadFile("signe.log");
    EXPECT_NE(ReadFile("signe.log").find(", ses champs gardés"), std::string::npos) << ReadFile("signe.log");
    EXPECT_EQ(ReadFile("formulaire.pdf"), form) << "the form given is left as it was";
    ASSERT_TRUE(RunCommand("qpdf --check signé.pdf", "qpdf.log")) << ReadFile("qpdf.log");
    // The fields must be the same in name, kind and order as before the picture was added,
    // otherwise a list could no longer fill the form.
    EXPECT_EQ(Capture("pdftk signé.pdf dump_data_fields_utf8"), Capture("pdftk formulaire.pdf dump_data_fields_utf8"));

    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "form.ppm", kPixelsPerPoint, "render.log"));
    ASSERT_TRUE(test::RenderPage("signé.pdf", "signed.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture unsigned_ = test::ReadPicture("form.ppm"), signed_ = test::ReadPicture("signed.ppm");
    const PixelBox pixels = InPixels(box);
    const Ink ink = InkAdded(unsigned_, signed_, {pixels});
    std::cout << c.label << ": " << ink.pixels << " pixels of the picture, " << ink.outside << " outside its box\n";
    EXPECT_GT(ink.pixels, 400u) << "the picture is drawn";
    EXPECT_EQ(ink.outside, 0u) << "nothing drawn outside the picture's box";
    // Centred across the box (each picture's ink is as wide on either side).
    const int boxWidth = pixels.right - pixels.left;
    // A tenth of the width on the sum of the edges is a twentieth on the middle. For the box 70 mm
    // wide, 398 pixels, the picture may be about 19 pixels off centre.
    EXPECT_NEAR(ink.bounds.left + ink.bounds.right, pixels.left + pixels.right, boxWidth / 10);
    const auto [dark, lightened] = DarkPixelsLightened(unsigned_, signed_, pixels);
    // Makes the next check mean something: with no dark line under the box, nothing could be
    // lightened and an opaque picture would pass.
    EXPECT_GT(dark, 100u) << "the form draws a line under the box";
    EXPECT_EQ(lightened, 0u) << "the picture hides what the form draws under it";
    if (!c.builtIn) {
        ASSERT_TRUE(test::RenderPage("direct.pdf", "direct.ppm", kPixelsPerPoint, "render.log"));
        // No box is needed since no pixel may differ: making and signing the form in one run draws
        // the same page as doing it in two.
        EXPECT_EQ(InkAdded(signed_, test::ReadPicture("direct.ppm"), {}).pixels, 0u);
    }

    // A certificate of each form, of the same name: they differ by the picture only.
    const Person& person = kPeople[std::size(kPeople) - 1];
    // The built-in form's name area is known in points from the top left, so it is converted back
    // to the millimetres of a Box, which ExpectDrawnWhole converts to points again.
    const Box nameBox = c.builtIn ? Box{test::kNameFieldArea.left / kPointsPerMillimetre,
                                        test::kNameFieldArea.top / kPointsPerMillimetre,
                                        (test::kNameFieldArea.right - test::kNameFieldArea.left) / kPointsPerMillimetre,
                                        (test::kNameFieldArea.bottom - test::kNameFieldArea.top) / kPointsPerMillimetre}
                                  : DefaultPlacement({297, 210}).name.box;
    const std::string date = "20/12/2026 - 9:05:00";
    ASSERT_NO_FATAL_FAILURE(Fill("formulaire.pdf", "plain", person.familyName, person.firstName, date, "plain.pdf"));
    ASSERT_NO_FATAL_FAILURE(Fill("signé.pdf", "signed", person.familyName, person.firstName, date, "signed.pdf"));
    ExpectDrawnWhole("signed.pdf", nameBox, person.Full());
    ASSERT_TRUE(test::RenderPage("plain.pdf", "plain.ppm", kPixelsPerPoint, "render.log"));
    ASSERT_TRUE(test::RenderPage("signed.pdf", "certificate.ppm", kPixelsPerPoint, "render.log"));
    const Ink onCertificate = InkAdded(test::ReadPicture("plain.ppm"), test::ReadPicture("certificate.ppm"), {pixels});
    // Both certificates carry the same name and date, so the text cancels out and the picture
    // remains. The counts can be exactly equal because the picture's box is clear of the text; a
    // name crossing it would cover part of the difference.
    EXPECT_EQ(onCertificate.pixels, ink.pixels) << "the certificate shows the picture as the form does";
    EXPECT_EQ(onCertificate.outside, 0u);
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / ("signed-" + std::string(c.label) + ".png");
    RunCommand("convert certificate.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Pictures, SignedForm, testing::ValuesIn(kSignatures),
                         [](const testing::TestParamInfo<SignatureCase>& testInfo) { return testInfo.param.label; });

// A list run of a signed form: each page of the print file shows the
// pictures and the name, and the file holds each picture once.
TEST_F(RealDesign, APrintFileOfASignedFormHoldsEachPictureOnce) {
    ASSERT_TRUE(RunCommand(std::string(kSignatures[0].command) + " && " + kSignatures[1].command, "picture.log"))
        << ReadFile("picture.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    // The second box is written again as `stamp` further down, where its ink is measured.
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) +
                               " diplome.pdf -o signé.pdf --image signature.png=190,150,70,25 --image "
                               "tampon.jpg=40,140,40,40",
                           "modele.log"))
        << ReadFile("modele.log");
    std::string list = "Nom;Prénom\r\n";
    // One row for each person in the order of kPeople, so page n of the print file belongs to
    // kPeople[n - 1]. The cells are not quoted, so a name in that table must not contain a
    // semicolon.
    for (const Person& person : kPeople) list += person.familyName + ";" + person.firstName + "\r\n";
    test::WriteFile("liste.csv", list);
    std::string output;
    ASSERT_EQ(test::RunListProgram({"-f", "signé.pdf", "-o", "Diplômes", "-m", "à imprimer.pdf", "liste.csv"}, output),
              0)
        << output;
    // qpdf writes the file out with its dictionaries in plain text and outside any object stream,
    // so the image objects can be counted by searching. This counts the objects, not the pages
    // that use them: a picture shared by seven pages counts once.
    const auto images = [](const std::string& pdf) {
        const std::string plain = Capture("qpdf --qdf --object-streams=disable " + ShellQuoted(pdf) + " -");
        std::size_t count = 0;
        for (std::size_t at = plain.find("/Subtype /Image"); at != std::string::npos;
             at = plain.find("/Subtype /Image", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(images("signé.pdf"), 3u) << "the signature, its mask and the stamp";
    EXPECT_EQ(images("à imprimer.pdf"), 3u) << "shared by every page";
    const auto size = [](const char* file) { return static_cast<double>(fs::file_size(file)); };
    std::cout << "form " << size("diplome.pdf") << " bytes, signed " << size("signé.pdf") << ", print file of "
              << std::size(kPeople) << " pages " << size("à imprimer.pdf") << "\n";
    // A page may add at most 40000 bytes of its own, so seven pages may add 280000 to the signed
    // form. A print file that repeated what its pages share would grow with their number.
    EXPECT_LT(size("à imprimer.pdf"), size("signé.pdf") + 40000.0 * std::size(kPeople));

    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs("à imprimer.pdf");
    for (std::size_t page = 0; page < std::size(kPeople); ++page) {
        EXPECT_EQ(test::DrawnText(glyphs, test::kNameFieldArea, static_cast<int>(page) + 1),
                  test::WithoutSpaces(kPeople[page].Full()));
    }
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << fault;
    // A page of the print file is the certificate made for its row, pictures included.
    ASSERT_TRUE(
        RunCommand("pdftoppm -r 72 -f 2 -l 2 'à imprimer.pdf' page && pdftoppm -r 72 "
                   "'Diplômes/Żółkiewska-Wałęsa Małgorzata.pdf' alone && pdftoppm -r 72 diplome.pdf plain",
                   "render.log"))
        << ReadFile("render.log");
    // pdftoppm pads the page number to the digits of the page count: with seven pages the file is
    // page-2.ppm, but from ten people on it would be page-02.ppm.
    const test::Picture page = test::ReadPicture("page-2.ppm");
    EXPECT_EQ(InkAdded(test::ReadPicture("alone-1.ppm"), page, {}).pixels, 0u);
    const Box stamp{40, 140, 40, 40};
    // Rounded as InPixels does but without kPixelsPerPoint, because these pictures are drawn at 72
    // dpi, one pixel a point.
    const PixelBox stampPixels{static_cast<int>(stamp.x * kPointsPerMillimetre),
                               static_cast<int>(stamp.y * kPointsPerMillimetre),
                               static_cast<int>((stamp.x + stamp.width) * kPointsPerMillimetre) + 1,
                               static_cast<int>((stamp.y + stamp.height) * kPointsPerMillimetre) + 1};
    // Compared with the unsigned form, the page differs by the name and both pictures; the count
    // for this one box shows that the stamp itself reached the print file.
    EXPECT_GT(InkAdded(test::ReadPicture("plain-1.ppm"), page, {stampPixels}).inside[0], 200u)
        << "the stamp is printed";
}

TEST_P(PrintedPaperForm, DrawsNothingOfTheDesignAndTheTextInsideItsBoxes) {
    // A copy, not a reference, because the size of the scan is filled in below.
    PrintedPaperCase c = GetParam();
    ASSERT_TRUE(RunCommand(c.command, "make.log")) << ReadFile("make.log");
    if (c.width == 0) {
        // The scan at its density, 150 pixels an inch, once turned.
        std::istringstream size(Capture("identify -format '%w %h' " + std::string(c.file)));
        size >> c.width >> c.height;
        // An inch is 25.4 mm, so a pixel is 25.4 / 150 = 0.169 mm; 1240 pixels would be 210 mm,
        // and the tilted scan is a little more.
        c.width *= 25.4 / 150;
        c.height *= 25.4 / 150;
    }
    const Design design = Opened(c.file);
    EXPECT_NEAR(design.page().width, c.width, 0.05);
    EXPECT_NEAR(design.page().height, c.height, 0.05);
    Placement placement = DefaultPlacement(design.page());
    // One extra box besides the name and the date, so that the three kinds of box are checked on
    // the same page.
    placement.extras = {{"Classe", DefaultExtraPlacement(design.page(), 0)}};
    ASSERT_EQ(test::ReasonOf(MakeForm(design, placement, "formulaire.pdf", RealTools(), Backdrop::PrintedPaper)), "");
    ASSERT_TRUE(RunCommand("qpdf --check formulaire.pdf", "qpdf.log")) << ReadFile("qpdf.log");

    // The page as the design's is shown, in a viewer's points.
    const std::vector<std::pair<double, double>> sizes = PageSizes("formulaire.pdf");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].first, c.width * kPointsPerMillimetre, 0.05);
    EXPECT_NEAR(sizes[0].second, c.height * kPointsPerMillimetre, 0.05);
    // pdfinfo gives the size before any turn is applied. Only with a rotation of 0 do the two
    // figures above describe the page as it is seen.
    EXPECT_NE(Capture("pdfinfo formulaire.pdf").find("Page rot:        0\n"), std::string::npos);
    ASSERT_TRUE(test::RenderPage("formulaire.pdf", "form.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture form = test::ReadPicture("form.ppm");
    EXPECT_NEAR(form.width, c.width * kPointsPerMillimetre * kPixelsPerPoint, 2);
    EXPECT_NEAR(form.height, c.height * kPointsPerMillimetre * kPixelsPerPoint, 2);
    const test::Picture blank = BlankLike(form);
    // Set against blank paper, not against the design, a single visible pixel is enough to fail:
    // it would be printed a second time over the school's own paper.
    EXPECT_EQ(InkAdded(blank, form, {}).pixels, 0u) << "the empty form draws something";

    // Filled and flattened, as a list makes its certificates.
    const Person& person = kPeople[std::size(kPeople) - 1];
    const std::string date = "20/12/2026 - 9:05:00";
    ASSERT_TRUE(WriteFormDataFile("nom.fdf", BuildFormDataFile("formulaire.pdf", {{"TextBox", CleanName(person.Full())},
                                                                                  {"TextBox1", date},
                                                                                  {"Classe", "Terminale B"}}))
                    .ok());
    // Flattening removes the fields and leaves their text on the page, so what follows reads the
    // drawn text and not stored values.
    ASSERT_TRUE(RunCommand("pdftk formulaire.pdf fill_form nom.fdf output diplome.pdf flatten", "fill.log"))
        << ReadFile("fill.log");
    // Looked for in the flattened certificate, because that is what gets printed: a page scaled to
    // fit the printer's margins would put the text beside its place on the paper.
    EXPECT_NE(Capture("qpdf --qdf --object-streams=disable diplome.pdf -").find("/PrintScaling /None"),
              std::string::npos)
        << "the certificate does not ask to be printed at its true size";
    ExpectDrawnWhole("diplome.pdf", placement.name.box, person.Full());
    ExpectDrawnWhole("diplome.pdf", placement.date.box, date);
    ExpectDrawnWhole("diplome.pdf", placement.extras[0].placement.box, "Terminale B");
    ASSERT_TRUE(test::RenderPage("diplome.pdf", "diplome.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture certificate = test::ReadPicture("diplome.ppm");
    // InkAdded reads the blank page at the certificate's positions, so the test must stop here if
    // the sizes differ.
    ASSERT_EQ(certificate.width, form.width);
    ASSERT_EQ(certificate.height, form.height);
    const Ink ink = InkAdded(
        blank, certificate,
        {InPixels(placement.name.box), InPixels(placement.date.box), InPixels(placement.extras[0].placement.box)});
    std::cout << c.label << ": " << ink.inside[0] << ", " << ink.inside[1] << " and " << ink.inside[2]
              << " pixels of ink in the name's, the date's and the class's boxes, " << ink.outside << " outside\n";
    EXPECT_GT(ink.inside[0], 500u);
    EXPECT_GT(ink.inside[1], 100u);
    EXPECT_GT(ink.inside[2], 100u);
    // With three boxes measured against blank paper, this covers the whole of the rest of the page
    // at once.
    EXPECT_EQ(ink.outside, 0u) << "ink of the design, or text outside its box";
    const fs::path screenshot = fs::path(TAMSEL_SCREENSHOT_DIR) / ("printed-paper-" + std::string(c.label) + ".png");
    RunCommand("convert diplome.ppm -resize 50% " + ShellQuoted(screenshot.string()), "convert.log");
}

INSTANTIATE_TEST_SUITE_P(Designs, PrintedPaperForm, testing::ValuesIn(kPrintedPapers),
                         [](const testing::TestParamInfo<PrintedPaperCase>& testInfo) { return testInfo.param.label; });

// Looks at the pixel and its eight neighbours, so a frame that falls one pixel away through
// rounding is still found. The point must be at least one pixel inside the picture, as the
// neighbours are read without a check.
bool DarkNear(const test::Picture& picture, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (picture.Luminance(x + dx, y + dy) < 160) return true;
        }
    }
    return false;
}

// The runs of dark pixels along row `y`, as [first, last] columns.
std::vector<std::pair<int, int>> DarkRuns(const test::Picture& picture, int y) {
    // A dark pixel next to the last run extends it, any other starts a new one. Dark columns 3, 4,
    // 5 and 9 give [3, 5] and [9, 9]. The runs come out from left to right and at least one light
    // pixel lies between two of them. A row without dark pixels gives none.
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width; ++x) {
        if (picture.Luminance(x, y) >= 160) continue;
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.push_back({x, x});
        }
    }
    return runs;
}

// The test page printed at its true size: its ruler 10 cm long with a tick
// each millimetre, the boxes' frames where the text falls; an offset moves
// the frames and the text by as much.
TEST_F(RealDesign, TheTestPageMeasuresTenCentimetresAndTheOffsetMovesTheInk) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    const std::string program = std::string(TAMSEL_DESIGN_PROGRAM) + " dessin.pdf --sans-fond --nom 30,60,237,25 ";
    ASSERT_TRUE(RunCommand(program + "-o droit.pdf --mire mire.pdf --exemple essai.pdf", "modele.log"))
        << ReadFile("modele.log");
    // Writes over modele.log, so the line of boxes checked next is that of this second run. It
    // must show the boxes as they were placed and the offset as an option apart, not boxes already
    // moved.
    ASSERT_TRUE(RunCommand(program + "-o decale.pdf --decalage 5,-3 --mire mire-decalee.pdf --exemple essai-decale.pdf",
                           "modele.log"))
        << ReadFile("modele.log");
    EXPECT_NE(ReadFile("modele.log").find("Ses cases : --nom 30,60,237,25 --date 29.7,174.7,80,8 --decalage 5,-3\n"),
              std::string::npos)
        << ReadFile("modele.log");

    const double pixelsPerMillimetre = kPointsPerMillimetre * kPixelsPerPoint;
    const auto pixels = [&](double millimetres) {
        return static_cast<int>(std::lround(millimetres * pixelsPerMillimetre));
    };
    ASSERT_TRUE(test::RenderPage("mire.pdf", "mire.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture page = test::ReadPicture("mire.ppm");
    EXPECT_NEAR(page.width, 297 * pixelsPerMillimetre, 2);
    EXPECT_NEAR(page.height, 210 * pixelsPerMillimetre, 2);
    // The ruler's line, and its ticks a millimetre above it.
    const int line = page.height - pixels(kRulerBottom);
    std::vector<std::pair<int, int>> runs;
    // Tries five rows around the expected one and stops at the first with a long run, so a line
    // two pixels thick is not counted twice. A run must be over 100 pixels, about 17 mm, to be the
    // ruler and not a tick or a letter.
    for (int y = line - 2; y <= line + 2 && runs.empty(); ++y) {
        for (const auto& run : DarkRuns(page, y)) {
            if (run.second - run.first > 100) runs.push_back(run);
        }
    }
    ASSERT_EQ(runs.size(), 1u) << "one ruler";
    const double length = (runs[0].second - runs[0].first) / pixelsPerMillimetre;
    std::cout << "The ruler is " << length << " mm long\n";
    EXPECT_NEAR(length, kRulerLength, 0.4);
    EXPECT_NEAR(runs[0].first, kRulerLeft * pixelsPerMillimetre, 2);
    // One millimetre is about 5.7 pixels, so this row crosses the ticks above the line, and
    // neighbouring ticks stay apart as separate runs. From 0 to 100 mm, both ends included, there
    // are 101.
    const std::vector<std::pair<int, int>> ticks = DarkRuns(page, line - pixels(1));
    ASSERT_EQ(ticks.size(), 101u) << "a tick each millimetre";
    EXPECT_NEAR((ticks.back().first - ticks.front().first) / pixelsPerMillimetre, kRulerLength, 0.4);

    // The frames: the name's box and the date's, moved in the second page.
    const Placement placement = DefaultPlacement({297, 210});
    ASSERT_TRUE(test::RenderPage("mire-decalee.pdf", "mire-decalee.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture moved = test::ReadPicture("mire-decalee.ppm");
    for (const Box& box : {Box{30, 60, 237, 25}, placement.date.box}) {
        const int middle = pixels(box.y + box.height / 2);
        EXPECT_TRUE(DarkNear(page, pixels(box.x), middle)) << box.x;
        EXPECT_TRUE(DarkNear(page, pixels(box.x + box.width), middle)) << box.x;
        EXPECT_TRUE(DarkNear(page, pixels(box.x + box.width / 2), pixels(box.y))) << box.y;
        // The offset of 5,-3 moves to the right and up, since y is measured from the top.
        EXPECT_TRUE(DarkNear(moved, pixels(box.x + 5), pixels(box.y - 3 + box.height / 2))) << box.x;
        // Nothing may be left at the old left edge: this fails if the frame were drawn at both
        // places.
        EXPECT_FALSE(DarkNear(moved, pixels(box.x), middle)) << box.x;
    }
    // The caption, every letter with a glyph of its own.
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs("mire.pdf");
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << "mire.pdf: " << fault;
    const std::string caption = test::DrawnText(glyphs, {0, 0, 297 * kPointsPerMillimetre, 40 * kPointsPerMillimetre});
    EXPECT_NE(caption.find(test::WithoutSpaces("imprimez-la à 100 % (taille réelle)")), std::string::npos) << caption;
    EXPECT_NE(caption.find(test::WithoutSpaces("sans « ajuster à la page »")), std::string::npos) << caption;

    // The sample's ink, moved by the offset.
    ASSERT_TRUE(test::RenderPage("essai.pdf", "essai.ppm", kPixelsPerPoint, "render.log"));
    ASSERT_TRUE(test::RenderPage("essai-decale.pdf", "essai-decale.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture sample = test::ReadPicture("essai.ppm");
    // The form has no background, so everything on the sample is text and the bounds are those of
    // the text alone. Both samples are set against the same blank page.
    const Ink straight = InkAdded(BlankLike(sample), sample, {});
    const Ink shifted = InkAdded(BlankLike(sample), test::ReadPicture("essai-decale.ppm"), {});
    ASSERT_GT(straight.pixels, 500u);
    // Moved by a fraction of a pixel, the letters are smoothed differently and the count changes
    // slightly; 2 % is allowed for that.
    EXPECT_NEAR(static_cast<double>(shifted.pixels), static_cast<double>(straight.pixels),
                static_cast<double>(straight.pixels) / 50);
    // Both sides are measured, so text that was stretched or shrunk instead of moved fails on one
    // of them. The allowance of 0.2 mm is about one pixel.
    EXPECT_NEAR((shifted.bounds.left - straight.bounds.left) / pixelsPerMillimetre, 5, 0.2);
    EXPECT_NEAR((shifted.bounds.right - straight.bounds.right) / pixelsPerMillimetre, 5, 0.2);
    EXPECT_NEAR((shifted.bounds.top - straight.bounds.top) / pixelsPerMillimetre, -3, 0.2);
    EXPECT_NEAR((shifted.bounds.bottom - straight.bounds.bottom) / pixelsPerMillimetre, -3, 0.2);
}

// A list printed onto the paper: the print file has the design's page, and
// its certificates only the text.
TEST_F(RealDesign, TheListsPrintFileKeepsThePageAndOnlyTheText) {
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 595.28 841.89 --rotate 270"), "make.log")) << ReadFile("make.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) + " dessin.pdf -o diplome.pdf --sans-fond", "modele.log"))
        << ReadFile("modele.log");
    test::WriteFile("liste.csv", "Nom;Prénom\nDupont;Jean\nWałęsa;Łukasz\n");
    std::string output;
    ASSERT_EQ(test::RunListProgram(
                  {"-f", "diplome.pdf", "-m", "imprimer.pdf", "-d", "Lyon, le 3 juillet 2026", "liste.csv"}, output),
              0)
        << output;
    const std::vector<std::pair<double, double>> sizes = PageSizes("imprimer.pdf");
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& [width, height] : sizes) {
        // The stored page is 595.28 points wide and turned; the print file must give 841.89 as the
        // width, the way the design is shown.
        EXPECT_NEAR(width, 841.89, 0.01);
        EXPECT_NEAR(height, 595.28, 0.01);
    }
    const Placement placement = DefaultPlacement({297, 210});
    ASSERT_TRUE(test::RenderPage("imprimer.pdf", "imprimer.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture printed = test::ReadPicture("imprimer.ppm");
    const Ink ink = InkAdded(BlankLike(printed), printed, {InPixels(placement.name.box), InPixels(placement.date.box)});
    EXPECT_GT(ink.inside[0], 500u);
    EXPECT_GT(ink.inside[1], 100u);
    EXPECT_EQ(ink.outside, 0u);
    ExpectDrawnWhole("imprimer.pdf", placement.date.box, "Lyon, le 3 juillet 2026");
}

// Each box's size and colour as tamsel-modele is given them: the form
// filler draws the date at the size fixed and every box in its colour.
TEST(BoxLook, TheFormFillerDrawsEachBoxInItsSizeAndColour) {
    // This test has no fixture, so it makes its own folder, and does so first because the files
    // that follow are written into the current folder.
    test::ScratchDirectory scratch;
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    // These repeat the boxes of the options below. They lie at different heights, with no row in
    // common, which the search for the date's glyphs relies on.
    const Box name{30, 70, 237, 25}, date{30, 170, 80, 10}, classe{30, 120, 237, 12};
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) +
                               " dessin.pdf -o f.pdf --exemple essai.pdf --nom 30,70,237,25,0,centre,bordeaux "
                               "--date 30,170,80,10,14,gauche,bleu-marine "
                               "--champ 'Classe=30,120,237,12,0,centre,gris-foncé'",
                           "modele.log"))
        << ReadFile("modele.log");
    std::size_t dateGlyphs = 0;
    for (const test::DrawnGlyph& glyph : test::DrawnGlyphs("essai.pdf")) {
        const double top = date.y * kPointsPerMillimetre, bottom = (date.y + date.height) * kPointsPerMillimetre;
        // Picks the date's glyphs by the height of their baseline alone; the name and the class
        // have theirs further up the page.
        if (glyph.baseline < top || glyph.baseline > bottom) continue;
        ++dateGlyphs;
        EXPECT_NEAR(glyph.size, 14, 0.01) << glyph.character;
    }
    EXPECT_GT(dateGlyphs, 10u) << "the date stamp is drawn";
    ASSERT_TRUE(test::RenderPage("essai.pdf", "essai.ppm", kPixelsPerPoint, "render.log"));
    const test::Picture page = test::ReadPicture("essai.ppm");
    // The darkest pixel of each box is its text's colour.
    const auto ink = [&](const Box& box) {
        const PixelBox pixels = InPixels(box);
        // Starts from white, so a box without any text gives 255, 255, 255 and fails the checks of
        // colour. Smoothed edges are mixed with the paper and lighter; the darkest pixel lies
        // fully inside a stroke and shows the colour unmixed.
        std::array<int, 3> darkest{255, 255, 255};
        for (int y = pixels.top; y < pixels.bottom; ++y) {
            for (int x = pixels.left; x < pixels.right; ++x) {
                const unsigned char* pixel = page.Pixel(x, y);
                if (pixel[0] + pixel[1] + pixel[2] < darkest[0] + darkest[1] + darkest[2]) {
                    darkest = {pixel[0], pixel[1], pixel[2]};
                }
            }
        }
        return darkest;
    };
    const std::array<int, 3> burgundy = ink(name), navy = ink(date), grey = ink(classe);
    // The colours are compared by their channels and not by exact values: red well above green,
    // blue well above red, and for the grey red and blue nearly equal without being black.
    EXPECT_GT(burgundy[0], burgundy[1] + 50) << burgundy[0] << " " << burgundy[1] << " " << burgundy[2];
    EXPECT_GT(navy[2], navy[0] + 40) << navy[0] << " " << navy[1] << " " << navy[2];
    EXPECT_LT(std::abs(grey[0] - grey[2]), 12) << grey[0] << " " << grey[1] << " " << grey[2];
    EXPECT_GT(grey[0], 50) << "dark grey, not black";
}

// An automatic size with a largest one: a short text in a tall box stops
// at that size, a long one in a narrow box shrinks below it to fit across.
struct CappedCase {
    const char* label;
    const char* boxes;  // tamsel-modele's options
    // Must repeat the four numbers of the option above it, as `largest` must repeat the one after
    // "max": the option goes to the program, these to the checks.
    Box box;            // the capped box
    const char* family;
    const char* first;
    const char* date;
    double largest;   // the largest size given
    // Decides which side is tested: true asks for a size just under the largest, false for one
    // clearly below it.
    bool fitsAcross;  // the text fits at that size: drawn at it
};

const CappedCase kCappedCases[] = {
    {"ShortNameInATallBox", "--nom 30,40,237,60,max14", {30, 40, 237, 60}, "Dupont", "Jean", "", 14, true},
    {"LongNameInANarrowBox",
     "--nom 30,40,60,40,max30",
     {30, 40, 60, 40},
     "de La Rochefoucauld-Montmorency",
     "Marie-Charlotte",
     "",
     30,
     false},
    {"DateInATallBox",
     "--date 30,150,150,40,max12,gauche",
     {30, 150, 150, 40},
     "Dupont",
     "Jean",
     "Lyon, le 3 juillet 2026",
     12,
     true},
};

class CappedSize : public testing::TestWithParam<CappedCase> {
protected:
    test::ScratchDirectory scratch;
};

TEST_P(CappedSize, IsNeverAboveTheLargestAndShrinksForALongText) {
    const CappedCase& given = GetParam();
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    ASSERT_TRUE(RunCommand(MakeDesignPdf("dessin.pdf 841.89 595.28"), "make.log")) << ReadFile("make.log");
    ASSERT_TRUE(RunCommand(std::string(TAMSEL_DESIGN_PROGRAM) + " dessin.pdf -o f.pdf " + given.boxes, "modele.log"))
        << ReadFile("modele.log");
    Fill("f.pdf", "essai", given.family, given.first, given.date, "essai.pdf");
    const test::PageArea area = AreaOf(given.box);
    std::size_t drawn = 0;
    for (const test::DrawnGlyph& glyph : test::DrawnGlyphs("essai.pdf")) {
        // Skips the glyphs of the other field by height only, so the capped box must not share its
        // rows with other text on the page.
        if (glyph.baseline < area.top || glyph.baseline > area.bottom) continue;
        ++drawn;
        EXPECT_LE(glyph.size, given.largest + 0.01) << glyph.character;
        if (given.fitsAcross) {
            // Close to the largest size: with 14, between 13.8 and 14.01. Without the cap, a short
            // name in a box 60 mm high would be drawn far larger.
            EXPECT_GT(glyph.size, given.largest - 0.2) << glyph.character;
        } else {
            // At least 5 points smaller: the long name, capped at 30, must be drawn below 25 to
            // fit across 60 mm.
            EXPECT_LT(glyph.size, given.largest - 5) << glyph.character;
        }
        EXPECT_GE(glyph.left, area.left) << glyph.character;
        EXPECT_LE(glyph.right, area.right) << glyph.character;
        // A full letter size above the baseline is taken as the top of the glyph, which leaves
        // room for accents.
        EXPECT_GE(glyph.baseline - glyph.size, area.top) << glyph.character;
    }
    // Without it, a field that drew nothing would pass, as the loop would have had no glyph to
    // check.
    EXPECT_GT(drawn, 8u) << "the text is drawn in its box";
    // Tests the first character of the date: if it is the end of the string there is no date, and
    // the name is expected in the box. Family and first name are joined without a space because
    // ExpectDrawnWhole drops spaces anyway.
    ExpectDrawnWhole("essai.pdf", given.box,
                     *given.date != 0 ? std::string(given.date) : std::string(given.family) + given.first);
}

INSTANTIATE_TEST_SUITE_P(Boxes, CappedSize, testing::ValuesIn(kCappedCases),
                         [](const testing::TestParamInfo<CappedCase>& testInfo) { return testInfo.param.label; });

}  // namespace
}  // namespace tamsel::design
