// The batch form: the certificate form with a page and fields of its own
// for each row of a batch, read back object by object.

#include "pdf/batch_form.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdf/pdf_file.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using pdf::Object;

// Needs a field with /T, since the result of Find is dereferenced at once. What comes back is the
// string's bytes, so an accented name is compared in the form's own encoding and not in UTF-8.
std::string NameOf(const Object& field) { return pdf::StringBytes(*field.Find("/T")); }

// Every key of `copy` but those that tie it to its page, field and name is
// that of `original`, value for value, and no key is missing or added.
void ExpectSameKeys(const Object& copy, const Object& original, const std::string& what) {
    // These keys must be present in the copy, but their values may differ, as they hold object
    // numbers or the new name. /Kids counts for fields, /Annots for pages.
    const std::set<std::string> own = {"/P", "/Parent", "/T", "/Kids", "/Annots"};
    // Equal sizes, with every key of the original found in the copy, leave no room for an added
    // key. Items alternate key and value, hence the step of two below. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(copy.items.size(), original.items.size()) << what;
    for (std::size_t i = 0; i < original.items.size(); i += 2) {
        const std::string& key = original.items[i].token;
        ASSERT_NE(copy.Find(key), nullptr) << what << " lacks " << key;
        if (!own.count(key)) {
            EXPECT_EQ(pdf::Write(*copy.Find(key)), pdf::Write(original.items[i + 1])) << what << key;
        }
    }
}

// Reads a batch form back: its pages and, for each, its widgets.
struct ReadBatch {
    // Members are initialised in the order they are declared, so `bytes` must stay above `file`,
    // which reads it. Owning the bytes also lets a test pass the value of a temporary Result.
    explicit ReadBatch(std::string formBytes) : bytes(std::move(formBytes)), file(bytes) {
        const Object root = file.Read(file.trailer().Find("/Root")->number);
        // Resolved at both levels because a form may hold /AcroForm and /Fields in place or as
        // references to other objects; the tests here use both layouts.
        fields = file.Resolve(*file.Resolve(*root.Find("/AcroForm")).Find("/Fields")).items;
        pages = file.Read(root.Find("/Pages")->number);
    }
    Object Page(std::size_t i) const { return file.Read(pages.Find("/Kids")->items[i].number); }
    // The list runs copy after copy: with n fields a copy, field f of copy c, both counted from 0,
    // is at n * c + f.
    Object Field(std::size_t i) const { return file.Read(fields[i].number); }

    std::string bytes;  // read by `file` in place
    pdf::ClassicFile file;
    std::vector<Object> fields;
    Object pages;
};

