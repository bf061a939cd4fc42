// What the certificate prints for real names: each name of the corpus is
// filled into the real form with the real pdftk, then the name field's text
// is read back from the page with pdftotext, the glyphs drawn are listed
// with mutool, the field's value read with pdftk, and the appearance pdftk
// drew in each of the field's widgets with qpdf. The value must always be
// the name as the writer cleans it; the printed name must be exact, read
// back and drawn with a glyph of its own for every letter inside the field,
// for every name of the corpus that must print, and is measured for the
// others; pasted names must give the stated text; every widget must place
// and size the name alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "generation/borrowed_letters.h"
#include "generation/form_data.h"
#include "generation/name_text.h"
#include "generation/utf8.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/name_corpus.h"
#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::CorpusName;
using test::ReadCorpus;
using test::Unescaped;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \n\f");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \n\f") - first + 1);
}

// What the certificate shows for a name as the writer holds it: the form
// draws, and reads back, the letters the writer sent borrowed characters for.
std::string AsPrinted(const std::string& written) {
    std::u32string text = DecodeUtf8(written);
    for (char32_t& c : text) {
        for (const BorrowedLetter& borrowed : kBorrowedLetters) {
            if (c == borrowed.sent) c = borrowed.letter;
        }
    }
    return EncodeUtf8(text);
}

// How pdftk drew the value in one widget: the text matrix's origin and the
// font, as written in the appearance stream ("x y Tm /font size Tf").
struct WidgetText {
    std::string origin;
    std::string font;
    std::string size;
};

// The appearances of the widgets `width` by `height` points in a PDF with
// uncompressed streams, in the order they are in the file; only the
// operators before the text string are read.
std::vector<WidgetText> WidgetTexts(const std::string& pdf, std::string_view width, std::string_view height) {
    const std::string clip = "/Tx BMC q 0 0 " + std::string(width) + " " + std::string(height) + " re W n";
    std::vector<WidgetText> texts;
    for (std::size_t at = 0; (at = pdf.find(clip, at)) != std::string::npos; at += clip.size()) {
        std::istringstream ops(pdf.substr(at + clip.size(), pdf.find("EMC", at) - at - clip.size()));
        std::vector<std::string> operands;
        WidgetText text;
        for (std::string token; ops >> token && token.front() != '(';) {
            if (token == "Tm" && operands.size() >= 2) {
                text.origin = operands[operands.size() - 2] + " " + operands.back();
            } else if (token == "Tf" && operands.size() >= 2) {
                text.font = operands[operands.size() - 2];
                text.size = operands.back();
            }
            operands.push_back(token);
        }
        texts.push_back(text);
    }
    return texts;
}

struct Fill {
    std::string printed;  // read back
    std::string drawn;    // the letters drawn with glyphs of their own, without spaces
    std::vector<std::string> glyphFaults;
    std::string value;
    std::vector<WidgetText> widgets;

    // Read back, and drawn whole in the field.
    bool Prints(const std::string& expected) const {
        return printed == expected && drawn == test::WithoutSpaces(expected) && glyphFaults.empty();
    }
};

// The name field's rectangle on the page, in points from the top left corner,
// and its size.
constexpr const char* kNameFieldCrop = "-x 96 -y 219 -W 650 -H 58";
constexpr std::string_view kNameFieldWidth = "650";
constexpr std::string_view kNameFieldHeight = "58";

// Fills `name` into the form in `folder` and reads back what was printed and stored.
Fill FillName(const fs::path& folder, const std::string& name) {
    // The family name is the first word; the writer joins the two with a space.
    const std::size_t space = name.find(' ');
    const std::string family = name.substr(0, space);
    const std::string first = space == std::string::npos ? "" : name.substr(space + 1);
    test::WriteFile(folder / "tempFDF.fdf", BuildFormData("diplome.pdf", family, first, "1/1/2025 - 0:0:0"));
    const fs::path pdf = folder / "output.pdf";
    fs::remove(pdf);
    test::Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " fill_form '" + (folder / "tempFDF.fdf").string() +
                  "' output '" + pdf.string() + "' 2>&1");
    Fill fill;
    fill.printed =
        Trimmed(test::Capture(std::string("pdftotext ") + kNameFieldCrop + " '" + pdf.string() + "' - 2>/dev/null"));
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs(pdf.string());
    fill.drawn = test::DrawnText(glyphs, test::kNameFieldArea);
    fill.glyphFaults = test::GlyphFaults(glyphs);
    const auto values = test::FieldValues(pdf.string());
    if (values.count("TextBox")) fill.value = values.at("TextBox");
    const std::string uncompressed = test::Capture("qpdf --qdf --object-streams=disable '" + pdf.string() + "' -");
    fill.widgets = WidgetTexts(uncompressed, kNameFieldWidth, kNameFieldHeight);
    return fill;
}

