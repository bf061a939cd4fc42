// Fills the real certificate with the real pdftk, through the job and the
// pdftk.exe launcher, and reads the field values back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "generation/generation_job.h"
#include "tests/posix/script_support.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

std::string Capture(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Field name to value, from pdftk's dump_data_fields_utf8.
std::map<std::string, std::string> FieldValues(const std::string& pdf) {
    std::map<std::string, std::string> values;
    const std::string dump = Capture("pdftk " + pdf + " dump_data_fields_utf8");
    std::string name;
    std::size_t start = 0;
    while (start < dump.size()) {
        const std::size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        start = end == std::string::npos ? dump.size() : end + 1;
        if (line.rfind("FieldName: ", 0) == 0) {
            name = line.substr(11);
            values[name];
        } else if (line.rfind("FieldValue: ", 0) == 0) {
            values[name] = line.substr(12);
        }
    }
    return values;
}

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
};

class RealFill : public testing::TestWithParam<Name> {};

TEST_P(RealFill, TheCertificateCarriesTheNameExactly) {
    const Name& name = GetParam();
    test::ScratchDirectory scratch;
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
    fs::create_directory("viewer");
    test::WriteScript("viewer/xdg-open", "echo \"$*\" > viewer.log");
    test::PathOverride path(std::string(TAMSEL_BIN_DIR) + ":" + (scratch.path() / "viewer").string() +
                            ":/usr/bin:/bin");
    test::FakeWindow window(name.familyName, name.firstName);

    RunGenerationJob(window);

    ASSERT_EQ(window.events, (std::vector<std::string>{"ok"}));
    const auto fields = FieldValues("output.pdf");
    EXPECT_EQ(fields.at("TextBox"), name.familyName + " " + name.firstName);
    EXPECT_EQ(fields.at("TextBox1").find('/'), fields.at("TextBox1").find_first_not_of("0123456789"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RealFill,
    testing::Values(Name{"French", "Dupont-Châtelain", "Hélène"},
                    Name{"Apostrophe", "N’Diaye", "Aïssatou"},
                    Name{"Ligature", "Œuvray", "Cœur"},
                    Name{"Caron", "Šimić", "Željko"},
                    Name{"Polish", "Wałęsa", "Łukasz"},
                    Name{"Romanian", "Ștefănescu", "Ionuț"},
                    Name{"Greek", "Παπαδόπουλος", "Γιώργος"},
                    Name{"Cyrillic", "Иванов", "Дмитрий"},
                    Name{"Japanese", "山田", "太郎"},
                    Name{"Parentheses", "Martin (dit Le Grand)", "Paul)"},
                    Name{"Backslash", "C:\\Users\\", "Zoé\\"},
                    Name{"Empty", "", ""}),
    [](const testing::TestParamInfo<Name>& info) { return info.param.label; });

}  // namespace
}  // namespace tamsel