TEST(BatchForm, EachPageOfTheRealFormSharesItsContentAndHasFieldsOfItsOwn) {
    const std::string form = test::ReadFile(TAMSEL_TEMPLATE);
    const Result<std::string> batch = MakeBatchForm(form, 3);
    ASSERT_TRUE(batch.ok()) << batch.reason();
    // Copies may only be appended. The form's cross-reference table gives offsets from the start
    // of the file, so a change of length among its own bytes would make them miss their objects.
    EXPECT_EQ(batch.value().substr(0, form.size()), form) << "the form's own bytes must stay as they are";

    const ReadBatch read(batch.value());
    const ReadBatch original(form);
    EXPECT_EQ(pdf::Write(*read.pages.Find("/Count")), "3");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < read.fields.size(); ++i) names.push_back(NameOf(read.Field(i)));
    // The first copy keeps the form's names; the others take "~" and the number of the copy. \xE9
    // is one byte of the name, and the escape ends there because "r" is no hexadecimal digit.
    EXPECT_EQ(names, (std::vector<std::string>{"TextBox", "TextBox1", "Num\xE9ro", "Code", "QR", "TextBox~2",
                                               "TextBox1~2", "Num\xE9ro~2", "Code~2", "QR~2", "TextBox~3", "TextBox1~3",
                                               "Num\xE9ro~3", "Code~3", "QR~3"}));

    // Kept across the three pages, so a widget number met twice fails, whether it comes back on
    // the same page or on another.
    std::set<unsigned> widgetsSeen;
    const Object firstPage = original.Page(0);
    for (std::size_t copy = 0; copy < 3; ++copy) {
        const Object page = read.Page(copy);
        const unsigned pageNumber = read.pages.Find("/Kids")->items[copy].number;
        // /Contents is not among the keys allowed to differ, so each page must hold the same
        // reference as the original: the content is shared, not duplicated.
        ExpectSameKeys(page, firstPage, "page " + std::to_string(copy + 1));
        const std::vector<Object>& widgets = page.Find("/Annots")->items;
        ASSERT_EQ(widgets.size(), 11u);
        for (std::size_t w = 0; w < widgets.size(); ++w) {
            EXPECT_TRUE(widgetsSeen.insert(widgets[w].number).second) << "a widget shared between pages";
            const Object widget = read.file.Read(widgets[w].number);
            // Widgets are matched by position, so each copy must also keep the order of the
            // original's /Annots.
            ExpectSameKeys(widget, original.file.Read(firstPage.Find("/Annots")->items[w].number),
                           "widget " + std::to_string(w));
            EXPECT_EQ(widget.Find("/P")->number, pageNumber);
        }
        // The name field: parent of the page's first four widgets, each of its
        // own font; the date field of the next four; the number's, the
        // code's and the QR code's place's field of one each.
        for (std::size_t field = 0; field < 5; ++field) {
            const Object copied = read.Field(5 * copy + field);
            ExpectSameKeys(copied, original.Field(field), "field " + std::to_string(field));
            // Place of the field's first widget on the page: fields 0 and 1 start at 0 and 4 with
            // four widgets each, then fields 2, 3 and 4 have the single widgets 8, 9 and 10, which
            // makes the 11 counted above.
            const std::size_t first = field < 2 ? 4 * field : 6 + field;
            const std::size_t count = field < 2 ? 4 : 1;
            ASSERT_EQ(copied.Find("/Kids")->items.size(), count);
            for (std::size_t w = 0; w < count; ++w) {
                // The tie is checked both ways: the field's /Kids must lead to this page's
                // widgets, and each widget's /Parent back to this copy's field and not to the
                // original.
                EXPECT_EQ(copied.Find("/Kids")->items[w].number, widgets[first + w].number);
                EXPECT_EQ(read.file.Read(widgets[first + w].number).Find("/Parent")->number,
                          read.fields[5 * copy + field].number);
            }
        }
    }
}

TEST(BatchForm, KeepsWhereTheFormPutsItsFieldListAndEveryWidgetKey) {
    // The field list in an object of its own, the form's dictionary too.
    std::vector<std::string> objects = test::SmallFormObjects();
    // Index 0 is object 1. The small form has seven objects, so the two pushed next become 8 and
    // 9, the numbers the references use.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 8 0 R >>";
    objects.push_back("<< /Fields 9 0 R /NeedAppearances true >>");
    objects.push_back("[5 0 R]");
    const std::string form = test::ClassicPdf(objects);
    const Result<std::string> batch = MakeBatchForm(form, 2);
    ASSERT_TRUE(batch.ok()) << batch.reason();
    const ReadBatch read(batch.value());
    // Object 8 only points to the list, so it must read as before; the longer list has to be found
    // through object 9.
    EXPECT_EQ(pdf::Write(read.file.Read(8)), "<< /Fields 9 0 R /NeedAppearances true >>");
    ASSERT_EQ(read.fields.size(), 2u);
    const Object copy = read.Field(1);
    // The form has a single field, so index 1 is already the field of the second copy.
    EXPECT_EQ(NameOf(copy), "Nom~2");
    EXPECT_EQ(pdf::Write(*copy.Find("/Ff")), "1");
    const Object firstWidget = read.file.Read(copy.Find("/Kids")->items[0].number);
    const Object secondWidget = read.file.Read(copy.Find("/Kids")->items[1].number);
    // Tied to the copy's page and field, every other key as the original's.
    const std::string tie = "/P " + std::to_string(read.pages.Find("/Kids")->items[1].number) + " 0 R /Parent " +
                            std::to_string(read.fields[1].number) + " 0 R";
    EXPECT_EQ(pdf::Write(firstWidget),
              "<< /Type /Annot /Subtype /Widget " + tie + " /Rect [0 0 90 20] /F 4 /DA (/A 0 Tf 0 g) /Q 1 >>");
    EXPECT_EQ(pdf::Write(secondWidget),
              "<< /Type /Annot /Subtype /Widget " + tie + " /Rect [0 0 90 20] /F 644 /DA (/B 0 Tf 1 g) /MK << >> >>");
}

