// The form laid over a design: the built-in template with its slots filled.
// Nothing but the slots changes, so the cross-reference table stays right;
// the extra boxes' fields follow in an update of their own.

#include "design/form_template.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "generation/utf8.h"
#include "pdf/pdf_file.h"
#include "tests/design/design_files.h"

namespace tamsel::design {
namespace {

// The rectangle is in points, in PDF order: left, bottom, right, top, counted from the bottom of
// the page.
struct Widget {
    std::vector<double> rect;
    double fontSize;
};

// The filled-in values, read back as a PDF reader reads them.
struct Written {
    std::vector<double> mediaBox;
    // A second widget with the same font would overwrite the first, so this map suits the
    // template's own fields and not the extras, which reuse the name's fonts.
    std::map<std::string, Widget> widgets;  // by the font of their /DA
    // −1 means that the entry was not found, as 0 is a real value, left alignment.
    int nameAlignment = -1, dateAlignment = -1;
};

// Stops at the first piece of text that is not a number; the padding spaces of a slot are skipped.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream in(text);
    for (double value; in >> value;) numbers.push_back(value);
    return numbers;
}

// Finds the values by pattern instead of parsing the PDF, and so depends on the order and spacing
// of the template's entries. What is not found keeps its default and shows up in the caller's
// checks.
Written Read(const std::string& form) {
    Written written;
    std::smatch match;
    if (std::regex_search(form, match, std::regex(R"(/MediaBox \[0 0 ([ 0-9.]+)\])"))) {
        written.mediaBox = Numbers(match[1]);
    }
    // The font name and the size may be several spaces apart, since a slot has a fixed width and a
    // short number is padded.
    const std::regex widget(R"(/Rect \[([ 0-9.]+)\] /DA \(/(\w+) +([0-9.]+) Tf)");
    for (auto it = std::sregex_iterator(form.begin(), form.end(), widget); it != std::sregex_iterator(); ++it) {
        written.widgets[(*it)[2]] = {Numbers((*it)[1]), std::stod((*it)[3])};
    }
    // The closing parenthesis tells the name's field, TextBox, from the date's, TextBox1.
    if (std::regex_search(form, match, std::regex(R"(/T \(TextBox\) /Ff 1 /Q (\d))"))) {
        written.nameAlignment = std::stoi(match[1]);
    }
    if (std::regex_search(form, match, std::regex(R"(/T \(TextBox1\) /Ff 1 /Q (\d))"))) {
        written.dateAlignment = std::stoi(match[1]);
    }
    return written;
}

// The tolerance is just over 0.005, half of the last of the two decimals written. The size check
// ends this helper alone, not the calling test, and prevents reading past the shorter list.
void ExpectNear(const std::vector<double>& values, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(values.size(), expected.size()) << what;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 0.006) << what << " " << i;
}

TEST(FormTemplate, WritesThePageAndEachFieldsPlaceSizeAndAlignment) {
    Placement placement;
    placement.name = {{30, 80, 237, 20}, kAutomaticSize, Alignment::Centre};
    placement.date = {{12.5, 180, 80, 8}, 13, Alignment::Right};
    const std::string_view original = EmbeddedFormTemplate();
    const std::string form = FillFormTemplate(original, {297, 210}, placement);

    // Equal length comes first: it allows the byte by byte comparison, and a single byte more
    // would shift every later offset in the cross-reference table.
    ASSERT_EQ(form.size(), original.size());
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (form[i] != original[i]) {
            // A changed byte may only be one that a padded number can hold, so text outside the
            // slots cannot have been touched.
            ASSERT_NE(std::string_view(" 0123456789.").find(form[i]), std::string_view::npos) << "byte " << i;
        }
    }
    test::ExpectConsistentPdf(form);

    const Written written = Read(form);
    ExpectNear(written.mediaBox, {841.89, 595.28}, "page");
    // Two fields with four widgets each, one for each font.
    ASSERT_EQ(written.widgets.size(), 8u);
    for (const char* script : {"Latin", "LatinEtendu", "GrecCyrillique", "Vietnamien"}) {
        const std::string name = std::string("FNom") + script, date = std::string("FDate") + script;
        // The name's box in points: left 30 mm is 85.04, right 30 + 237 = 267 mm is 756.85, bottom
        // 210 − 80 − 20 = 110 mm is 311.81 and top 130 mm is 368.50. The four widgets of a field
        // lie on top of one another.
        ExpectNear(written.widgets.at(name).rect, {85.04, 311.81, 756.85, 368.50}, name);
        // A size of 0 is how PDF asks the reader to choose the size itself.
        EXPECT_EQ(written.widgets.at(name).fontSize, 0) << name;
        ExpectNear(written.widgets.at(date).rect, {35.43, 62.36, 262.20, 85.04}, date);
        EXPECT_EQ(written.widgets.at(date).fontSize, 13) << date;
    }
    EXPECT_EQ(written.nameAlignment, 1);
    EXPECT_EQ(written.dateAlignment, 2);

    placement.name.alignment = Alignment::Left;
    placement.name.fontSize = 200;
    // Fills the form already filled above, which works because the slots keep their place and
    // width. A page of 5080 mm is 200 inches, or 14400 points, so this also tries the slots with
    // long numbers.
    const Written again = Read(FillFormTemplate(form, {5080, 5080}, placement));
    ExpectNear(again.mediaBox, {14400, 14400}, "the largest page");
    EXPECT_EQ(again.widgets.at("FNomLatin").fontSize, 200);
    EXPECT_EQ(again.nameAlignment, 0);
}

