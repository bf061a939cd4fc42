// Fills the real certificate with the real pdftk, through the job and the
// pdftk.exe launcher, and reads the field values back.

#include <gtest/gtest.h>

#include <filesystem>

#include "generation/generation_job.h"
#include "list/print_check.h"
#include "tests/posix/pdftk_support.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::FieldValues;

TEST(Template, OffersExactlyTheTwoTopLevelTextFields) {
    const auto fields = FieldValues(TAMSEL_TEMPLATE);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_TRUE(fields.count("TextBox"));
    EXPECT_TRUE(fields.count("TextBox1"));
    EXPECT_NE(Capture(std::string("pdftk ") + TAMSEL_TEMPLATE + " dump_data_fields").find("FieldType: Text"),
              std::string::npos);
}

struct Name {
    const char* label;
    std::string familyName;
    std::string firstName;
    std::string stored = familyName + " " + firstName;  // the field's value, with the borrowed characters
};

class RealFill : public testing::TestWithParam<Name> {};

TEST_P(RealFill, TheCertificateCarriesTheNameExactly) {
    const Name& name = GetParam();
    test::ScratchDirectory scratch;
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    fs::create_directory("viewer");
    test::WriteScript("viewer/xdg-open", "echo \"$*\" > viewer.log");
    test::PathOverride path(std::string(TAMSEL_LAUNCHER_DIR) + ":" + (scratch.path() / "viewer").string() +
                            ":/usr/bin:/bin");
    test::FakeWindow window(name.familyName, name.firstName);

    RunCheckedGenerationJob(window);

    ASSERT_EQ(window.events, (std::vector<std::string>{"ok"}));
    const auto fields = FieldValues("output.pdf");
    EXPECT_EQ(fields.at("TextBox"), name.stored);
    EXPECT_EQ(fields.at("TextBox1").find('/'), fields.at("TextBox1").find_first_not_of("0123456789"));
}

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
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"message:Le formulaire ne sait pas imprimer « 山 », « 田 », « 太 », « 郎 »."}));
    EXPECT_FALSE(fs::exists("output.pdf"));
    EXPECT_FALSE(fs::exists("tempFDF.fdf"));
}

}  // namespace
}  // namespace tamsel