// Burst would say "no info dictionary found", which reads as a failure.
TEST(BatchForm, AFormWithoutDocumentInformationGetsSome) {
    const ReadBatch without(MakeBatchForm(test::ClassicPdf(test::SmallFormObjects()), 2).value());
    const Object* information = without.file.trailer().Find("/Info");
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(pdf::Write(without.file.Read(information->number)), "<< /Producer (Tamsel) >>");

    // Only the reference in the trailer is compared and object 4 is never read as document
    // information, so it does not matter that it is the page's content stream.
    const std::string form = test::ClassicPdf(test::SmallFormObjects(), "/Root 1 0 R /Info 4 0 R");
    const ReadBatch with(MakeBatchForm(form, 2).value());
    EXPECT_EQ(pdf::Write(*with.file.trailer().Find("/Info")), "4 0 R") << "the form's own stays";
}

TEST(BatchForm, OneCopyIsTheFormItself) {
    // With one copy nothing is renamed or added. The test reads the result back and counts its
    // fields and pages; it does not compare the bytes.
    const std::string form = test::ClassicPdf(test::SmallFormObjects());
    const Result<std::string> batch = MakeBatchForm(form, 1);
    ASSERT_TRUE(batch.ok()) << batch.reason();
    const ReadBatch read(batch.value());
    EXPECT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(pdf::Write(*read.pages.Find("/Count")), "1");
}

struct RefusedCase {
    // Also the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest asks.
    const char* label;
    std::string form;
    std::string reason;  // part of the refusal
};

// `object` is an index from 0, one less than the PDF object number: SmallFormWith(4, …) replaces
// object 5, the field. The file is built after the replacement, so its offsets fit the new text.
std::string SmallFormWith(std::size_t object, const std::string& text) {
    std::vector<std::string> objects = test::SmallFormObjects();
    objects[object] = text;
    return test::ClassicPdf(objects);
}

// A form whose cross-references are in a stream: what PDF 1.5 writers make.
std::string CrossReferenceStreamForm() {
    std::string pdf = "%PDF-1.5\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    // Taken before object 2 is added, so startxref leads to a stream object where a classic file
    // has its table. The stream is empty: the refusal cannot depend on reading entries from it.
    const std::size_t start = pdf.size();
    return pdf + "2 0 obj\n<< /Type /XRef /Size 3 /Root 1 0 R /W [1 2 1] /Length 0 >>\nstream\n\nendstream\nendobj\n" +
           "startxref\n" + std::to_string(start) + "\n%%EOF\n";
}

// The small form with the table giving object 1 two bytes past where it starts.
std::string OffsetMissingItsObject() {
    std::string pdf = test::ClassicPdf(test::SmallFormObjects());
    // Relies on ClassicPdf putting object 1 at byte 15. If that changes, find returns npos and
    // replace throws. The new offset has ten digits like the old one, so nothing else in the file
    // moves.
    const std::size_t entry = pdf.find("0000000015 00000 n");
    return pdf.replace(entry, 10, "0000000017");
}

class RefusedForm : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedForm, IsRefusedWithItsReason) {
    const Result<std::string> batch = MakeBatchForm(GetParam().form, 3);
    ASSERT_FALSE(batch.ok());
    EXPECT_NE(batch.reason().find(GetParam().reason), std::string::npos) << batch.reason();
}

