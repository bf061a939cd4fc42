/*
 * Checks the bytes of the form-data file, which hands the certificate's field values to the form
 * filler. Two names and a date stamp go through BuildFormData, which cleans and composes the
 * names, chooses single bytes or UTF-16 for each string and escapes the delimiters. The tables
 * look only at the name's bytes, cut out by NameLine, while the worked example fixes the whole
 * file. Later tests fill further fields from a list's columns, format the time stamp and write the
 * file from a window's two inputs. The expected stamps hold only when the local time zone is that
 * of Paris.
 */
#include "generation/form_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeWindow;
using test::ReadFile;
using test::ScratchDirectory;
using test::WriteFile;

// The 211 bytes of the worked example: Dupont Hélène, 5 March 2024 09:07:03.
const std::string kWorkedExample =
    "%FDF-1.2\r\n"
    "%\xE2\xE3\xCF\xD3\r\n"
    "1 0 obj\r\n"
    "<< /FDF<< /F(diplome.pdf) /Fields 2 0 R>>>>\r\n"
    "endobj\r\n"
    "2 0 obj\r\n"
    "[\r\n"
    "<< /T(TextBox) /V(Dupont H\xE9l\xE8ne)>>\r\n"
    "<< /T(TextBox1) /V(5/3/2024 - 9:7:3)>>\r\n"
    "]\r\n"
    "endobj\r\n"
    "trailer\r\n"
    "<</Root 1 0 R>>\r\n"
    "%%EOF\r\n";

// Paris is an hour ahead of UTC in March before summer time, hence the 9:7:3 of the example.
constexpr std::int64_t kWorkedExampleTime = 1709626023;  // 2024-03-05 08:07:03 UTC

// Takes the place of the clock in WriteFormData, so that the file written is the same at each run.
std::int64_t WorkedExampleTime() { return kWorkedExampleTime; }

// Line 8 of the file: the full-name field.
std::string NameLine(const std::string& file) {
    const std::string start = "<< /T(TextBox) /V(";
    const auto from = file.find(start);
    const auto to = file.find("\r\n<< /T(TextBox1)", from);
    return file.substr(from + start.size(), to - from - start.size() - 3);
}

struct NameCase {
    const char* label;
    std::string familyName;  // UTF-8, as the dialog hands it over
    std::string firstName;
    std::string written;  // the bytes between "/V(" and ")>>"
};

class NameEncoding : public testing::TestWithParam<NameCase> {};

TEST_P(NameEncoding, WritesTheFullNameAsExpected) {
    const NameCase& c = GetParam();
    // Cleaning comes before composing, and both before the choice of encoding. "Jose", a soft
    // hyphen and a combining acute lose the hyphen first; only then do "e" and the accent meet and
    // become the single byte E9. In another order the accent would stay apart and force the whole
    // name into UTF-16.
    const std::string file = BuildFormData("diplome.pdf", c.familyName, c.firstName, "1/1/2025 - 0:0:0");
    EXPECT_EQ(NameLine(file), c.written);

    // Every line of every file ends in CR LF and nothing follows the marker.
    for (std::size_t i = file.find('\n'); i != std::string::npos; i = file.find('\n', i + 1)) {
        // Keeps the next line from reading before the start of the file.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(file[i - 1], '\r') << "bare line feed at " << i;
    }
    EXPECT_EQ(file.substr(file.size() - 7), "%%EOF\r\n");
    // 199 is the size with both names empty, which already counts the space between them;
    // `written` contains that space too, hence the - 1. For "Dupont Hélène", 13 bytes, it gives
    // 199 + 13 - 1 = 211. It holds for date stamps of 16 characters, as here.
    EXPECT_EQ(file.size(), 199 + c.written.size() - 1);
}

const std::string kBom = "\xFE\xFF";

// A UTF-16BE string with its byte-order mark, from the bytes of a literal (NUL bytes included).
template <std::size_t N>
std::string Utf16(const char (&bytes)[N]) {
    // The explicit length keeps the NUL bytes, at which a plain conversion from the literal would
    // stop; N - 1 leaves out the terminating one.
    return kBom + std::string(bytes, N - 1);
}