// Fills every name, several at a time: each fill starts a Java machine.
std::vector<Fill> FillAll(const std::vector<std::string>& names, const fs::path& work) {
    std::vector<Fill> fills(names.size());
    test::InParallel(names.size(), [&](std::size_t i, unsigned worker) {
        const fs::path folder = work / ("worker" + std::to_string(worker));
        fs::create_directories(folder);
        fills[i] = FillName(folder, names[i]);
    });
    return fills;
}

// Every widget of the name field drew the name with a font of its own, at the
// same place and size: otherwise the letters of one font would not fall
// between the blanks that the others leave for them.
void ExpectWidgetsAgree(const Fill& fill, const std::string& name) {
    ASSERT_GE(fill.widgets.size(), 2u) << name;
    for (const WidgetText& widget : fill.widgets) {
        EXPECT_EQ(widget.origin, fill.widgets[0].origin) << name;
        EXPECT_EQ(widget.size, fill.widgets[0].size) << name;
        EXPECT_FALSE(widget.origin.empty() || widget.size.empty()) << name;
    }
    for (std::size_t i = 1; i < fill.widgets.size(); ++i) {
        EXPECT_NE(fill.widgets[i].font, fill.widgets[i - 1].font) << name;
    }
}

struct CorpusCase {
    const char* label;
    const char* file;
    bool mustPrintEveryName;
};

class PrintedNames : public testing::TestWithParam<CorpusCase> {};

TEST_P(PrintedNames, KeepTheValueExactAndPrintTheNameAsTyped) {
    const CorpusCase& c = GetParam();
    const std::vector<CorpusName> names = ReadCorpus(fs::path(TAMSEL_NAMES_DIR) / c.file);
    ASSERT_FALSE(names.empty()) << c.file;
    std::vector<std::string> typed;
    for (const CorpusName& name : names) typed.push_back(name.name);
    test::ScratchDirectory scratch;
    const std::vector<Fill> fills = FillAll(typed, scratch.path());

    std::size_t printedRight = 0;
    std::map<std::string, std::pair<int, int>> perLanguage;  // printed right, names
    std::vector<std::string> misprinted;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string written = CleanName(names[i].name);
        EXPECT_EQ(fills[i].value, written) << "the field's value differs from the typed name";
        ExpectWidgetsAgree(fills[i], names[i].name);
        const bool right = fills[i].Prints(AsPrinted(written));
        printedRight += right;
        auto& [good, total] = perLanguage[names[i].language];
        good += right;
        ++total;
        if (!right) {
            std::string faults;
            for (const std::string& fault : fills[i].glyphFaults) faults += "; " + fault;
            misprinted.push_back(names[i].name + " → " + fills[i].printed + " (drawn: " + fills[i].drawn + faults +
                                 ")");
        }
    }
    const double coverage = 100.0 * static_cast<double>(printedRight) / static_cast<double>(names.size());
    std::cout << c.label << ": " << printedRight << " of " << names.size() << " names printed as typed (" << coverage
              << " %), in " << perLanguage.size() << " languages\n";
    for (const auto& [language, counts] : perLanguage) {
        std::cout << "  " << language << ": " << counts.first << "/" << counts.second << "\n";
    }
    RecordProperty("printed_right", static_cast<int>(printedRight));
    RecordProperty("names", static_cast<int>(names.size()));
    if (c.mustPrintEveryName) {
        EXPECT_EQ(printedRight, names.size()) << "misprinted:\n"
                                              << [&] {
                                                     std::string list;
                                                     for (const auto& line : misprinted) list += "  " + line + "\n";
                                                     return list;
                                                 }();
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PrintedNames,
                         testing::Values(CorpusCase{"LatinScript", "latin.txt", true},
                                         CorpusCase{"RomanianWithTCommaBelow", "latin-t-comma.txt", true},
                                         CorpusCase{"Greek", "greek.txt", true},
                                         CorpusCase{"Cyrillic", "cyrillic.txt", true},
                                         CorpusCase{"MixedScripts", "mixed.txt", true},
                                         CorpusCase{"Signs", "signs.txt", true},
                                         CorpusCase{"EveryLetterAndSign", "letters.txt", true},
                                         CorpusCase{"Vietnamese", "vietnamese.txt", true}),
                         [](const testing::TestParamInfo<CorpusCase>& testInfo) { return testInfo.param.label; });

