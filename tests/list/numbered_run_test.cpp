// Numbered and coded runs of the list engine: the numbers in list order and
// going on from run to run, the codes unlike each other, both in their
// fields and the file names, and the register of what was made, which
// neither a killed run nor a later one loses.

#include <gtest/gtest.h>

#include <set>

#include "list/certificate_register.h"
#include "list/list_job.h"
#include "list/sha256.h"
#include "list/verification_code.h"
#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/list/list_engine_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::ReadFile;
using test::Rows;
using test::Utf8Path;
using State = RowOutcome::State;

// Runs the list engine with numbers and verification codes against a fake form filler, then looks
// at the outcomes, the form data and the register left in the output folder. That register links
// one run to the next: a later Make in the same folder reads it to go on numbering and marks the
// lines whose files it replaced. NumberedRun puts each of its tests through both ways of filling,
// which must agree, while MarkedFields keeps to one fill per row. Tests change the shared job
// before calling Make.
const std::string kMarkedFields =
    "---\nFieldType: Text\nFieldName: TextBox\n---\nFieldType: Text\nFieldName: TextBox1\n"
    "---\nFieldType: Text\nFieldName: Numéro\n---\nFieldType: Text\nFieldName: Code\n";

// A run of the fill per row, the form having the number's and the code's fields.
class MarkedFields : public test::ListEngine {
protected:
    // The base goes first, so that nothing it sets up can overwrite the form fields given here.
    void SetUp() override {
        ListEngine::SetUp();
        filler.formFields = kMarkedFields;
    }
};

enum class Path { FillPerRow, Batches };

class NumberedRun : public test::ListEngine, public testing::WithParamInterface<Path> {
protected:
    void SetUp() override {
        ListEngine::SetUp();
        if (GetParam() == Path::Batches) UseBatches();
        filler.formFields = kMarkedFields;
        // The 4 is a width filled up with zeros: the first number is "2027-0001" and the tenth
        // "2027-0010".
        job.numberPattern = "2027-{n:4}";
        job.codes = true;
    }

