// The batch form-data file, and the check that it reads back as meant.

#include "filler/batch_form_data.h"

#include <gtest/gtest.h>

#include <string>

#include "generation/form_data.h"
#include "list/certificate_fields.h"
#include "list/certificate_names.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

// Day, month and time carry no leading zeros. The a_field_lost case below spells this text out in
// full, so the two must change together.
const char* const kStamp = "5/3/2024 - 9:7:3";
// The top fields of the certificate form.
const std::vector<std::string> kFormFields = {"TextBox", "TextBox1"};

// The line that gives `field` its value in a form-data file.
std::string FieldLine(const std::string& formData, const std::string& field) {
    // The closing parenthesis is part of the search, so TextBox does not find TextBox1. The result
    // starts after "<< /T(", which is 6 characters, and after the field name, so the lines of
    // TextBox~2 and TextBox both begin with ") /V(" and can be compared. A field that is not there
    // gives an empty text.
    const std::size_t start = formData.find("<< /T(" + field + ") /V(");
    if (start == std::string::npos) return {};
    return formData.substr(start + 6 + field.size(), formData.find("\r\n", start) - start - 6 - field.size());
}

TEST(BatchFormData, GivesEachCopyItsFieldsWrittenAsForOneCertificate) {
    const std::vector<std::pair<std::string, std::string>> people = {
        {"Dupont", "Hélène"}, {"Παπαδόπουλος", "Γιώργος"}, {"O'Brien (dit \"Bob\")", "Zoé\\"}};
    BatchFields copies;
    for (const auto& [family, first] : people)
        copies.push_back(RowFields(CertificateFieldTable(), ListRow{0, family, first}, kStamp));
    const std::string batch = BuildBatchFormData("diplome.pdf", copies, kFormFields);
    EXPECT_EQ(BuildBatchFormData("diplome.pdf", {copies[0]}, kFormFields),
              BuildFormData("diplome.pdf", "Dupont", "Hélène", kStamp))
        << "a batch of one is the certificate's own file";
    // The first copy keeps the form's own field names; later copies add their number, counted from
    // 2.
    const std::string suffixes[] = {"", "~2", "~3"};
    for (std::size_t i = 0; i < people.size(); ++i) {
        const std::string single = BuildFormData("diplome.pdf", people[i].first, people[i].second, kStamp);
        const std::string& suffix = suffixes[i];
        EXPECT_EQ(FieldLine(batch, "TextBox" + suffix), FieldLine(single, "TextBox")) << i;
        EXPECT_EQ(FieldLine(batch, "TextBox1" + suffix), FieldLine(single, "TextBox1")) << i;
        // Two missing fields would both give an empty line and compare equal, so this makes sure
        // that the name field was really found.
        EXPECT_NE(FieldLine(single, "TextBox"), "");
    }
    EXPECT_TRUE(CheckBatchFormData(batch, copies, kFormFields).ok());
}

// Values that spoil at most their own page, never the others: the batch reads back.
TEST(BatchFormData, OddValuesReadBack) {
    // Among them are an empty value, one of over 5,000 characters, every kind of line end,
    // unbalanced parentheses and bytes that are not UTF-8. Each goes in as family name, first name
    // and date stamp at once.
    const std::string odd[] = {
        "a(b",
        "a)b",
        "fin\\",
        "\\(\\)",
        std::string(5000, 'x') + "é",
        "emoji 😀👨‍👩‍👧",
        "中文 한국어 日本語",
        "\xEF\xBF\xBD",
        "\xED\xA0\x80 lone surrogate",
        "tab\tline\nend\r\nreturn\r",
        "",
        "\xFF\xFE bytes",
    };
    BatchFields copies;
    for (const std::string& value : odd)
        copies.push_back(RowFields(CertificateFieldTable(), ListRow{0, value, value}, value));
    // These fields do not go through RowFields, so the writer gets the raw characters. In a PDF
    // string an unescaped line end of any kind reads back as a single line feed, so the mixed ones
    // here test that the check copes with them.
    copies.push_back({{"TextBox", "raw field ( \\"}, {"TextBox1", "line\r\nends\rand\nfeeds"}});
    EXPECT_TRUE(CheckBatchFormData(BuildBatchFormData("a (form).pdf", copies, kFormFields), copies, kFormFields).ok());
}

