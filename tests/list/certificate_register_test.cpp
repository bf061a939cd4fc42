// The register of what numbered and coded runs made: its text as a French
// spreadsheet reads it, never a formula, read back, another file of its name kept, and the
// digest it holds of each certificate.

#include "list/certificate_register.h"

#include <gtest/gtest.h>

#include "list/sha256.h"
#include "platform/folders.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::ReadFile;
using test::WriteFile;

// The first line is complete and needs no quoting. The second has what could break the format: a
// semicolon and quotes in the name, a line break in the other columns, and several empty cells,
// the code among them.
const std::vector<RegisterLine> kLines = {
    {"2027-0001", "0123-4567-89AB-CDEE", "Dupont", "Hélène", "Classe : 3B", "Lyon, le 1er juin 2024",
     "3B/Dupont Hélène.pdf", std::string(64, 'a'), "2024-06-01T12:00:00", kMadeState},
    {"2027-0002", "", "O'Brien; \"Sean\"", "", "Mention : Très bien, avec\nfélicitations", "", "x.pdf", "", "",
     kNotMadeState},
};

TEST(Register, IsUtf8WithAByteOrderMarkAndSemicolons) {
    const std::string text = RegisterText(kLines);
    // The escape \xBF ends where it does because N is no hexadecimal digit. A first title starting
    // with a letter from A to F would be taken into the escape, and the literal would then have to
    // be split.
    EXPECT_TRUE(
        text.starts_with("\xEF\xBB\xBFNuméro;Code;Nom;Prénom;Autres colonnes;Date;Fichier;SHA-256;Fait le;État\r\n"));
    // The search text starts and ends with a line break, which pins the whole row: an extra,
    // missing or moved cell makes it fail.
    EXPECT_NE(text.find("\r\n2027-0001;0123-4567-89AB-CDEE;Dupont;Hélène;Classe : 3B;Lyon, le 1er juin 2024;"
                        "3B/Dupont Hélène.pdf;" +
                        std::string(64, 'a') + ";2024-06-01T12:00:00;fait\r\n"),
              std::string::npos)
        << text;
    // The semicolon inside the name forces the cell into quotes, and each quote of the name is
    // then doubled.
    EXPECT_NE(text.find("\"O'Brien; \"\"Sean\"\"\""), std::string::npos) << "quoted as a spreadsheet quotes";
}