    // A register that cannot be read is reported and comes back empty, so the caller's ASSERT on
    // the size stops the test before any line is indexed.
    std::vector<RegisterLine> Register() {
        const Result<std::vector<RegisterLine>> lines = ReadRegister(folder);
        EXPECT_TRUE(lines.ok()) << lines.reason();
        return lines.ok() ? lines.value() : std::vector<RegisterLine>{};
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, NumberedRun, testing::Values(Path::FillPerRow, Path::Batches),
                         [](const testing::TestParamInfo<Path>& path) {
                             return path.param == Path::Batches ? "Batches" : "FillPerRow";
                         });

TEST_P(NumberedRun, NumbersGoOnFromRunToRunInListOrder) {
    job.fileNames = "{numéro} {Nom}";
    const ListResult first = Make(Rows(9));
    ASSERT_EQ(first.made, 9u) << first.start.reason();
    for (std::size_t i = 0; i < 9; ++i) {
        // The fixed "000" holds only because nine rows keep i + 1 to a single digit.
        EXPECT_EQ(first.rows[i].number, "2027-000" + std::to_string(i + 1));
        EXPECT_EQ(first.rows[i].fileName, "2027-000" + std::to_string(i + 1) + " Nom" + std::to_string(i) + ".pdf");
    }
    const ListResult second = Make({{2, "Dupont", "Jean"}, {3, "Durand", "Léa"}});
    ASSERT_EQ(second.made, 2u);
    EXPECT_EQ(second.rows[0].fileName, "2027-0010 Dupont.pdf") << "a second list goes on after the first";
    EXPECT_EQ(second.rows[1].fileName, "2027-0011 Durand.pdf");
    // The register already holds eleven numbers of the other pattern, yet this one starts at 1.
    job.numberPattern = "B-{n}";
    EXPECT_EQ(Make({{2, "Dupont", "Jean"}}).rows[0].fileName, "B-1 Dupont.pdf") << "each pattern its own sequence";
}

// A print file for each class: the rows are grouped once they have their
// numbers, so that a numbered run makes its print files too.
TEST_P(NumberedRun, APrintFileOfEachClassHoldsItsNumberedCertificates) {
    job.columns = {"Classe"};
    job.printFileName = "{Classe}.pdf";
    std::vector<ListRow> rows = Rows(9);
    // Rows 0, 3 and 6 go to 3A and the other six to 3B, so the members of a class are not next to
    // each other in the list.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].cells["Classe"] = i % 3 == 0 ? "3A" : "3B";
    const ListResult result = Make(rows);
    ASSERT_EQ(result.made, 9u) << result.start.reason();
    ASSERT_EQ(result.printFiles.size(), 2u);
    EXPECT_EQ(result.printFiles[0].name, "3A.pdf");
    EXPECT_EQ(result.printFiles[1].name, "3B.pdf");
    EXPECT_TRUE(result.printFiles[0].merge.ok()) << result.printFiles[0].merge.reason();
    EXPECT_TRUE(result.printFiles[1].merge.ok()) << result.printFiles[1].merge.reason();
}

TEST_P(NumberedRun, CodesAreWholeAndUnlikeAcrossRuns) {
    std::set<std::string> codes;
    // The same rows are made twice, so a code derived from a row's content alone would come up
    // again in the second run.
    for (int run = 0; run < 2; ++run) {
        const ListResult result = Make(Rows(9));
        ASSERT_EQ(result.made, 9u) << result.start.reason();
        for (const RowOutcome& row : result.rows) {
            EXPECT_TRUE(IsWholeCode(row.code)) << row.code;
            codes.insert(row.code);
        }
    }
    // Two runs of nine rows: the set drops repeats, so a single shared code would leave fewer than
    // 18.
    EXPECT_EQ(codes.size(), 18u);
}

TEST_P(NumberedRun, TheRegisterSaysWhatWasMadeWithTheFilesDigests) {
    job.columns = {"Classe"};
    // The braces are filled from the run's clock, which also gives madeAt below, hence 1 June 2024
    // in both.
    job.dateText = "le {jour} {mois} {année}";
    std::vector<ListRow> rows = Rows(9);
    rows[0].cells["Classe"] = "3B";
    const ListResult result = Make(rows);
    ASSERT_EQ(result.made, 9u) << result.start.reason();
    const std::vector<RegisterLine> lines = Register();
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RegisterLine& line = lines[i];
        EXPECT_EQ(line.number, result.rows[i].number);
        EXPECT_EQ(line.code, result.rows[i].code);
        EXPECT_EQ(line.familyName, "Nom" + std::to_string(i));
        EXPECT_EQ(line.firstName, "Prenom");
        EXPECT_EQ(line.dateText, "le 1er juin 2024");
        EXPECT_EQ(line.file, result.rows[i].fileName);
        // The digest is worked out again from the file on disk, so the register must have hashed
        // the certificate in its final state.
        EXPECT_EQ(line.sha256, Sha256Hex(ReadFile(Utf8Path(folder + "/" + line.file)))) << line.file;
        EXPECT_EQ(line.madeAt, "2024-06-01T12:00:00");
        EXPECT_EQ(line.state, kMadeState);
    }
    EXPECT_EQ(lines[0].otherColumns, "Classe : 3B");
    EXPECT_EQ(lines[1].otherColumns, "") << "an empty cell says nothing";

    // Made again: the earlier lines stay, those of the files replaced say so.
    const ListResult again = Make(Rows(2));
    ASSERT_EQ(again.made, 2u);
    const std::vector<RegisterLine> after = Register();
    // Nine earlier lines and two new ones: making a row again adds a line and does not rewrite the
    // old one.
    ASSERT_EQ(after.size(), 11u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(after[i].number, lines[i].number);
        // Rows 0 and 1 were given the same file names again, so only their earlier lines change
        // state. Their numbers stay as they were.
        EXPECT_EQ(after[i].state, i < 2 ? kReplacedState : kMadeState) << i;
    }
    EXPECT_EQ(after[9].number, "2027-0010");
    EXPECT_EQ(after[9].state, kMadeState);
}

TEST_P(NumberedRun, AFailedRowsNumberIsSpentAndSaidNotMade) {
    // The key is the name filled into the form for row 1, so that row alone gets an error from the
    // filler while the others are made.
    filler.saysInstead["Nom1 Prenom"] = "Error: bad";
    const ListResult result = Make(Rows(9));
    ASSERT_EQ(result.rows[1].state, State::Failed);
    const std::vector<RegisterLine> lines = Register();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1].state, kNotMadeState);
    EXPECT_EQ(lines[1].sha256, "");
    // The next number is 10 even though only eight certificates exist: a number once given to a
    // row that failed is not handed out again.
    EXPECT_EQ(Make(Rows(1)).rows[0].number, "2027-0010");
}