// Gives a readable text for a missing entry, so a comparison fails plainly instead of following a
// null pointer.
std::string Text(const pdf::Object* string) { return string ? EncodeUtf8(pdf::TextOf(*string)) : "(none)"; }

TEST(FormTemplate, AddsEachExtraBoxAsACopyOfTheNameFieldAfterTheTemplate) {
    Placement placement = DefaultPlacement({297, 210});
    const std::string_view original = EmbeddedFormTemplate();
    // Made with the same name and date but no extras, this serves as the exact beginning that the
    // longer form must have.
    const std::string withoutExtras = FillFormTemplate(original, {297, 210}, placement);
    placement.extras = {{"Classe", {{30, 120, 100, 10}, 14, Alignment::Left}},
                        {"Libellé (ΤΆΞΗ)", {{160, 120, 110, 12.5}, kAutomaticSize, Alignment::Right}}};
    const std::string form = FillFormTemplate(original, {297, 210}, placement);
    ASSERT_TRUE(form.starts_with(withoutExtras)) << "the template's bytes stay where they are";
    test::ExpectConsistentPdf(form);

    const pdf::ClassicFile file(form);
    const pdf::Object catalog = file.Read(file.trailer().Find("/Root")->number);
    const std::vector<pdf::Object> fields = catalog.Find("/AcroForm")->Find("/Fields")->items;
    // The name, the date and the two extras, in that order; the indexes below depend on it.
    ASSERT_EQ(fields.size(), 4u);
    const pdf::Object nameField = file.Resolve(fields[0]);
    // What is read here is the name field's first widget; its /P entry then gives the page's
    // number.
    const pdf::Object page = file.Read(nameField.Find("/Kids")->items[0].number);
    const unsigned pageNumber = page.Find("/P")->number;
    const std::vector<pdf::Object> annotations = file.Read(pageNumber).Find("/Annots")->items;
    EXPECT_EQ(annotations.size(), 8u + 2 * 4);

    // In the order of the name field's own widgets, which the copies must follow.
    const std::vector<std::string> fonts = {"/FNomLatin", "/FNomLatinEtendu", "/FNomGrecCyrillique", "/FNomVietnamien"};
    // The second box starts 120 mm down and is 12.5 mm high, so its bottom is 210 − 132.5 = 77.5
    // mm, or 219.69 points, and its top 90 mm, or 255.12.
    const struct {
        std::string name, alignment, size;
        std::vector<double> rect;
    } expected[] = {{"Classe", "0", "14.00", {85.04, 226.77, 368.50, 255.12}},
                    {"Libellé (ΤΆΞΗ)", "2", "0.00", {453.54, 219.69, 765.35, 255.12}}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const pdf::Object field = file.Resolve(fields[2 + i]);
        EXPECT_EQ(Text(field.Find("/T")), expected[i].name);
        EXPECT_EQ(field.Find("/FT")->token, "/Tx");
        EXPECT_EQ(field.Find("/Ff")->token, "1") << "read-only";
        EXPECT_EQ(field.Find("/Q")->token, expected[i].alignment);
        const std::vector<pdf::Object> kids = field.Find("/Kids")->items;
        ASSERT_EQ(kids.size(), fonts.size()) << "one widget per name font";
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const pdf::Object widget = file.Resolve(kids[k]);
            // The flags add up as 4 for print, 128 for locked and 512 for locked contents.
            EXPECT_EQ(widget.Find("/F")->token, "644") << "printed and locked, its contents too";
            EXPECT_EQ(widget.Find("/P")->number, pageNumber);
            EXPECT_EQ(widget.Find("/Parent")->number, fields[2 + i].number);
            // The size is written with two decimals, and a box that sets no colour of its own gets
            // this dark one.
            EXPECT_EQ(Text(widget.Find("/DA")), fonts[k] + " " + expected[i].size + " Tf 0.15 0.15 0.18 rg");
            std::vector<double> rect;
            for (const pdf::Object& value : widget.Find("/Rect")->items) rect.push_back(std::stod(value.token));
            ExpectNear(rect, expected[i].rect, expected[i].name);
            // A widget has to be listed by the page as well as by its field, or a reader would not
            // draw it. References are compared by object number.
            EXPECT_NE(std::find_if(annotations.begin(), annotations.end(),
                                   [&](const pdf::Object& a) { return a.number == kids[k].number; }),
                      annotations.end())
                << "on the page";
        }
    }
}

