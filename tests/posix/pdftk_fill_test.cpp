// Fills the real certificate with the real pdftk, through the job and the
// pdftk.exe launcher, and reads the field values back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "filler/print_check.h"
#include "generation/form_data.h"
#include "generation/generation_job.h"
#include "tests/posix/drawn_glyphs.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/picture_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::FieldValues;

// Reads the form as it ships, with no fill before it. Only the three marking fields are compared
// with an empty value; the two text boxes need only exist.
TEST(Template, OffersTheNameTheDateTheNumberTheCodeAndTheQrPlaceEmpty) {
    const auto fields = FieldValues(TAMSEL_TEMPLATE);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_TRUE(fields.count("TextBox"));
    EXPECT_TRUE(fields.count("TextBox1"));
    // `at` throws for an absent field, so this checks presence and emptiness together.
    EXPECT_EQ(fields.at("Numéro"), "");
    EXPECT_EQ(fields.at("Code"), "");
    EXPECT_EQ(fields.at("QR"), "");
    EXPECT_NE(Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " dump_data_fields").find("FieldType: Text"),
              std::string::npos);
}

// Whether a pixel of the page, at 2 pixels a point, is in `area`.
bool InArea(int x, int y, const test::PageArea& area) {
    // The area's bounds are doubled to match the 2 passed to RenderPage; the two must change
    // together. Left and top are inside, right and bottom outside: an area from 10 to 20 across
    // holds x from 20 to 39.
    return x >= 2 * area.left && x < 2 * area.right && y >= 2 * area.top && y < 2 * area.bottom;
}

// Both fills share the name and the date, so a pixel that differs between the two pages comes from
// the number or the code.
TEST(Template, ANumberAndACodeDrawOnlyInTheirCornersAndLeaveThemBlankWhenEmpty) {
    test::ScratchDirectory scratch;
    const std::vector<FormField> plain = {{"TextBox", "Dupont Hélène"}, {"TextBox1", "4/1/2027 - 13:05:00"}};
    std::vector<FormField> marked = plain;
    marked.push_back({"Numéro", "N° 2027-0001"});
    marked.push_back({"Code", "7K3M-Q9XD-2B4H-R8V*"});
    test::Picture pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "plain" : "marked";
        ASSERT_TRUE(WriteFormDataFile(name + ".fdf", BuildFormDataFile(TAMSEL_TEMPLATE, i == 0 ? plain : marked)).ok());
        // `flatten` turns the fields into page content, and `2>&1` brings pdftk's complaints into
        // the captured text, so the comparison with "" fails on a warning too.
        ASSERT_EQ(Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " fill_form " + name + ".fdf output " + name +
                          ".pdf flatten 2>&1"),
                  "");
        ASSERT_TRUE(test::RenderPage(name + ".pdf", name + ".ppm", 2, name + ".log"));
        pictures[i] = test::ReadPicture(name + ".ppm");
    }
    const std::vector<test::DrawnGlyph> glyphs = test::DrawnGlyphs("marked.pdf");
    // The value filled in has a space after "N°"; the text read back from the glyphs has none.
    EXPECT_EQ(test::DrawnText(glyphs, test::kNumberFieldArea), "N°2027-0001");
    EXPECT_EQ(test::DrawnText(glyphs, test::kCodeFieldArea), "7K3M-Q9XD-2B4H-R8V*");
    for (const std::string& fault : test::GlyphFaults(glyphs)) ADD_FAILURE() << fault;

    const test::Picture& before = pictures[0];
    const test::Picture& after = pictures[1];
    // The loop walks both pictures with the sizes of the first, and Pixel checks no bounds, so a
    // mismatch has to end the test here.
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    std::size_t inked[2] = {0, 0};  // dark pixels of the corners, plain and marked
    std::size_t changedElsewhere = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const bool corner = InArea(x, y, test::kNumberFieldArea) || InArea(x, y, test::kCodeFieldArea);
            if (!corner) {
                // Exact comparison of the three colour bytes: a pixel counts once, even if a
                // single channel moved by one level.
                changedElsewhere += std::equal(before.Pixel(x, y), before.Pixel(x, y) + 3, after.Pixel(x, y)) ? 0u : 1u;
                continue;
            }
            // The blank page is held to the stricter limit: a grey of luminance 200 counts as ink
            // there, but not as proof of drawing on the marked page.
            inked[0] += before.Luminance(x, y) < 250 ? 1u : 0u;
            inked[1] += after.Luminance(x, y) < 128 ? 1u : 0u;
        }
    }
    EXPECT_EQ(inked[0], 0u) << "an empty number or code draws nothing";
    // The count covers both corners together; the DrawnText checks above tell one from the other.
    EXPECT_GT(inked[1], 200u) << "the number and the code are drawn";
    EXPECT_EQ(changedElsewhere, 0u) << "the rest of the certificate is as without them";
}