TEST_P(NumberedRun, AKilledRunsLinesStayAndItsNumbersAreNotGivenAgain) {
    // What a run killed in its fills leaves: its lines reserved, whole.
    std::vector<RegisterLine> left = {
        {"2027-0001", "0123-4567-89AB-CDEE", "Dupont", "Jean", "", "", "Dupont Jean.pdf", "", "", kPlannedState}};
    // The register is written before the first Make, so the engine finds it as the remains of an
    // earlier run.
    ASSERT_TRUE(WriteRegister(folder, left, folder + "/.tamsel-1-1.csv").ok());
    const ListResult result = Make(Rows(9));
    ASSERT_EQ(result.made, 9u) << result.start.reason();
    // A line that is merely planned already uses up its number, so 0001 is passed over.
    EXPECT_EQ(result.rows[0].number, "2027-0002");
    const std::vector<RegisterLine> lines = Register();
    ASSERT_EQ(lines.size(), 10u);
    // The whole line is compared, its planned state included: the new run neither completes nor
    // removes it.
    EXPECT_EQ(lines[0], left[0]);
}

TEST_P(NumberedRun, TheUsersOwnFileOfTheRegistersNameStopsTheRun) {
    test::WriteFile(Utf8Path(folder + "/registre.csv"), "mes notes\n");
    const ListResult result = Make(Rows(9));
    EXPECT_EQ(result.made, 0u);
    EXPECT_NE(result.start.reason().find("n’est pas un registre de Tamsel"), std::string::npos)
        << result.start.reason();
    // The file must be unchanged to the byte, and the next check shows that the refusal came
    // before any call to the filler.
    EXPECT_EQ(ReadFile(Utf8Path(folder + "/registre.csv")), "mes notes\n");
    EXPECT_TRUE(filler.calls.empty());
}

TEST_F(MarkedFields, NumberAndCodeFillTheirFields) {
    job.numberPattern = "{n:3}";
    job.codes = true;
    const ListResult result = Make({{2, "Dupont", "Jean"}, {3, "Durand", "Léa"}});
    ASSERT_EQ(result.made, 2u);
    EXPECT_TRUE(progress.events.front().starts_with("start"))
        << "the fields are told of no more: " << progress.events.front();
    const std::string& data = filler.formData.at("Dupont Jean");
    // The form data is in single bytes, where "é" is \xE9, although the field was declared in
    // UTF-8 at the top.
    EXPECT_EQ(test::FieldValue(data, "Num\xE9ro"), "001");
    EXPECT_EQ(test::FieldValue(data, "Code"), result.rows[0].code);
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the "a" of "Léa" would be read as part of \xE9.
    const std::string& second = filler.formData.at(
        "Durand L\xE9"
        "a");
    EXPECT_EQ(test::FieldValue(second, "Num\xE9ro"), "002") << "the field's name in the form data's single bytes";
}

TEST_F(MarkedFields, WithoutNumbersTheFormsNumberAndCodeFieldsAreLeftEmptyWithoutAWord) {
    const ListResult result = Make(Rows(2));
    ASSERT_EQ(result.made, 2u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.notices.empty()) << result.notices.front();
    EXPECT_TRUE(platform::FileIsMissing(folder + "/registre.csv")) << "a plain run keeps no register";
}

TEST_F(MarkedFields, AListColumnTheNumberWouldHideIsRefused) {
    // The title has no accent and still clashes with the form's "Numéro", since titles are matched
    // by their words and not letter for letter.
    job.columns = {"numero"};
    job.numberPattern = "{n}";
    const ListResult result = Make(Rows(2));
    EXPECT_EQ(result.made, 0u);
    EXPECT_NE(result.start.reason().find("la liste a déjà une colonne « numero »"), std::string::npos)
        << result.start.reason();
}

TEST_F(MarkedFields, CodesThatCannotBeDrawnStopTheRunBeforeAnyRow) {
    job.codes = true;
    // Stands in for a system that gives no random bytes. The exception must end up as the run's
    // reason, with its text after the colon, and not escape from MakeCertificates.
    const RandomSource refused = [](std::span<std::uint8_t>) { throw platform::FileError("le système refuse"); };
    // Called directly and not through Make, because the random source has to be passed in, after
    // the clock.
    const ListResult result =
        MakeCertificates(job, Rows(2), filler.Runner(), cancel, progress, test::FixedTime, refused);
    EXPECT_EQ(result.made, 0u);
    EXPECT_EQ(result.start.reason(), "les codes ne peuvent pas être tirés au hasard : le système refuse.");
    EXPECT_TRUE(filler.calls.empty());
}

}  // namespace
}  // namespace tamsel