// Most cases change one thing in the small form, so the expected reason points to that change.
// two_pages lists the same page twice, while pages_on_two_levels turns the only page into another
// /Pages node and expects a different reason. a_page_that_is_a_stream names object 4, the content,
// as the page.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RefusedForm,
    testing::Values(
        RefusedCase{"two_pages", SmallFormWith(1, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>"),
                    "le formulaire n’a pas exactement une page"},
        RefusedCase{"pages_on_two_levels", SmallFormWith(2, "<< /Type /Pages /Kids [] /Count 0 >>"),
                    "plusieurs niveaux"},
        RefusedCase{"cross_references_in_a_stream", CrossReferenceStreamForm(), "flux compressé"},
        RefusedCase{"hybrid_cross_references", test::ClassicPdf(test::SmallFormObjects(), "/Root 1 0 R /XRefStm 300"),
                    "flux compressé"},
        RefusedCase{"encrypted", test::ClassicPdf(test::SmallFormObjects(), "/Root 1 0 R /Encrypt 4 0 R"),
                    "le fichier est chiffré"},
        RefusedCase{"no_fields", SmallFormWith(0, "<< /Type /Catalog /Pages 2 0 R >>"), "pas de champs"},
        RefusedCase{"a_field_without_a_name", SmallFormWith(4, "<< /FT /Tx /Kids [6 0 R 7 0 R] >>"), "pas de nom"},
        RefusedCase{"a_page_that_is_a_stream", SmallFormWith(1, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"),
                    "l’objet 4 est un flux"},
        RefusedCase{"not_a_pdf", "GIF89a", "ne commence pas comme un PDF"},
        RefusedCase{"cut_short", test::ClassicPdf(test::SmallFormObjects()).substr(0, 600), "pas de fin lisible"},
        RefusedCase{"offsets_that_miss_their_objects", OffsetMissingItsObject(), "ne correspond pas"}),
    [](const testing::TestParamInfo<RefusedCase>& testInfo) { return testInfo.param.label; });

TEST(BatchForm, AFieldAlreadyNamedAsACopyIsRefused) {
    std::vector<std::string> objects = test::SmallFormObjects();
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 8 0 R] >> >>";
    // This becomes object 8, listed beside the form's own field. Three copies turn "Nom" into
    // "Nom~2" and "Nom~3", and the second would clash with it; two copies stop at "Nom~2".
    objects.push_back("<< /FT /Tx /T (Nom~3) >>");
    const Result<std::string> batch = MakeBatchForm(test::ClassicPdf(objects), 3);
    EXPECT_EQ(test::ReasonOf(batch), "le formulaire a déjà un champ au nom d’une copie (« ~3 »)");
    EXPECT_TRUE(MakeBatchForm(test::ClassicPdf(objects), 2).ok()) << "two copies name nothing ~3";
}

// The full names of the terminal fields below `field`, as a form filler reads them.
void CollectFullNames(const pdf::ClassicFile& file, const Object& field, const std::string& above,
                      std::set<std::string>& names) {
    const Object* own = field.Find("/T");
    // A node without /T adds nothing and passes on the name from above. Otherwise a dot joins the
    // levels: "classe" below "eleve" gives "eleve.classe", and a top field keeps its own name.
    const std::string name = own == nullptr ? above : above.empty() ? NameOf(field) : above + "." + NameOf(field);
    const Object* kids = field.Find("/Kids");
    bool hasFieldKids = false;
    if (kids != nullptr) {
        for (const Object& kid : file.Resolve(*kids).items) {
            const Object child = file.Read(kid.number);
            if (child.Find("/T") == nullptr) continue;  // a widget
            hasFieldKids = true;
            CollectFullNames(file, child, name, names);
        }
    }
    // A field whose kids are all widgets is terminal and counts under its own name, as "Nom" does.
    // "eleve" has a field below it, so only "eleve.classe" is collected.
    if (!hasFieldKids) names.insert(name);
}

