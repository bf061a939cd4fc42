// The check of a certificate against the register: the very file, a file
// changed since that still prints a line's number and code, wherever its
// texts lie (a flattened page's drawing, a kept field's value, an object
// stream), one the register does not know, and the register found beside it.

#include "list/certificate_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "list/sha256.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/pdf/font_forms.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::WriteFile;
namespace fs = std::filesystem;

// /Length counts the bytes as stored, so it is taken after compression; the length of `data`
// itself would be wrong for a deflated stream.
std::string Stream(const std::string& data, bool deflated) {
    const std::string bytes = deflated ? test::Compressed(data) : data;
    return "<< /Length " + std::to_string(bytes.size()) + (deflated ? " /Filter /FlateDecode" : "") + " >>\nstream\n" +
           bytes + "\nendstream";
}

// A one-page certificate whose page draws `drawing`, and whose last object is `more`.
std::string Certificate(const std::string& drawing, bool deflated = true, const std::string& more = "<< >>") {
    // Objects are numbered by their place in this list, and the references rely on it: pages are
    // 2, the page 3, its drawing 4. `more` becomes object 5, to which the page does not refer, so
    // its text is found only if objects outside the page's drawing are read too.
    return test::ClassicPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 4 0 R >>",
                             Stream(drawing, deflated), more});
}

// The number is drawn in two pieces, (2027-) and (0012), with a kerning step between them, so it
// matches a register line only once the pieces of the TJ array are joined. The code follows after
// a move to the next line and must stay a separate word. The name uses octal escapes for its
// accented letters.
const std::string kFlattened =
    "BT /F1 12 Tf 20 20 Td (Dupont H\\351l\\350ne) Tj ET\n"
    "q 1 0 0 1 700 20 cm BT /F2 9 Tf [(2027-) -20 (0012)] TJ 0 -10 Td (JAN8-NR2V-J71F-295Z) Tj ET Q\n";

// Only the number, code, hash and state vary between cases; the other columns are filler that no
// verdict here depends on.
RegisterLine Line(const std::string& number, const std::string& code, const std::string& sha256,
                  const std::string& state = kMadeState) {
    return {number,
            code,
            "Dupont",
            "Hélène",
            "",
            "Lyon, le 1er juin 2024",
            "Dupont Hélène.pdf",
            sha256,
            "2024-06-01T12:00:00",
            state};
}

struct VerdictCase {
    const char* name;
    std::string file;
    std::vector<RegisterLine> lines;
    Verdict verdict;
    std::string number;  // of the line it is told by
};

class CertificateVerdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(CertificateVerdict, IsToldByTheRightLine) {
    const Verification verification = VerifyBytes(GetParam().file, GetParam().lines);
    EXPECT_EQ(verification.verdict, GetParam().verdict);
    // When no line was found the number reads as "", which is what the Unknown cases expect.
    EXPECT_EQ(verification.line ? verification.line->number : "", GetParam().number);
}

// These constants are initialised in the order they are written, so kFlattened has to stay above
// them.
const std::string kMade = Certificate(kFlattened);
// Adds another name in front and leaves the rest alone: the hash no longer matches kMade, yet the
// number and code are still printed.
const std::string kChanged = Certificate("BT /F1 12 Tf 20 20 Td (Durand Luc) Tj ET\n" + kFlattened);

// A file whose hash is in the register is Authentic, and of two lines with the same hash the one
// not marked as replaced tells it. Otherwise a line whose number or code is printed in the file
// makes it Modified. A line whose number matches but whose code is not in the file does not count,
// and numbers match as whole words only: 2027-00123 is not 2027-0012, nor is 12 a 2.
INSTANTIATE_TEST_SUITE_P(
    Files, CertificateVerdict,
    testing::Values(
        VerdictCase{"TheFileMade",
                    kMade,
                    {Line("2027-0011", "", ""), Line("2027-0012", "JAN8-NR2V-J71F-295Z", Sha256Hex(kMade))},
                    Verdict::Authentic,
                    "2027-0012"},
        VerdictCase{"AFileMadeAgainIsToldByTheLineThatReplacedTheFirst",
                    kMade,
                    {Line("2027-0001", "", Sha256Hex(kMade), kReplacedState), Line("2027-0012", "", Sha256Hex(kMade))},
                    Verdict::Authentic,
                    "2027-0012"},
        VerdictCase{"ItsDrawingChanged",
                    kChanged,
                    {Line("2027-0012", "JAN8-NR2V-J71F-295Z", Sha256Hex(kMade))},
                    Verdict::Modified,
                    "2027-0012"},
        VerdictCase{"AnUncompressedDrawing",
                    Certificate(kFlattened, false),
                    {Line("2027-0012", "JAN8-NR2V-J71F-295Z", Sha256Hex(kMade))},
                    Verdict::Modified,
                    "2027-0012"},
        VerdictCase{"AKeptFieldsValueInUtf16",
                    Certificate("", true, "<< /T (Num\\351ro) /V <FEFF0032003000320037002D0030003000310032> >>"),
                    {Line("2027-0012", "", "")},
                    Verdict::Modified,
                    "2027-0012"},
        VerdictCase{"AnObjectStream",
                    Certificate("", true, Stream("5 0 << /T (Code) /V (JAN8-NR2V-J71F-295Z) >>", true)),
                    {Line("", "JAN8-NR2V-J71F-295Z", "")},
                    Verdict::Modified,
                    ""},
        VerdictCase{"ItsNumberWithAnotherCode",
                    kChanged,
                    {Line("2027-0012", "0000-0000-0000-0000", Sha256Hex(kMade))},
                    Verdict::Unknown,
                    ""},
        VerdictCase{"ANumberInsideALongerWord",
                    Certificate("BT (2027-00123) Tj (12) Tj ET"),
                    {Line("2027-0012", "", ""), Line("2", "", "")},
                    Verdict::Unknown,
                    ""},
        VerdictCase{"NoNumberNorCode", kChanged, {Line("", "", Sha256Hex(kMade))}, Verdict::Unknown, ""}),
    [](const testing::TestParamInfo<VerdictCase>& param) { return param.param.name; });

