// What pdftk's reports say: a design's first page as it is shown, the pages
// and the fields; the pages of dump_data; the form's text fields as the
// list reads them, a form without the certificate's two refused.

#include "filler/pdftk_reports.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

// Builds a dump_data report around the lines given for the first page; `firstPage` must end with a
// line end, as the next page's heading is appended straight after it. The second page has its own
// size and rotation, so a reader that let later pages overwrite the first would return 100 by 50
// or 50 by 100 and fail.
std::string PageReport(const std::string& pages, const std::string& firstPage, const std::string& lineEnd = "\n") {
    std::string report = "InfoBegin\nInfoKey: Producer\nInfoValue: Writer: 12\nPdfID0: 7c07\nNumberOfPages: " + pages +
                         "\nPageMediaBegin\nPageMediaNumber: 1\n" + firstPage +
                         "PageMediaBegin\nPageMediaNumber: 2\nPageMediaRotation: 90\n"
                         "PageMediaRect: 0 0 100 50\nPageMediaDimensions: 100 50\n";
    // The search resumes after the whole replacement, not one character on: with "\r\n" put at
    // position 9, the new line feed lies at 10 and the search goes on from 11. Resuming at 10
    // would find that same line feed again and never end.
    for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + lineEnd.size())) {
        report.replace(at, 1, lineEnd);
    }
    return report;
}

struct FactsCase {
    const char* label;
    std::string firstPage;
    // The size as a viewer shows the page, after cropping and turning, not the figures of the
    // report.
    double width, height;
};

class FirstPage : public testing::TestWithParam<FactsCase> {};

TEST_P(FirstPage, IsMeasuredAsShown) {
    const FactsCase& c = GetParam();
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const std::optional<PdfFacts> facts = ReadPdfFacts(PageReport("2", c.firstPage, lineEnd), "");
        // The assertion stops the test here when nothing was read, since the lines below
        // dereference the optional.
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->pages, 2u);
        // The tolerance is for sizes got by subtraction: 609.45 - 14.17 need not give exactly the
        // double written 595.28.
        EXPECT_NEAR(facts->shownWidth, c.width, 1e-9);
        EXPECT_NEAR(facts->shownHeight, c.height, 1e-9);
    }
}

// The crop box, where there is one, gives the size in place of the page's dimensions, and a
// quarter turn either way then swaps the sides. CroppedForBleed: 609.45 - 14.17 = 595.28 and
// 856.06 - 14.17 = 841.89, swapped by the rotation of 90 to 841.89 by 595.28. In the last row the
// box starts below zero: 1,000 - (-1,000) = 2000 high and 1000.5 wide, shown as 2000 by 1000.5.
// Reading "1,191" only as far as its comma would give a size of 1.
const FactsCase kPages[] = {
    {"Upright", "PageMediaRotation: 0\nPageMediaRect: 0 0 595.28 841.89\nPageMediaDimensions: 595.28 841.89\n", 595.28,
     841.89},
    {"TurnedAQuarter", "PageMediaRotation: 270\nPageMediaDimensions: 595.28 841.89\n", 841.89, 595.28},
    {"TurnedBack", "PageMediaRotation: -90\nPageMediaDimensions: 612 792\n", 792, 612},
    {"UpsideDown", "PageMediaRotation: 180\nPageMediaDimensions: 612 792\n", 612, 792},
    {"CroppedForBleed",
     "PageMediaRotation: 90\nPageMediaRect: 0 0 623.62 870.24\nPageMediaDimensions: 623.62 870.24\n"
     "PageMediaCropRect: 14.17 14.17 609.45 856.06\n",
     841.89, 595.28},
    {"NoRotationLine", "PageMediaDimensions: 842 595\n", 842, 595},
    // pdftk groups the thousands of the larger sizes.
    {"A3Portrait", "PageMediaRotation: 0\nPageMediaRect: 0 0 842 1,191\nPageMediaDimensions: 842 1,191\n", 842, 1191},
    {"A2Landscape", "PageMediaRotation: 0\nPageMediaDimensions: 1,683.78 1,190.55\n", 1683.78, 1190.55},
    {"ThousandPointsCroppedAndTurned",
     "PageMediaRotation: 90\nPageMediaRect: 0 0 1,000 1,000\nPageMediaDimensions: 1,000 1,000\n"
     "PageMediaCropRect: 0 -1,000 1,000.5 1,000\n",
     2000, 1000.5},
};