// A single fault: the first occurrence of one text in a good file is replaced by another. The
// first text must match the file as written, with its escapes.
struct MalformedCase {
    const char* label;
    std::string from;  // in the good file
    std::string to;
};

class MalformedFormData : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFormData, IsCaught) {
    // The middle copy has an opening parenthesis and ends in a backslash, which gives the file the
    // escapes that some of the cases undo.
    const BatchFields copies = {RowFields(CertificateFieldTable(), ListRow{0, "Dupont", "Hélène"}, kStamp),
                                RowFields(CertificateFieldTable(), ListRow{0, "Martin (le grand", "Zoé\\"}, kStamp),
                                RowFields(CertificateFieldTable(), ListRow{0, "Durand", "Luc"}, kStamp)};
    std::string bytes = BuildBatchFormData("diplome.pdf", copies, kFormFields);
    // The file must pass before it is damaged, otherwise a refusal below would prove nothing.
    ASSERT_TRUE(CheckBatchFormData(bytes, copies, kFormFields).ok());
    const std::size_t at = bytes.find(GetParam().from);
    // Stops a case whose text no longer occurs in the file from passing without having changed
    // anything.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    bytes.replace(at, GetParam().from.size(), GetParam().to);
    EXPECT_FALSE(CheckBatchFormData(bytes, copies, kFormFields).ok());
}

// Without its second backslash, the end of "Zoé\" escapes the closing parenthesis and the string
// runs on. TextBox~4 belongs to no copy, and a field that no copy asked for is a fault just like a
// missing one. The cut_short case takes out only the word trailer and leaves what follows it.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedFormData,
    testing::Values(MalformedCase{"unescaped_opening_parenthesis", "Martin \\(le", "Martin (le"},
                    MalformedCase{"unescaped_closing_parenthesis", "Dupont", "Dup)ont"},
                    MalformedCase{"trailing_backslash_unescaped", "Zo\xE9\\\\)", "Zo\xE9\\)"},
                    MalformedCase{"a_value_changed", "Durand", "Durant"},
                    MalformedCase{"a_field_renamed", "TextBox~3", "TextBox~4"},
                    MalformedCase{"a_field_lost", "<< /T(TextBox1~3) /V(5/3/2024 - 9:7:3)>>\r\n", ""},
                    MalformedCase{"a_field_more", "]\r\nendobj", "<< /T(X) /V(Y)>>\r\n]\r\nendobj"},
                    MalformedCase{"cut_short", "trailer", ""}, MalformedCase{"no_header", "%FDF-1.2", "%PDF-1.2"}),
    [](const testing::TestParamInfo<MalformedCase>& testInfo) { return testInfo.param.label; });

// Both rows carry the number 0, so the 2 in the message is the copy's place in the batch, counted
// from 1.
TEST(BatchFormData, TheProblemNamesTheFirstRowThatDoesNotReadBack) {
    const BatchFields copies = {RowFields(CertificateFieldTable(), ListRow{0, "Dupont", "Hélène"}, kStamp),
                                RowFields(CertificateFieldTable(), ListRow{0, "Durand", "Luc"}, kStamp)};
    std::string bytes = BuildBatchFormData("diplome.pdf", copies, kFormFields);
    // The new name is as long as the old one, so nothing else in the file moves and only the value
    // differs.
    bytes.replace(bytes.find("Durand"), 6, "Durant");
    EXPECT_EQ(test::ReasonOf(CheckBatchFormData(bytes, copies, kFormFields)),
              "le champ « TextBox~2 » de la ligne 2 de la série ne se relit pas comme il a été écrit");
}

}  // namespace
}  // namespace tamsel
