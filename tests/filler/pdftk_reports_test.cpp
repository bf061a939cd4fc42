// What pdftk's reports say of a PDF design: the first page as it is shown,
// the pages and the fields.

#include "filler/pdftk_reports.h"

#include <gtest/gtest.h>

namespace tamsel::design {
namespace {

std::string PageReport(const std::string& pages, const std::string& firstPage, const std::string& lineEnd = "\n") {
    std::string report = "InfoBegin\nInfoKey: Producer\nInfoValue: Writer: 12\nPdfID0: 7c07\nNumberOfPages: " + pages +
                         "\nPageMediaBegin\nPageMediaNumber: 1\n" + firstPage +
                         "PageMediaBegin\nPageMediaNumber: 2\nPageMediaRotation: 90\n"
                         "PageMediaRect: 0 0 100 50\nPageMediaDimensions: 100 50\n";
    for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + lineEnd.size())) {
        report.replace(at, 1, lineEnd);
    }
    return report;
}

struct FactsCase {
    const char* label;
    std::string firstPage;
    double width, height;
};

class FirstPage : public testing::TestWithParam<FactsCase> {};

TEST_P(FirstPage, IsMeasuredAsShown) {
    const FactsCase& c = GetParam();
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const std::optional<PdfFacts> facts = ReadPdfFacts(PageReport("2", c.firstPage, lineEnd), "");
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->pages, 2u);
        EXPECT_NEAR(facts->shownWidth, c.width, 1e-9);
        EXPECT_NEAR(facts->shownHeight, c.height, 1e-9);
    }
}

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
    EXPECT_FALSE(ReadPdfFacts("NumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\n", "")) << "no size";
    const std::optional<PdfFacts> none = ReadPdfFacts("NumberOfPages: 0\n", "");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->pages, 0u);
}

}  // namespace
}  // namespace tamsel::design