// One character that does not fit a single byte puts the whole string in UTF-16: the apostrophe
// U+2019 turns even "N" into 00 4E. A byte of a UTF-16 unit that equals a delimiter or a line end
// is written in octal, as in U+0128, 01 28, whose 28 is "(" and becomes \050. U+1F393 becomes the
// pair D83C DF93. The literals are split before letters such as "a" because a hexadecimal escape
// would take them as further digits: "\x00a" is the one byte 0A.
INSTANTIATE_TEST_SUITE_P(
    Table, NameEncoding,
    testing::Values(NameCase{"BothEmpty", "", "", " "}, NameCase{"FamilyNameOnly", "Dupont", "", "Dupont "},
                    NameCase{"FirstNameOnly", "", "Marie", " Marie"},
                    NameCase{"LatinOneAsSingleBytes", "Dupont", "H\u00E9l\u00E8ne", "Dupont H\xE9l\xE8ne"},
                    NameCase{"EdgesOfTheSingleByteRange", "\u00A1\u00AC\u00AE", "\u00FF~", "\xA1\xAC\xAE \xFF~"},
                    NameCase{"DelimitersEscaped", "O\\Brien (dit)", "Jo)", "O\\\\Brien \\(dit\\) Jo\\)"},
                    NameCase{"PolishAsUtf16", "Wa\u0142\u0119sa", "\u0141ukasz",
                             kBom + std::string("\x00W\x00"
                                                "a\x01\x42\x01\x19\x00s\x00"
                                                "a\x00 \x01\x41\x00u\x00k\x00"
                                                "a\x00s\x00z",
                                                26)},
                    NameCase{"ApostropheAsUtf16", "N\u2019Diaye", "",
                             kBom + std::string("\x00N\x20\x19\x00"
                                                "D\x00i\x00"
                                                "a\x00y\x00"
                                                "e\x00 ",
                                                16)},
                    NameCase{"Utf16BytesThatLookLikeSyntaxAreOctal", "\u0128\u0129\u015C", "\u010A\u010D(",
                             kBom + std::string("\x01\\050\x01\\051\x01\\134\x00 \x01\\012\x01\\015\x00\\050", 32)},
                    NameCase{"BeyondTheBasicPlaneAsSurrogates", "Zo\u00E9", "\U0001F393",
                             kBom + std::string("\x00Z\x00o\x00\xE9\x00 \xD8\x3C\xDF\x93", 12)},
                    NameCase{"MalformedUtf8BecomesReplacement", "\xE9t\xE9", "",
                             kBom + std::string("\xFF\xFD\x00t\xFF\xFD\x00 ", 8)}),
    [](const testing::TestParamInfo<NameCase>& testInfo) { return testInfo.param.label; });