TEST(Register, ReadsBackWhatItWrote) {
    const Result<std::vector<RegisterLine>> read = ReadRegisterText(RegisterText(kLines));
    ASSERT_TRUE(read.ok()) << read.reason();
    // Comparing whole lines also proves that the line break inside the second line's quoted cell
    // does not end its record.
    EXPECT_EQ(read.value(), kLines);
    // A register without certificates must read back as a good register with no lines, not as an
    // unknown file.
    const Result<std::vector<RegisterLine>> empty = ReadRegisterText(RegisterText({}));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

// value is what the list holds and cell is the exact text expected between two semicolons, with
// its protection and quoting.
struct FormulaCell {
    const char* name;
    std::string value;
    std::string cell;  // as the register writes it
};

class RegisterCell : public testing::TestWithParam<FormulaCell> {};

// A name from a list must not run in the spreadsheet that opens the
// register, and must come back as it was.
TEST_P(RegisterCell, IsNeverRunAsAFormulaAndReadsBackAsItWas) {
    // Just the family name changes, so the cell can be looked for between a semicolon and the
    // unchanged first name that follows it.
    RegisterLine line = kLines[0];
    line.familyName = GetParam().value;
    const std::string text = RegisterText({line});
    EXPECT_NE(text.find(";" + GetParam().cell + ";Hélène;"), std::string::npos) << text;
    const Result<std::vector<RegisterLine>> read = ReadRegisterText(text);
    ASSERT_TRUE(read.ok()) << read.reason();
    // A carriage return in the name must not split the record. The check also has to stop the
    // test, as front() needs a line.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().familyName, GetParam().value);
}

// A value starting with an equals, plus, minus or at sign, a tab or a carriage return gets an
// apostrophe in front, and reading takes it off again. "'=1" gets a second one, otherwise it would
// come back as "=1". "'Ali" is left alone, since no formula sign follows its apostrophe. CSV
// quoting comes after the protection, so the apostrophe stands inside the quotes.
INSTANTIATE_TEST_SUITE_P(
    Starts, RegisterCell,
    testing::Values(FormulaCell{"Equals", "=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
                    FormulaCell{"Plus", "+33 6 12", "'+33 6 12"}, FormulaCell{"Minus", "-1", "'-1"},
                    FormulaCell{"At", "@SUM(A1)", "'@SUM(A1)"}, FormulaCell{"Tab", "\t=1", "'\t=1"},
                    FormulaCell{"CarriageReturn", "\r=1", "\"'\r=1\""},
                    FormulaCell{"ApostropheBeforeAFormula", "'=1", "''=1"},
                    FormulaCell{"ApostropheBeforeText", "'Ali", "'Ali"},
                    FormulaCell{"SignInside", "Le-Goff", "Le-Goff"}, FormulaCell{"Empty", "", ""}),
    [](const testing::TestParamInfo<FormulaCell>& param) { return param.param.name; });

TEST(Register, AnotherFileOfItsNameIsRefusedAndKept) {
    test::ScratchDirectory scratch;
    platform::MakeFolders("sortie");
    {
        // A missing register and a missing folder both count as an empty register, so a first run
        // needs no special case.
        const Result<std::vector<RegisterLine>> none = ReadRegister("sortie");
        ASSERT_TRUE(none.ok()) << "no register yet: no line";
        EXPECT_TRUE(none->empty());
        const Result<std::vector<RegisterLine>> noFolder = ReadRegister("sortie/pas encore faite");
        ASSERT_TRUE(noFolder.ok()) << "nor in a folder not made yet: " << noFolder.reason();
        EXPECT_TRUE(noFolder->empty());
    }
    // This header is not the one that RegisterText writes, and that is enough for the file to be
    // taken as somebody else's.
    WriteFile("sortie/registre.csv", "Nom;Prénom\nDupont;Jean\n");
    const Result<std::vector<RegisterLine>> foreign = ReadRegister("sortie");
    ASSERT_FALSE(foreign.ok());
    EXPECT_NE(foreign.reason().find("« sortie/registre.csv » n’est pas un registre de Tamsel"), std::string::npos)
        << foreign.reason();
    // Reading refuses the file without changing a byte of it.
    EXPECT_EQ(ReadFile("sortie/registre.csv"), "Nom;Prénom\nDupont;Jean\n");

    // Writing does not make the check that reading makes: it replaces the foreign file. A caller
    // that wants to keep such a file must call ReadRegister first and stop on its refusal. The
    // last argument is the path of the temporary file, in the same folder as the register.
    ASSERT_TRUE(WriteRegister("sortie", kLines, "sortie/.tamsel-1-1.csv").ok()) << "replaced only when asked";
    EXPECT_EQ(ReadRegister("sortie").value(), kLines);
    EXPECT_TRUE(platform::FileIsMissing("sortie/.tamsel-1-1.csv")) << "the temporary took its name";
}

// SHA-256 works on blocks of 64 bytes and its padding needs at least 9 more: one marker byte and 8
// for the length. So 55 bytes still fit in one block (55 + 9 = 64), while 56 bytes need a second
// one.
struct Digest {
    const char* name;
    std::string bytes;
    const char* hex;
};

class Sha256 : public testing::TestWithParam<Digest> {};

TEST_P(Sha256, IsTheKnownDigest) { EXPECT_EQ(Sha256Hex(GetParam().bytes), GetParam().hex); }

// Lengths on both sides of the end of a block, where the padding takes one more.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Sha256,
    testing::Values(Digest{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                    Digest{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                    Digest{"FiftyFiveBytes", std::string(55, 'a'),
                           "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
                    Digest{"FiftySixBytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                           "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                    Digest{"SixtyFourBytes", std::string(64, 'a'),
                           "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
                    Digest{"AMillionBytes", std::string(1000000, 'a'),
                           "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const testing::TestParamInfo<Digest>& param) { return param.param.name; });

}  // namespace
}  // namespace tamsel