TEST(PastedNames, HoldAndPrintTheTextAsItReads) {
    std::vector<std::string> pasted;
    std::vector<std::string> expected;
    for (const CorpusName& line : ReadCorpus(fs::path(TAMSEL_NAMES_DIR) / "pasted.txt")) {
        const std::size_t tab = line.name.find('\t');
        ASSERT_NE(tab, std::string::npos) << "no tab in: " << line.name;
        pasted.push_back(Unescaped(line.name.substr(0, tab)));
        expected.push_back(Unescaped(line.name.substr(tab + 1)));
    }
    ASSERT_FALSE(pasted.empty());
    test::ScratchDirectory scratch;
    const std::vector<Fill> fills = FillAll(pasted, scratch.path());
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        EXPECT_EQ(fills[i].value, expected[i]) << "the field's value, for " << expected[i];
        EXPECT_EQ(fills[i].printed, AsPrinted(expected[i])) << "the printed text";
        EXPECT_TRUE(fills[i].Prints(AsPrinted(expected[i]))) << fills[i].drawn;
        ExpectWidgetsAgree(fills[i], expected[i]);
    }
}

// Characters that no name font has come out as one missing-glyph box each
// (read back as U+FFFD), never as a letter and never as a box per widget:
// signs of the standard encoding that pdftk starts from (ƒ ﬁ † ‰), a
// private-use character that the form borrows for a letter, typed as it is,
// and the rest of Unicode.
TEST(PrintedNames, ACharacterNoFontHasShowsAsOneBoxNotAsAnotherLetter) {
    const std::string name = "Jean€Paul ƒﬁ†‰ 中 \uF6BF Ă";
    test::ScratchDirectory scratch;
    const Fill fill = FillName(scratch.path(), name);
    EXPECT_EQ(fill.printed, "Jean\uFFFDPaul \uFFFD\uFFFD\uFFFD\uFFFD \uFFFD \uFFFD Ă");
    EXPECT_EQ(fill.drawn, "JeanPaulĂ");
    EXPECT_EQ(fill.glyphFaults.size(), 7u) << "one box each, inside the field";
    for (const std::string& fault : fill.glyphFaults) EXPECT_NE(fault.find("missing glyph"), std::string::npos);
    EXPECT_EQ(fill.value, "Jean€Paul ƒﬁ†‰ 中 \uFFFD Ă");
    ExpectWidgetsAgree(fill, name);
}

// Filled certificates as an image, for anyone to look at: a Latin, a Greek,
// a Cyrillic and a Vietnamese name, one above the other.
TEST(PrintedNames, RenderingOfFilledCertificates) {
    test::ScratchDirectory scratch;
    const std::string names[] = {"Wałęsa Łukasz", "Παπαδόπουλος Δήμητρα", "Шевченко Тарас", "Nguyễn Thị Ánh"};
    std::string pages;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const Fill fill = FillName(scratch.path(), names[i]);
        ASSERT_EQ(fill.printed, names[i]);
        const std::string page = "certificate-" + std::to_string(i);
        test::Capture("pdftoppm -r 50 -png -singlefile output.pdf " + page);
        pages += " " + page + ".png";
    }
    const std::string image = std::string(TAMSEL_SCREENSHOT_DIR) + "/certificate.png";
    fs::remove(image);
    test::Capture("convert" + pages + " -background white -splice 0x8 -append -chop 0x8 '" + image + "'");
    EXPECT_TRUE(fs::exists(image));
}

}  // namespace
}  // namespace tamsel
