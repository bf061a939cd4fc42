// PDF objects read and written again, and the strings they hold.

#include "pdf/pdf_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/pdf_file.h"
#include "tests/pdf/pdf_fixture.h"

namespace tamsel {
namespace {

// One row of the table: the text parsed and the normal form expected, which differs from it where
// blanks, comments or line ends are normalised.
struct SyntaxCase {
    const char* label;
    std::string text;     // one object
    std::string written;  // what Write gives back
};

class ObjectSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(ObjectSyntax, IsReadWhole) {
    std::size_t at = 0;
    // The word behind the object shows where parsing stopped: a parser that took too much or too
    // little would not leave "endobj" as the next word.
    const std::string text = GetParam().text + " endobj";
    const pdf::Object object = pdf::Parse(text, at);
    EXPECT_EQ(pdf::Write(object), GetParam().written);
    EXPECT_EQ(pdf::NextWord(text, at), "endobj") << "read past the object's end";
}

// In the first case "12 0" starts a reference only if R follows, so the parser must look ahead and
// fall back to plain numbers for "12 0 7". The comment cases end one comment with a line feed and
// the other with a lone carriage return.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ObjectSyntax,
    testing::Values(SyntaxCase{"reference_and_plain_numbers", "[12 0 R 12 0 7 -1.5]", "[12 0 R 12 0 7 -1.5]"},
                    SyntaxCase{"names_without_blanks", "<</A/B/C[/D]>>", "<< /A /B /C [/D] >>"},
                    SyntaxCase{"nested_parentheses_in_a_string", "(a (b) c)", "(a (b) c)"},
                    SyntaxCase{"escaped_parentheses_and_backslash", "(a\\) \\( \\\\)", "(a\\) \\( \\\\)"},
                    SyntaxCase{"delimiters_inside_strings", "<< /T (>> ] /X) /V <4142> >>",
                               "<< /T (>> ] /X) /V <4142> >>"},
                    SyntaxCase{"comments_are_blanks", "<< % a comment ]>>\n/A 1 %\r/B 2 >>", "<< /A 1 /B 2 >>"},
                    SyntaxCase{"reference_across_line_ends", "[1\r\n0\nR]", "[1 0 R]"}),
    [](const testing::TestParamInfo<SyntaxCase>& testInfo) { return testInfo.param.label; });

// Each text breaks one rule: an unclosed string, array or hexadecimal string, a key without a
// value, a key that is no name, a stray closing parenthesis. The last nests 100000 arrays, where a
// parser recursing without a limit would exhaust the stack instead of throwing.
TEST(ObjectSyntax, BrokenOrTooDeepObjectsAreRefusedNotCrashedOn) {
    for (const std::string& text : std::vector<std::string>{"<< /A (unended >>", "[1 2", "<< /A >>", "<< 1 2 >>", ")",
                                                            "<abc", std::string(100000, '[')}) {
        std::size_t at = 0;
        EXPECT_THROW(pdf::Parse(text, at), pdf::ShapeError) << text.substr(0, 20);
    }
}

struct StringCase {
    const char* label;
    std::string token;
    std::string bytes;
};

class StringBytes : public testing::TestWithParam<StringCase> {};

TEST_P(StringBytes, AreReadAsAReaderReadsThem) {
    std::size_t at = 0;
    EXPECT_EQ(pdf::StringBytes(pdf::Parse(GetParam().token, at)), GetParam().bytes);
}

// In the octal case \0 is a zero byte, \53 is "+", and \364 stops after three digits, so the 1
// stays text. The expected value needs its length of 4 because of the zero byte, and its literal
// is split so that \xF4 does not swallow the 1. In the hexadecimal case the lone last 7 counts as
// 70.
INSTANTIATE_TEST_SUITE_P(
    Escapes, StringBytes,
    testing::Values(StringCase{"letter_escapes", "(\\n\\r\\t\\b\\f\\(\\)\\\\\\q)", "\n\r\t\b\f()\\q"},
                    StringCase{"octal_of_one_to_three_digits", "(\\0\\53\\3641)",
                               std::string("\0+\xF4"
                                           "1",
                                           4)},
                    StringCase{"line_ends_read_as_line_feeds", "(a\r\nb\rc\nd)", "a\nb\nc\nd"},
                    StringCase{"backslash_at_line_end_continues", "(a\\\r\nb\\\nc)", "abc"},
                    StringCase{"hexadecimal_with_blanks_and_odd_end", "<48 65 6c6C 7>", "Hell\x70"}),
    [](const testing::TestParamInfo<StringCase>& testInfo) { return testInfo.param.label; });

TEST(StringBytes, ATokenWrittenForBytesReadsBackAsThem) {
    // Bytes that need care when written: parentheses that do not pair up, a backslash, and a
    // carriage return with line feed, which would read back as a single line feed if left bare.
    const std::string bytes = "a(b))\\c\r\n\xFE\xFF";
    const pdf::Object token = pdf::StringToken(bytes);
    std::size_t at = 0;
    EXPECT_EQ(pdf::StringBytes(pdf::Parse(token.token, at)), bytes);
    // The whole token is consumed, so no parenthesis inside closed the string early.
    EXPECT_EQ(at, token.token.size());
}

TEST(TextOf, ReadsUtf16WithItsPairsAndOneByteTextAsLatin1) {
    std::size_t at = 0;
    EXPECT_EQ(pdf::TextOf(pdf::Parse("<FEFF00E9D83DDE00D800>", at)), std::u32string(U"\u00E9\U0001F600") + U'\xD800');
    at = 0;
    EXPECT_EQ(pdf::TextOf(pdf::Parse("(Dipl\\364me)", at)), U"Diplôme");
}

// Each object has its newest version in a different section: 3 in the last update, 2 in the one
// before, 1 in the first table. Reading all three takes the whole /Prev chain, newest first.
TEST(ClassicFile, ReadsTheNewestVersionOfAnObjectThroughEveryUpdate) {
    std::string pdf = test::ClassicPdf({"<< /Type /Catalog /V 1 >>", "<< /V 2 >>", "<< /V 3 >>"});
    pdf = test::WithUpdate(pdf, {{2, "<< /V 20 >>"}});
    pdf = test::WithUpdate(pdf, {{3, "<< /V 30 >>"}});
    const pdf::ClassicFile file(pdf);
    EXPECT_EQ(pdf::Write(file.Read(1)), "<< /Type /Catalog /V 1 >>");
    EXPECT_EQ(pdf::Write(file.Read(2)), "<< /V 20 >>");
    EXPECT_EQ(pdf::Write(file.Read(3)), "<< /V 30 >>");
    EXPECT_EQ(file.headerVersion(), "1.4");
}

TEST(ClassicFile, AnUpdateAppendsAndReadsBackWithTheRestUnchanged) {
    const std::string pdf = test::ClassicPdf({"<< /Type /Catalog >>", "<< /V 2 >>"}, "/Root 1 0 R /Info 2 0 R");
    const pdf::ClassicFile file(pdf);
    pdf::Update update(file);
    // The file holds objects 0 to 2, so the first free number is 3, and /Size becomes 4 once it is
    // used.
    const unsigned added = update.NewNumber();
    update.Put(added, pdf::Token("(new)"));
    update.Put(1, pdf::Array({pdf::Reference(added)}));
    update.SetTrailer("/Info", pdf::Reference(added));
    // The appendix is only the added part; its offsets count from the start of the file, so it
    // must directly follow the same bytes the update was made from.
    const std::string updated = pdf + update.Appendix();
    const pdf::ClassicFile read(updated);
    EXPECT_EQ(added, 3u);
    EXPECT_EQ(read.size(), 4u);
    EXPECT_EQ(pdf::Write(read.Read(1)), "[3 0 R]");
    EXPECT_EQ(pdf::Write(read.Read(2)), "<< /V 2 >>");
    EXPECT_EQ(pdf::Write(read.Read(3)), "(new)");
    EXPECT_EQ(pdf::Write(*read.trailer().Find("/Info")), "3 0 R");
    EXPECT_EQ(pdf::Write(*read.trailer().Find("/Prev")), std::to_string(file.lastCrossReference()));
}

}  // namespace
}  // namespace tamsel