class RegisterSearch : public testing::Test {
protected:
    // Only folders are made. The x.pdf of the searches below is never written: RegisterBeside
    // works from the path alone.
    void SetUp() override { platform::MakeFolders("Diplômes/3B/groupe"); }

    test::ScratchDirectory scratch;
};

// Registers are added from the farthest folder to the nearest, and each new one changes the answer
// to the same question. The order of the writes is therefore part of the test.
TEST_F(RegisterSearch, TakesTheNearestFolderAboveAndStopsAtTheOutputFolder) {
    WriteFile("registre.csv", RegisterText({}));
    EXPECT_EQ(RegisterBeside("Diplômes/3B/groupe/x.pdf", "Diplômes"), std::nullopt) << "not above the output folder";
    // With an output folder that does not contain the file there is nothing to stop at, so the
    // search climbs up to the working folder.
    EXPECT_EQ(RegisterBeside("Diplômes/3B/groupe/x.pdf", "Autre"), "registre.csv") << "a file outside it";
    WriteFile(test::Utf8Path("Diplômes/registre.csv"), RegisterText({}));
    // The output folder itself is still searched; only what lies above it is left out.
    EXPECT_EQ(RegisterBeside("Diplômes/3B/groupe/x.pdf", "Diplômes"), "Diplômes/registre.csv");
    WriteFile(test::Utf8Path("Diplômes/3B/registre.csv"), RegisterText({}));
    // The groupe folder has no register, so the search goes up one step and takes the one in 3B
    // before that of Diplômes.
    EXPECT_EQ(RegisterBeside("Diplômes/3B/groupe/x.pdf", "Diplômes"), "Diplômes/3B/registre.csv");
    EXPECT_EQ(RegisterBeside("x.pdf", "Diplômes"), "registre.csv");
}

TEST_F(RegisterSearch, NeverLeavesThroughALink) {
    platform::MakeFolders("ailleurs/classe");
    WriteFile("ailleurs/registre.csv", RegisterText({}));
    std::error_code unsupported;
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder and lead nowhere. The error_code overload lets a system that refuses links skip the
    // test instead of throwing.
    fs::create_directory_symlink(fs::absolute("ailleurs/classe"), test::Utf8Path("Diplômes/lien"), unsupported);
    if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
    // Reached only where links work, so the throwing overload is enough here.
    fs::create_symlink(fs::absolute("ailleurs/registre.csv"), test::Utf8Path("Diplômes/3B/registre.csv"));
    // The link's real parent, ailleurs, does hold a register. Finding it would mean the search had
    // followed the link instead of the path as written, on which neither lien nor Diplômes has
    // one.
    EXPECT_EQ(RegisterBeside("Diplômes/lien/x.pdf", "Diplômes"), std::nullopt);
    EXPECT_EQ(RegisterBeside("Diplômes/3B/x.pdf", "Diplômes"), "Diplômes/3B/registre.csv")
        << "found, to be refused when read";
    // The linked register is well formed, so its content is no reason to refuse it. As x.pdf does
    // not exist either, the status alone would not tell why nothing was checked; the text must
    // name the register.
    const CheckReport report = CheckCertificate("Diplômes/3B/x.pdf", "", "Diplômes");
    EXPECT_EQ(report.status, kUncheckedStatus);
    EXPECT_NE(report.text.find("le registre « Diplômes/3B/registre.csv » ne peut pas être lu"), std::string::npos)
        << report.text;
}

}  // namespace
}  // namespace tamsel