// What a paste brings along, and the only changes made to it.
INSTANTIATE_TEST_SUITE_P(
    Pasted, NameEncoding,
    testing::Values(
        NameCase{"DecomposedAccentsComposed", "Rene\u0301e", "A\u030Ame\u0301lie",
                 "Ren\xE9"
                 "e \xC5m\xE9"
                 "lie"},
        NameCase{"DecomposedBeyondLatinOneComposedAsUtf16", "Wa\u0142e\u0328sa", "\u0141ukasz",
                 Utf16("\x00W\x00"
                       "a\x01\x42\x01\x19\x00s\x00"
                       "a\x00 \x01\x41\x00u\x00k\x00"
                       "a\x00s\x00z")},
        NameCase{"GreekStaysUtf16WithItsAccentComposed", "\u0395\u03BB\u03B5\u0301\u03BD\u03B7", "",
                 Utf16("\x03\x95\x03\xBB\x03\xAD\x03\xBD\x03\xB7\x00 ")},
        NameCase{"NulAndOtherControlsRemoved", std::string("Dup\0ont\x01\x1F\x7F", 10), "Jean\u0080\u009F",
                 "Dupont Jean"},
        NameCase{"InvisiblesRemoved", "\uFEFFDu\u00ADpont", "Ma\u200Bri\u200Ce\u200D\u2060", "Dupont Marie"},
        NameCase{"SoftHyphenBetweenLetterAndAccentRemovedFirst", "Jose\u00AD\u0301", "Zoe\u200D\u0308",
                 "Jos\xE9 Zo\xEB"},
        NameCase{"NothingButInvisibles", "\u200B\u00AD", "\uFEFF", " "},
        NameCase{"SpacingVariantsBecomePlainSpaces", "M.\u00A0Dupont", "Anne\u202FMarie\u2007X\tY",
                 "M. Dupont Anne Marie X Y"},
        NameCase{"NonBreakingHyphenBecomesHyphen", "Marie\u2011Claire", "", "Marie-Claire "},
        NameCase{"EachLineEndBecomesOneSpace", "Ligne\r\nsuite\nfin", "a\rb\u0085c\v\fd", "Ligne suite fin a b c  d"},
        NameCase{"BorrowedLettersSentAsTheCharactersTheFontsDrawThemFor", "\u0394\u03A9\u2126\u03BC",
                 "\u021A\u021B\u0163\u040D\u1EC5",
                 Utf16("\x22\x06\x21\x26\x21\x26\x00\xB5\x00 \xF6\xBE\xF6\xBF\x01\x63\xF6\xC3\xF6\xF0")},
        NameCase{"TypedBorrowedCharacterBecomesTheBoxNotTheLetter", "Nguy\uF6F0n", "\uF6BE\uE000",
                 Utf16("\x00N\x00g\x00u\x00y\xFF\xFD\x00n\x00 \xFF\xFD\xE0\x00")},
        NameCase{"VisibleSignsAsTyped", "\u00AB\u2013\u2014\u00BB", "&/!:?;",
                 Utf16("\x00\xAB\x20\x13\x20\x14\x00\xBB\x00 \x00&\x00/\x00!\x00:\x00?\x00;")}),
    [](const testing::TestParamInfo<NameCase>& testInfo) { return testInfo.param.label; });

TEST(FormData, WorkedExampleByteForByte) {
    const std::string file = BuildFormData("diplome.pdf", "Dupont", "H\u00E9l\u00E8ne", "5/3/2024 - 9:7:3");
    EXPECT_EQ(file.size(), 211u);
    EXPECT_EQ(file, kWorkedExample);
}

TEST(FormData, SizeGrowsByOneBytePerCharacterOfAHundredKilobyteName) {
    const std::string longName(100 * 1024, 'x');
    const std::string file = BuildFormData("diplome.pdf", longName, "Marie", "1/1/2025 - 0:0:0");
    // 199 has the space between the names, the 5 is "Marie".
    EXPECT_EQ(file.size(), 199u + longName.size() + 5);
    EXPECT_EQ(NameLine(file), longName + " Marie");
}

TEST(FormData, ALongDecomposedNameIsComposedWhole) {
    std::string decomposed;
    std::string composed;
    // Three bytes, "e" and its accent, become one: 60000 bytes shrink to 20000. Composing the name
    // in pieces would leave an accent cut from its letter wherever a piece ended between them.
    for (int i = 0; i < 20000; ++i) decomposed += "e\u0301", composed += "\xE9";
    EXPECT_EQ(NameLine(BuildFormData("diplome.pdf", decomposed, "", "1/1/2025 - 0:0:0")), composed + " ");
}

// Only the two names are cleaned: the template name and the date stamp are
// written as given, but for the date's borrowed letters, which it prints as
// the name does.
TEST(FormData, TheTemplateNameAndTheDateStampAreWrittenAsGiven) {
    const std::string file = BuildFormData("a\u00A0b.pdf", "", "", "1\u00AD2\u021A");
    // The no-break space is kept, unlike in a name, and takes the string to UTF-16 although it is
    // below U+0100: in PDF's own single-byte encoding the byte A0 is the euro sign.
    EXPECT_NE(file.find("/F(" + Utf16("\x00"
                                      "a\x00\xA0\x00"
                                      "b\x00.\x00p\x00"
                                      "d\x00"
                                      "f)")),
              std::string::npos);
    // The soft hyphen stays, as 00 AD, while U+021A is replaced by F6BE, the character a name gets
    // for it too.
    EXPECT_NE(file.find("/V(" + Utf16("\x00"
                                      "1\x00\xAD\x00"
                                      "2\xF6\xBE)")),
              std::string::npos);
}

