// Pages copied into a new file: what a page inherits, the objects shared
// between files written once, and the files the copy refuses.

#include "pdf/pdf_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filler/batch_pages.h"
#include "pdf/pdf_file.h"
#include "tests/pdf/pdf_fixture.h"

namespace tamsel {
namespace {

using pdf::Object;

// A file of filled pages as the form filler writes them: a shared font
// (with its length in an object of its own), a content stream of each
// page's own, the box and resources inherited from the page tree.
std::string FilledPages(const std::vector<std::string>& names) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "",  // the page tree, below
        "<< /Type /Font /Subtype /Type1 /BaseFont /Police /Widths 4 0 R >>",
        "[500 600]",
        "<< /Length 5 >>\nstream\nfont!\nendstream",
    };
    std::string kids;
    for (const std::string& name : names) {
        const auto page = objects.size() + 1;
        const std::string text = "BT (" + name + ") Tj ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(page + 2) + " 0 R >>\nstream\n" + text + "\nendstream");
        objects.push_back(std::to_string(text.size()));
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(names.size()) +
                 " /MediaBox [0 0 842 595] /Resources << /Font << /F 3 0 R /G 5 0 R >> >> >>";
    return test::ClassicPdf(objects);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(PagesOf, GivesEachPageWhatItInheritsWithoutItsParent) {
    const std::string bytes = FilledPages({"Zoé", "Luc"});
    const pdf::ClassicFile file(bytes);
    const std::vector<Object> pages = pdf::PagesOf(file);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(
        pdf::Write(pages[1]),
        "<< /Type /Page /Contents 10 0 R /Resources << /Font << /F 3 0 R /G 5 0 R >> >> /MediaBox [0 0 842 595] >>");
}

TEST(PageCopy, WritesTheObjectsTwoFilesShareOnceAndEachPageItsOwn) {
    const std::string first = FilledPages({"Zoé", "Luc"});
    const std::string second = FilledPages({"Zoé", "Ana", "Luc"});
    const pdf::ClassicFile a(first);
    const pdf::ClassicFile b(second);
    pdf::PageCopy copy("1.6");
    copy.AddPages(a, pdf::PagesOf(a));
    const std::vector<Object> pagesOfB = pdf::PagesOf(b);
    copy.AddPages(b, {pagesOfB[2], pagesOfB[1]});
    const std::string joined = copy.Finish(
        Object{Object::Kind::Dictionary, {}, 0, 0, {pdf::Token("/Lang"), pdf::Token("(fr)")}}, std::nullopt);

    EXPECT_TRUE(joined.starts_with("%PDF-1.6\n"));
    EXPECT_EQ(Occurrences(joined, "/BaseFont /Police"), 1u);
    EXPECT_EQ(Occurrences(joined, "\nfont!\n"), 1u);
    EXPECT_EQ(Occurrences(joined, "(Zoé) Tj"), 1u) << "one content stream for two pages alike";
    EXPECT_EQ(Occurrences(joined, "/Type /Page "), 4u) << "each page an object of its own";
    EXPECT_EQ(CountPages(joined), 4u);
    // The copy reads back: its cross-references right, the pages in order,
    // each stream's length written with it.
    const pdf::ClassicFile read(joined);
    const std::vector<Object> pages = pdf::PagesOf(read);
    ASSERT_EQ(pages.size(), 4u);
    std::string texts;
    for (const Object& page : pages) texts += std::string(read.ReadStream(page.Find("/Contents")->number).data) + ";";
    EXPECT_EQ(texts, "BT (Zoé) Tj ET;BT (Luc) Tj ET;BT (Luc) Tj ET;BT (Ana) Tj ET;");
    EXPECT_EQ(pdf::Write(*read.Read(read.trailer().Find("/Root")->number).Find("/Lang")), "(fr)");
}

// Pages whose annotations point back at them (fields kept) or a page tree
// that lists a page twice: the copy refuses them, and the caller asks the
// form filler instead.
struct RefusedCase {
    const char* name;
    std::vector<std::string> objects;
};

class RefusedByTheCopy : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedByTheCopy, WithTheReason) {
    const std::string bytes = test::ClassicPdf(GetParam().objects);
    EXPECT_THROW(
        {
            const pdf::ClassicFile file(bytes);
            pdf::PageCopy copy("1.4");
            copy.AddPages(file, pdf::PagesOf(file));
        },
        pdf::ShapeError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedByTheCopy,
    testing::Values(RefusedCase{"kept_fields", test::SmallFormObjects()},
                    RefusedCase{"page_listed_twice",
                                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>",
                                 "<< /Type /Page /Parent 2 0 R >>"}},
                    RefusedCase{"a_missing_object",
                                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /Contents 9 0 R >>"}}),
    [](const testing::TestParamInfo<RefusedCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace tamsel