// Member order matters: the initializer of `stored` reads the two names declared before it. A row
// that leaves it out expects them joined by a space, so the Empty case expects " ".
struct Name {
    const char* label;
    std::string familyName;
    std::string firstName;
    std::string stored = familyName + " " + firstName;  // the field's value, with the borrowed characters
};

class RealFill : public testing::TestWithParam<Name> {};

// The whole path: the fake window supplies the name, the job runs pdftk through the launcher, and
// the value is read back from output.pdf.
TEST_P(RealFill, TheCertificateCarriesTheNameExactly) {
    const Name& name = GetParam();
    test::ScratchDirectory scratch;
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    fs::create_directory("viewer");
    test::WriteScript("viewer/xdg-open", "echo \"$*\" > viewer.log");
    // The viewer folder stands before /usr/bin, so a lookup of xdg-open finds the script and not
    // an installed viewer.
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":" + (scratch.path() / "viewer").string() +
                            ":/usr/bin:/bin");
    test::FakeWindow window(name.familyName, name.firstName);

    RunCheckedGenerationJob(window);

    // Anything but a single "ok" stops the test before output.pdf is read.
    ASSERT_EQ(window.events, (std::vector<std::string>{"ok"}));
    const auto fields = FieldValues("output.pdf");
    EXPECT_EQ(fields.at("TextBox"), name.stored);
    // The first slash must also be the first character that is no digit: in "4/1/2027 - 13:05:00"
    // both are at 1, while "Le 4/1" would give 4 and 0.
    EXPECT_EQ(fields.at("TextBox1").find('/'), fields.at("TextBox1").find_first_not_of("0123456789"));
}

// Two rows spell out `stored`, since some letters are kept as private-use characters: ț becomes
// U+F6BF, ễ U+F6F0 and ị U+F6F6. The lone parenthesis and the final backslash matter because both
// characters have a meaning inside PDF strings. Labels become part of the test names, so they must
// be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Names, RealFill,
                         testing::Values(Name{"French", "Dupont-Châtelain", "Hélène"},
                                         Name{"Apostrophe", "N’Diaye", "Aïssatou"}, Name{"Ligature", "Œuvray", "Cœur"},
                                         Name{"Caron", "Šimić", "Željko"}, Name{"Polish", "Wałęsa", "Łukasz"},
                                         Name{"Romanian", "Ștefănescu", "Ionuț", "Ștefănescu Ionu\uF6BF"},
                                         Name{"Vietnamese", "Nguyễn", "Thị Ánh", "Nguy\uF6F0n Th\uF6F6 Ánh"},
                                         Name{"Greek", "Παπαδόπουλος", "Γιώργος"},
                                         Name{"Cyrillic", "Иванов", "Дмитрий"},
                                         Name{"Parentheses", "Martin (dit Le Grand)", "Paul)"},
                                         Name{"Backslash", "C:\\Users\\", "Zoé\\"}, Name{"Empty", "", ""}),
                         [](const testing::TestParamInfo<Name>& testInfo) { return testInfo.param.label; });

// The form's fonts hold no ideogram: the dialog says which letters it cannot
// print and makes nothing, rather than a certificate of boxes.
TEST(RealFill, AnIdeogramIsRefusedBeforeAnythingIsMade) {
    test::ScratchDirectory scratch;
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin");
    test::FakeWindow window("山田", "太郎");
    RunCheckedGenerationJob(window);
    // One message lists the letters of both names, family name first.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"message:Le formulaire ne sait pas imprimer « 山 », « 田 », « 太 », « 郎 »."}));
    // The field data is looked for as well as the certificate: a refusal must leave neither.
    EXPECT_FALSE(fs::exists("output.pdf"));
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
}

}  // namespace
}  // namespace tamsel