// A field filled from a column is one more line of the table: its text
// cleaned as a name is, empty when the row has no such column.
TEST(FormData, FillsEachFieldOfTheTableFromItsSource) {
    // The certificate's own two fields come first in the table, so the added ones are at 2 and 3.
    FieldTable table = CertificateFieldTable();
    table.push_back({"Classe", FieldText::Column, "Classe"});
    table.push_back({"Mention", FieldText::Column, "Mention"});
    // The row has no "Mention", and its "INE" belongs to no field: the first leaves an empty
    // field, the second is ignored. Fields are made from the table, not from the columns.
    const ColumnTexts columns = {{"Classe", "3\u00A0B\nbis"}, {"INE", "123"}};
    // The columns are passed by address and have to live until the fields are made.
    const std::vector<FormField> fields = FieldsOf(table, {"Dupont Jean", "le 1er juin", &columns});
    // An assertion, since the lines below index up to 3.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].name, "TextBox");
    EXPECT_EQ(fields[0].value, "Dupont Jean");
    EXPECT_EQ(fields[1].name, "TextBox1");
    EXPECT_EQ(fields[1].value, "le 1er juin");
    EXPECT_EQ(fields[2].value, "3 B bis");
    EXPECT_EQ(fields[3].name, "Mention");
    EXPECT_EQ(fields[3].value, "");
    // Cleaned already by FieldsOf: the no-break space and the line end have each become a plain
    // space.
    EXPECT_NE(BuildFormDataFile("diplome.pdf", fields).find("<< /T(Classe) /V(3 B bis)>>\r\n"), std::string::npos);
}

struct StampCase {
    std::int64_t time;
    const char* stamp;
};

class DateStamp : public testing::TestWithParam<StampCase> {};

TEST_P(DateStamp, FormatsLocalTimeWithoutLeadingZeros) {
    EXPECT_EQ(FormatDateStamp(GetParam().time), GetParam().stamp);
}

// In winter an hour is added to UTC, in summer two: 1735686000 is 23:00 UTC on 31 December and has
// to be stamped as the new year, 1720951200 is 10:00 UTC and becomes 12:0:0. The two extremes are
// times no calendar date can be made for; they give a fixed stamp instead of failing.
INSTANTIATE_TEST_SUITE_P(ParisTime, DateStamp,
                         testing::Values(StampCase{kWorkedExampleTime, "5/3/2024 - 9:7:3"},
                                         StampCase{1704063599, "31/12/2023 - 23:59:59"},
                                         StampCase{1735686000, "1/1/2025 - 0:0:0"},
                                         StampCase{1720951200, "14/7/2024 - 12:0:0"},  // summer time
                                         StampCase{std::numeric_limits<std::int64_t>::max(), "0/0/0 - -1:-1:-1"},
                                         StampCase{std::numeric_limits<std::int64_t>::min(), "0/0/0 - -1:-1:-1"}));

TEST(WriteFormData, WritesTheWorkedExampleFile) {
    ScratchDirectory scratch;
    FakeWindow window("Dupont", "H\u00E9l\u00E8ne");
    WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
    EXPECT_EQ(ReadFile("tempFDF.fdf"), kWorkedExample);
    // Each input is read once, the family name first.
    EXPECT_EQ(window.reads, (std::vector<std::string>{"family name", "first name"}));
}

TEST(WriteFormData, EmptiesALongerExistingFile) {
    ScratchDirectory scratch;
    // Longer than the 211 bytes to come: were the file not emptied on opening, the rest of the #
    // signs would follow the end marker.
    WriteFile("tempFDF.fdf", std::string(5000, '#'));
    FakeWindow window("Dupont", "H\u00E9l\u00E8ne");
    WriteFormData(window, "diplome.pdf", "tempFDF.fdf", WorkedExampleTime);
    EXPECT_EQ(ReadFile("tempFDF.fdf"), kWorkedExample);
}

}  // namespace
}  // namespace tamsel
