// The date field as printed on the built-in form by the real pdftk: worded
// dates of every month, in capitals, in other scripts and long, kept and
// flattened, read back with pdftotext and checked glyph by glyph (every
// letter drawn with a glyph of its own, inside the field: a long text
// shrinks rather than being cut); and the dialog's date stamp drawn where,
// and as large as, it always was.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "generation/form_data.h"
#include "list/date_text.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// The date field's rectangle on the page, in points from the top left corner.
constexpr const char* kDateFieldCrop = "-x 96 -y 441 -W 224 -H 32";

// The moment of noon, local time, on `day` of `month` 2027.
std::int64_t Noon(int day, int month) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

struct PrintedDate {
    std::string printed;  // read back
    std::vector<test::DrawnGlyph> glyphs;
};

// `date` filled into the form in `folder`, kept or flattened.
PrintedDate FillDate(const fs::path& folder, const std::string& date, bool flatten) {
    const fs::path fdf = folder / "date.fdf", pdf = folder / "date.pdf";
    test::WriteFile(fdf, BuildFormData("diplome.pdf", "Nguyễn", "Thị Ánh", date));
    fs::remove(pdf);
    test::Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " fill_form " + test::ShellQuoted(fdf.string()) +
                  " output " + test::ShellQuoted(pdf.string()) + (flatten ? " flatten" : "") + " 2>&1");
    PrintedDate printed;
    printed.printed = test::Capture(std::string("pdftotext -nopgbrk ") + kDateFieldCrop + " " +
                                    test::ShellQuoted(pdf.string()) + " - 2>/dev/null");
    while (!printed.printed.empty() && (printed.printed.back() == '\n' || printed.printed.back() == ' ')) {
        printed.printed.pop_back();
    }
    printed.glyphs = test::DrawnGlyphs(pdf.string());
    return printed;
}

std::vector<std::string> DateTexts() {
    std::vector<std::string> texts;
    for (int month = 1; month <= 12; ++month) {
        texts.push_back(FormatDateText("Lyon, le {jour} {mois} {année}", Noon(month == 2 ? 1 : 4, month)));
    }
    texts.push_back("SAINT-ÉTIENNE, LE 4 JANVIER 2027, ŒUVRE À L’ÎLE D’YEU");
    texts.push_back(FormatDateText("Saint-Étienne, le {jour} {mois} {année}", Noon(30, 9)));
    texts.push_back("Saint-Rémy-de-Provence (Bouches-du-Rhône), le mercredi 29 septembre 2027 à 10 h 30");
    texts.push_back("Constanța, 4 ianuarie 2027");
    texts.push_back("Hà Nội, ngày 4 tháng 1 năm 2027");
    texts.push_back("Αθήνα, 4 Ιανουαρίου 2027 — Київ, 4 січня 2027");
    return texts;
}

TEST(PrintedDates, EveryLetterOfAWordedDateIsDrawnInsideTheField) {
    const std::vector<std::string> texts = DateTexts();
    test::ScratchDirectory scratch;
    std::vector<PrintedDate> kept(texts.size()), flattened(texts.size());
    test::InParallel(texts.size(), [&](std::size_t i, unsigned worker) {
        const fs::path folder = scratch.path() / ("worker" + std::to_string(worker));
        fs::create_directories(folder);
        kept[i] = FillDate(folder, texts[i], false);
        flattened[i] = FillDate(folder, texts[i], true);
    });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const PrintedDate* printed : {&kept[i], &flattened[i]}) {
            const char* how = printed == &kept[i] ? "kept: " : "flattened: ";
            EXPECT_EQ(printed->printed, texts[i]) << how;
            EXPECT_EQ(test::DrawnText(printed->glyphs, test::kDateFieldArea), test::WithoutSpaces(texts[i])) << how;
            for (const std::string& fault : test::GlyphFaults(printed->glyphs)) ADD_FAILURE() << how << fault;
        }
    }
}

// The stamp drawn at 13 points on the baseline and from the left edge where
// the form of fixed size drew it: the form's automatic size must give it.
TEST(PrintedDates, TheDialogsDateStampIsDrawnWhereAndAsLargeAsBefore) {
    test::ScratchDirectory scratch;
    for (const char* stamp : {"31/12/2027 - 23:59:59", "1/1/2027 - 0:0:0"}) {
        const PrintedDate printed = FillDate(scratch.path(), stamp, false);
        EXPECT_EQ(printed.printed, stamp);
        const std::string drawn = test::DrawnText(printed.glyphs, test::kDateFieldArea);
        ASSERT_EQ(drawn, test::WithoutSpaces(stamp));
        bool first = true;
        for (const test::DrawnGlyph& glyph : printed.glyphs) {
            if (glyph.baseline < test::kDateFieldArea.top || glyph.baseline > test::kDateFieldArea.bottom) continue;
            EXPECT_DOUBLE_EQ(glyph.size, 13) << glyph.character;
            EXPECT_NEAR(glyph.baseline, 595 - 133.06, 0.01) << glyph.character;
            if (first) {
                EXPECT_NEAR(glyph.left, 98, 0.01);
            }
            first = false;
        }
        EXPECT_TRUE(test::GlyphFaults(printed.glyphs).empty());
    }
}

}  // namespace
}  // namespace tamsel