TEST(FormTemplate, ATemplateWithoutItsSlotsIsAFaultOfTheBuild) {
    const std::string form(EmbeddedFormTemplate());
    const Placement placement = DefaultPlacement({297, 210});
    // Returns a copy of the template with the first occurrence of a text replaced. It throws when
    // the text is absent; otherwise a later change to the template could leave a case testing an
    // unbroken form.
    const auto broken = [&](const std::string& from, const std::string& to) {
        std::string changed = form;
        const std::size_t at = changed.find(from);
        if (at == std::string::npos) throw std::runtime_error("the template has no " + from);
        return changed.replace(at, from.size(), to);
    };
    // These touch the page's size, a rectangle, a font's name and an alignment, either in the text
    // that announces the slot or in the slot itself. The empty string stands for a template with
    // nothing in it.
    const std::string cases[] = {
        broken("/MediaBox [0 0 ", "/MediaBox [0 0 0 "),
        broken("/Rect [", "/Rect[ "),
        broken("/DA (/FDateLatin   0", "/DA (/FTexteLatin  0"),
        broken("/T (TextBox1) /Ff 1 /Q ", "/T (TextBox1) /Ff 1 /Q"),
        broken("/MediaBox [0 0 ", "/MediaBox [0 0 x"),
        "",
    };
    // The exception is a logic_error because the template is built into the program: no input from
    // the user can cause this.
    for (const std::string& bad : cases) EXPECT_THROW(FillFormTemplate(bad, {297, 210}, placement), std::logic_error);

    // The extra boxes are copies of the name field, read as PDF.
    Placement withExtras = placement;
    withExtras.extras = {{"Classe", DefaultExtraPlacement({297, 210}, 0)}};
    // The replacements keep the length, so offsets stay right and the fault lies in the one entry
    // changed: the way to the cross-reference table, the name field's list of widgets, or the
    // reference to the name field.
    const std::string extrasCases[] = {
        broken("startxref", "startxrex"),
        broken("/Kids [37 0 R 38 0 R 39 0 R 40 0 R]", "/Kidz [37 0 R 38 0 R 39 0 R 40 0 R]"),
        broken("/Fields [36 0 R", "/Fields [46 0 R"),
    };
    for (const std::string& bad : extrasCases) {
        // Without extras the slots are filled as text and these entries are not needed, so the
        // same broken template is accepted; it is refused once an extra box requires the name
        // field to be read and copied.
        EXPECT_NO_THROW(FillFormTemplate(bad, {297, 210}, placement));
        EXPECT_THROW(FillFormTemplate(bad, {297, 210}, withExtras), std::logic_error);
    }
}

}  // namespace
}  // namespace tamsel::design