INSTANTIATE_TEST_SUITE_P(Pages, FirstPage, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<FactsCase>& testInfo) { return testInfo.param.label; });

// A field is counted by a line that begins with "FieldName: ", whatever its type. The FieldNameAlt
// line quotes the same words further on and must not count, so the text field and the button make
// two.
TEST(PdfFacts, CountsTheFields) {
    const std::string fields =
        "---\nFieldType: Text\nFieldName: TextBox\nFieldFlags: 1\n---\nFieldType: Button\n"
        "FieldName: Case\nFieldNameAlt: FieldName: not a field\n";
    const std::string page = "PageMediaDimensions: 842 595\n";
    EXPECT_EQ(ReadPdfFacts(PageReport("1", page), fields)->fields, 2u);
    EXPECT_EQ(ReadPdfFacts(PageReport("1", page), "")->fields, 0u);
}

TEST(PdfFacts, AReportWithoutThePagesIsNone) {
    EXPECT_FALSE(ReadPdfFacts("", ""));
    EXPECT_FALSE(ReadPdfFacts("Error: Unexpected Exception in open_reader()\n", ""));
    // A page that exists but has no size makes the whole report unusable.
    EXPECT_FALSE(ReadPdfFacts("NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\n", "")) << "no size";
    // With no pages there is no first page to measure, so the missing size is no failure here: the
    // caller gets facts that say 0 pages and can tell an empty document from an unreadable one.
    const std::optional<PdfFacts> none = ReadPdfFacts("NumberOfPages: 0\n", "");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->pages, 0u);
}

struct PagesCase {
    const char* label;
    std::string report;
    // Nullopt when the count cannot be read, which is not the same as a report that says 0.
    std::optional<std::size_t> pages;
};

class DumpDataPages : public testing::TestWithParam<PagesCase> {};

// The count is read from its own line only: an information value may quote
// anything, and pdftk for Windows ends its lines with CR LF.
TEST_P(DumpDataPages, AreReadFromTheirLine) { EXPECT_EQ(ReportedPages(GetParam().report), GetParam().pages); }

// The rest of the line has to be a number and nothing more: "2 pages" gives no count rather than
// 2. A carriage return before the line end is not part of the value, and the last line counts
// without a line end.
INSTANTIATE_TEST_SUITE_P(
    Table, DumpDataPages,
    testing::Values(PagesCase{"Alone", "NumberOfPages: 12\n", 12},
                    PagesCase{"AmongOthers",
                              "InfoBegin\nInfoKey: Title\nInfoValue: NumberOfPages: 7\nPdfID0: 7c\n"
                              "NumberOfPages: 2\nPageMediaBegin\n",
                              2},
                    PagesCase{"WindowsLineEnds", "PdfID0: 7c\r\nNumberOfPages: 3\r\nPageMediaBegin\r\n", 3},
                    PagesCase{"LastLineUnended", "PdfID0: 7c\nNumberOfPages: 40", 40},
                    PagesCase{"Zero", "NumberOfPages: 0\n", 0},
                    PagesCase{"NotANumber", "NumberOfPages: deux\n", std::nullopt},
                    PagesCase{"FollowedByText", "NumberOfPages: 2 pages\n", std::nullopt},
                    PagesCase{"NoCount", "Error: Unexpected Exception in open_reader()\n", std::nullopt},
                    PagesCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<PagesCase>& testInfo) { return testInfo.param.label; });

// What the form filler says of the form's fields, and how the check reads it.
struct FieldsCase {
    const char* label;
    ToolResult answer;
    // The reason for the refusal, word for word, or empty when the form is accepted.
    std::string problem;
};

// A query that ended with status 0, shaped as ReadToolOutcome shapes it: `succeeded` is true only
// when nothing was said, so the check has to go by `answer`. A form with both fields comes with
// `succeeded` false. The move comes last because the two lines before it still read `fields`.
ToolResult Answered(std::string fields) {
    ToolResult result;
    result.text = fields;
    result.succeeded = fields.empty();
    result.answer = std::move(fields);
    return result;
}

// A run that gave no answer: only the text is set, the other members stay as ToolResult starts
// them.
ToolResult Failed(std::string text) {
    ToolResult result;
    result.text = std::move(text);
    return result;
}

const std::string kBoth = "---\nFieldType: Text\nFieldName: TextBox\n---\nFieldType: Text\nFieldName: TextBox1\n";
// The common end of the refusals for missing fields, appended directly after the sentence that
// names them, hence the leading space and colon.
const std::string kUnfit =
    " : les diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, "
    "ne convient pas.";

class FormFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(FormFields, AreReadOnceAndAFormWithoutThemIsRefused) {
    const FieldsCase& c = GetParam();
    // The runner given to the check notes the words of each call, so that the test can compare the
    // whole conversation and not just the result.
    std::vector<std::vector<std::string>> asked;
    const ToolRunner run = [&](const std::vector<std::string>& words, const std::atomic<bool>&) {
        asked.push_back(words);
        return c.answer;
    };
    const std::atomic<bool> cancel{false};
    const Result<std::vector<std::string>> read = ReadFormFields(run, "/opt/pdftk.exe", "classe/diplome.pdf", cancel);
    // The reason is asked for only when the read failed; an accepted form compares as the empty
    // string.
    EXPECT_EQ(read.ok() ? std::string() : read.reason(), c.problem);
    // One call exactly: a second query for the second field, or another order of the words, fails
    // the comparison.
    EXPECT_EQ(
        asked,
        (std::vector<std::vector<std::string>>{{"/opt/pdftk.exe", "classe/diplome.pdf", "dump_data_fields_utf8"}}));
}

// Fields may come in either order and among others, but a name has to match whole and on a
// FieldName line: in OnlyAlike, "TextBox10", "MyTextBox" and a value of "TextBox1" count for
// neither field. The failures show how the tool's text is joined on: a report of several lines
// starts on a new line and loses its last line end, while a single sentence follows on the same
// line and gets a full stop.
INSTANTIATE_TEST_SUITE_P(
    Table, FormFields,
    testing::Values(
        FieldsCase{"BothFields", Answered(kBoth), ""},
        FieldsCase{"BothWithWindowsLineEnds",
                   Answered("---\r\nFieldName: TextBox1\r\nFieldFlags: 0\r\n---\r\nFieldName: TextBox\r\n"), ""},
        FieldsCase{"AndOthers", Answered("FieldName: Ecole\nFieldName: TextBox\nFieldName: TextBox1\n"), ""},
        FieldsCase{"Flattened", Answered(""),
                   "le modèle « classe/diplome.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » "
                   "(la date)" +
                       kUnfit},
        FieldsCase{"DateFieldRenamed", Answered("FieldName: TextBox\nFieldName: Date\n"),
                   "le modèle « classe/diplome.pdf » n’a pas le champ « TextBox1 » (la date)" + kUnfit},
        FieldsCase{"NameFieldRenamed", Answered("FieldName: Nom\nFieldName: TextBox1\n"),
                   "le modèle « classe/diplome.pdf » n’a pas le champ « TextBox » (le nom)" + kUnfit},
        FieldsCase{"OnlyAlike", Answered("FieldName: TextBox10\nFieldName: MyTextBox\nFieldValue: TextBox1\n"),
                   "le modèle « classe/diplome.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » "
                   "(la date)" +
                       kUnfit},
        FieldsCase{"UnreadableForm", Failed("Error: Failed to open input PDF file: \n   classe/diplome.pdf\nDone.\n"),
                   "impossible de lire les champs du modèle « classe/diplome.pdf » :\nError: Failed to open input "
                   "PDF file: \n   classe/diplome.pdf\nDone."},
        FieldsCase{"SilentFailure", Failed("l’outil de remplissage a échoué sans rien dire (code de sortie 1)"),
                   "impossible de lire les champs du modèle « classe/diplome.pdf » : l’outil de remplissage a échoué "
                   "sans rien dire (code de sortie 1)."}),
    [](const testing::TestParamInfo<FieldsCase>& testInfo) { return testInfo.param.label; });

TEST(FormFieldsCheck, InterruptedSaysNothing) {
    std::atomic<bool> cancel{false};
    const ToolRunner run = [&cancel](const std::vector<std::string>&, const std::atomic<bool>&) {
        // The cancel arrives while the tool is at work, after the check has started.
        cancel = true;
        ToolResult result;
        result.cancelled = true;
        return result;
    };
    const Result<std::vector<std::string>> read = ReadFormFields(run, "pdftk.exe", "diplome.pdf", cancel);
    // An interrupted check is no error, so there is no message to show. Its list is empty all the
    // same: a caller has to look at `cancel` before taking an ok result for a form that passed.
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->empty());
}

}  // namespace
}  // namespace tamsel