// A top field whose own name holds a dot, and one below a parent: the form
// data must name each copy's field as the batch form renamed it.
TEST(BatchForm, EachCopysFieldIsNamedAsTheBatchFormRenamedIt) {
    std::vector<std::string> objects = test::SmallFormObjects();
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 8 0 R 9 0 R] >> >>";
    // Objects 8 and 10 are field and widget in one, so the page lists them. Object 9 only groups
    // the field below it and has no place on the page.
    objects[2] =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Annots [6 0 R 7 0 R 8 0 R 10 0 R] >>";
    objects.push_back("<< /FT /Tx /T (Class.x) /Type /Annot /Subtype /Widget /P 3 0 R /Rect [0 30 90 50] >>");
    objects.push_back("<< /T (eleve) /Kids [10 0 R] >>");
    objects.push_back(
        "<< /FT /Tx /T (classe) /Parent 9 0 R /Type /Annot /Subtype /Widget /P 3 0 R /Rect [0 60 90 80] >>");
    const std::string form = test::ClassicPdf(objects);
    // "Class.x" and "eleve.classe" look alike; only the list of top fields tells whether a dot
    // belongs to a name or separates two levels.
    const Result<std::vector<std::string>> topFields = TopFieldNames(form);
    ASSERT_TRUE(topFields.ok()) << topFields.reason();
    EXPECT_EQ(topFields.value(), (std::vector<std::string>{"Nom", "Class.x", "eleve"}));

    const ReadBatch read(MakeBatchForm(form, 3).value());
    std::set<std::string> inTheBatch;
    for (std::size_t i = 0; i < read.fields.size(); ++i) CollectFullNames(read.file, read.Field(i), "", inTheBatch);
    std::set<std::string> named;
    for (const char* field : {"Nom", "Class.x", "eleve.classe"}) {
        for (std::size_t copy = 1; copy <= 3; ++copy) named.insert(CopyFieldName(field, copy, topFields.value()));
    }
    // Three fields in three copies make nine names on each side. Equal sets mean that no name
    // given to the form filler lacks a field and that no field is left unnamed.
    EXPECT_EQ(named, inTheBatch);
    EXPECT_TRUE(named.count("Class.x~2")) << "the dotted name keeps its dot";
    EXPECT_TRUE(named.count("eleve~3.classe"));
}

struct FieldNameCase {
    std::string name;
    std::size_t copy;
    std::string expected;
};

class CopyFieldNames : public testing::TestWithParam<FieldNameCase> {};

TEST_P(CopyFieldNames, RenameTheTopFieldForEveryPageButTheFirst) {
    // "TextBox" begins "TextBox1", so a top field must match the whole name or the part before a
    // dot; a bare prefix would put the copy's number in the middle of "TextBox1".
    const std::vector<std::string> topFields = {"TextBox", "TextBox1", "parent", "Class.x", "eleve"};
    EXPECT_EQ(CopyFieldName(GetParam().name, GetParam().copy, topFields), GetParam().expected);
}

// Copies count from 1, and the first keeps its name. The mark goes right after the top field's
// name, before any lower level: "parent.kid.leaf" in copy 3 is "parent~3.kid.leaf", but "Class.x",
// a top field as a whole, takes it at the end.
INSTANTIATE_TEST_SUITE_P(Names, CopyFieldNames,
                         testing::Values(FieldNameCase{"TextBox", 1, "TextBox"},
                                         FieldNameCase{"TextBox", 2, "TextBox~2"},
                                         FieldNameCase{"TextBox1", 250, "TextBox1~250"},
                                         FieldNameCase{"parent.kid.leaf", 3, "parent~3.kid.leaf"},
                                         FieldNameCase{"Class.x", 2, "Class.x~2"},
                                         FieldNameCase{"eleve.classe", 2, "eleve~2.classe"}));

}  // namespace
}  // namespace tamsel
