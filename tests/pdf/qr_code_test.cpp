// The QR code of each certificate: its address from the pattern, the form's
// place read from its field « QR », the squares drawn in it, and the drawing
// put over the page, of a certificate and of each page of a batch form.

#include "pdf/qr_code.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "pdf/batch_form.h"
#include "pdf/pdf_file.h"
#include "tests/pdf/pdf_fixture.h"

namespace tamsel {
namespace {

using pdf::Object;

TEST(QrPattern, ReplacesEachPlaceholderByItsValuePercentEncoded) {
    // Both spellings, with and without the accent, stand for the number. Values are encoded byte
    // by byte from UTF-8: "°" becomes %C2%B0, "/" becomes %2F and "$" becomes %24, while hyphens
    // stay.
    const Result<QrPattern> pattern = QrPattern::Read("https://e.fr/verif?c={code}&n={numéro}&m={numero}", true, true);
    ASSERT_TRUE(pattern.ok()) << pattern.reason();
    EXPECT_EQ(pattern->Address("N° 2027/12", "7K3M-Q9XD-2B4H-R8V$"),
              "https://e.fr/verif?c=7K3M-Q9XD-2B4H-R8V%24&n=N%C2%B0%202027%2F12&m=N%C2%B0%202027%2F12");
}

// The two flags go to Read as they are and tell which values the certificates have; `saying` need
// only be a part of the reason.
struct PatternRefusal {
    const char* name;
    std::string pattern;
    bool numbered;
    bool coded;
    std::string saying;
};

class QrPatternRefusal : public testing::TestWithParam<PatternRefusal> {};

TEST_P(QrPatternRefusal, SaysWhyInFrench) {
    const Result<QrPattern> read = QrPattern::Read(GetParam().pattern, GetParam().numbered, GetParam().coded);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.reason().find(GetParam().saying), std::string::npos) << read.reason();
}

// The first three patterns are refused with both values at hand. The last two use a known
// placeholder whose value is switched off, and the reason must name the option that would supply
// it.
INSTANTIATE_TEST_SUITE_P(
    Patterns, QrPatternRefusal,
    testing::Values(
        PatternRefusal{"NoPlaceholder", "https://e.fr/verif", true, true,
                       "le modèle de l’adresse du code QR « https://e.fr/verif » ne contient ni {code} ni {numéro} : "
                       "tous les diplômes auraient le même code QR"},
        PatternRefusal{"AnotherPlaceholder", "https://e.fr/{Nom}?c={code}", true, true,
                       "contient « {Nom} » : seuls {code} et {numéro} y sont remplacés"},
        PatternRefusal{"UnclosedBrace", "https://e.fr/?c={code", true, true, "ouvre une « { » sans la fermer"},
        PatternRefusal{"CodeWithoutCodes", "https://e.fr/?c={code}", true, false,
                       "contient {code}, qui demande --code"},
        PatternRefusal{"NumberWithoutNumbers", "https://e.fr/?n={numéro}", false, true,
                       "contient {numéro}, qui demande --numero"}),
    [](const testing::TestParamInfo<PatternRefusal>& param) { return param.param.name; });

// A one-page form whose field « QR » has the rectangle `rect`, on the field
// itself or, when `ownWidget`, on its one widget.
std::string FormWithQrPlace(const std::string& rect, bool ownWidget) {
    // The small form ends at object 7, so the two objects pushed below become 8, the field, and 9,
    // its widget. Object 8 must also be listed in the catalog's /Fields, hence the new object 0 of
    // the vector.
    std::vector<std::string> objects = test::SmallFormObjects();
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 8 0 R] /DA (/Helv 0 Tf 0 g) >> >>";
    objects.push_back(ownWidget ? "<< /FT /Tx /T (QR) /Ff 1 /Kids [9 0 R] >>"
                                : "<< /FT /Tx /T (QR) /Ff 1 /Type /Annot /Subtype /Widget /Rect " + rect + " >>");
    objects.push_back("<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect " + rect + " >>");
    return test::ClassicPdf(objects);
}

TEST(QrPlace, IsTheSquareCentredInTheFieldsRectangle) {
    for (const bool ownWidget : {false, true}) {
        // The corners are given in reverse: the rectangle runs from 40 to 120 across and from 40
        // to 100 up. The side is the smaller extent, 60, and the 20 points left over in width are
        // halved, so x is 40 + 10 = 50 and y stays 40.
        const std::optional<QrPlace> place = ReadQrPlace(FormWithQrPlace("[120 100 40 40]", ownWidget));
        ASSERT_TRUE(place) << ownWidget;
        EXPECT_DOUBLE_EQ(place->x, 50);
        EXPECT_DOUBLE_EQ(place->y, 40);
        EXPECT_DOUBLE_EQ(place->side, 60);
    }
    EXPECT_FALSE(ReadQrPlace(test::ClassicPdf(test::SmallFormObjects()))) << "a form without the field";
    // Bytes that cannot be read as a form give no place, and no exception leaves the call.
    EXPECT_FALSE(ReadQrPlace("%PDF-1.4 not a form"));
}

// The squares of a drawing, in page points: x0 y0 x1 y1 each.
std::vector<std::array<double, 4>> Squares(const std::string& drawing) {
    // PDF operators follow their operands, so the words are kept and each operator looks back from
    // the end of the list. The operator itself is added only after it is handled, which leaves its
    // last operand at size() - 1.
    std::istringstream in(drawing);
    std::string word;
    std::vector<std::string> words;
    double scale = 0, left = 0, top = 0;
    std::vector<std::array<double, 4>> squares;
    while (in >> word) {
        if (word == "cm") {
            // Of the six operands of cm, the first is taken as the scale and the last two as the
            // origin. The vertical scale is not read: the drawing is taken to run downwards from
            // `top`.
            scale = std::stod(words[words.size() - 6]);
            left = std::stod(words[words.size() - 2]);
            top = std::stod(words[words.size() - 1]);
        } else if (word == "re") {
            const double x = std::stod(words[words.size() - 4]), y = std::stod(words[words.size() - 3]);
            const double w = std::stod(words[words.size() - 2]), h = std::stod(words[words.size() - 1]);
            // With scale 2, left 10 and top 100, "1 2 3 1 re" gives x from 12 to 18 and y from 94
            // to 96. The flip makes y + h the lower edge.
            squares.push_back({left + x * scale, top - (y + h) * scale, left + (x + w) * scale, top - y * scale});
        }
        words.push_back(word);
    }
    return squares;
}

TEST(QrDrawing, FillsSquaresInsideThePlaceWithItsMargin) {
    const QrPlace place{44, 40, 68};
    const Result<std::string> drawing = QrDrawing("https://ecole.example.fr/verif?c=7K3M-Q9XD-2B4H-R8VW", place);
    ASSERT_TRUE(drawing.ok()) << drawing.reason();
    EXPECT_TRUE(drawing->starts_with("q 0 g ")) << "black";
    EXPECT_TRUE(drawing->ends_with("\nf Q")) << "filled, no stroke, no picture";
    EXPECT_EQ(drawing->find("Do"), std::string::npos);
    const std::vector<std::array<double, 4>> squares = Squares(drawing.value());
    // Without a rectangle the loop below would pass unnoticed and front() would have nothing to
    // return.
    ASSERT_FALSE(squares.empty());
    // Version 4 at level M: 33 modules, and four of margin each side.
    const double module = 68.0 / 41;
    // The place spans 44 to 112 across and 40 to 108 up; one module is about 1.66 points, so the
    // margin takes about 6.6 on each side. The small tolerance covers coordinates that went
    // through decimal text.
    for (const auto& [x0, y0, x1, y1] : squares) {
        EXPECT_GE(x0, 44 + 4 * module - 1e-3);
        EXPECT_LE(x1, 112 - 4 * module + 1e-3);
        EXPECT_GE(y0, 40 + 4 * module - 1e-3);
        EXPECT_LE(y1, 108 - 4 * module + 1e-3);
    }
    // The finder pattern's top row, top left: seven modules.
    EXPECT_NEAR(squares.front()[2] - squares.front()[0], 7 * module, 1e-3);
    EXPECT_NEAR(squares.front()[3], 108 - 4 * module, 1e-3);
}

TEST(QrDrawing, RefusesATextTooLongForTheCodeOrForThePlace) {
    // 3000 bytes are more than even the largest QR code holds, so a generous place of 500 points
    // does not help.
    const Result<std::string> tooLong = QrDrawing(std::string(3000, 'a'), {0, 0, 500});
    ASSERT_FALSE(tooLong.ok());
    EXPECT_NE(tooLong.reason().find("ne peut pas être fait : l’adresse est trop longue"), std::string::npos);
    // This address needs 41 modules with its margin, as in the test above; in 30 points each would
    // be about 0.73 points wide. The text fits a code here, and only the place is too small.
    const Result<std::string> tooFine = QrDrawing("https://ecole.example.fr/verif?c=7K3M-Q9XD-2B4H-R8VW", {0, 0, 30});
    ASSERT_FALSE(tooFine.ok());
    EXPECT_NE(tooFine.reason().find("serait trop fin pour sa place de 30 points : raccourcissez l’adresse, ou "
                                    "agrandissez la place « QR » du modèle"),
              std::string::npos)
        << tooFine.reason();
}

// The data of the last content stream of `page`, the drawing over it.
std::string LastContent(const pdf::ClassicFile& file, const Object& page) {
    // /Contents has to be an array here, which is how a page looks once a drawing was put over it;
    // streams are painted in array order, so the last lies on top.
    return std::string(file.ReadStream(page.Find("/Contents")->items.back().number).data);
}

TEST(QrDrawing, GoesOverTheCertificatesPageAndOverEachPageOfABatch) {
    const std::string form = test::ClassicPdf(test::SmallFormObjects());
    const Result<std::string> certificate = WithPageDrawing(form, "0 0 1 1 re f");
    ASSERT_TRUE(certificate.ok()) << certificate.reason();
    // The form's bytes come first and unchanged: the drawing is appended as an update.
    EXPECT_TRUE(certificate->starts_with(form));
    {
        const pdf::ClassicFile file(certificate.value());
        const Object page = file.Read(3);
        // The first stream saves the graphics state and the last restores it before drawing.
        // Otherwise a transformation or colour left behind by the page's own content would carry
        // over into the drawing.
        ASSERT_EQ(page.Find("/Contents")->items.size(), 3u) << "q, its own, then the drawing";
        EXPECT_EQ(page.Find("/Contents")->items[1].number, 4u);
        EXPECT_EQ(LastContent(file, page), "Q\n0 0 1 1 re f") << "after the page's own state is undone";
    }

    // The drawings go to the pages by position, and their number must equal the page count.
    const Result<std::string> batch = MakeBatchForm(form, 3, {"(un) Tj", "(deux) Tj", "(trois) Tj"});
    ASSERT_TRUE(batch.ok()) << batch.reason();
    const pdf::ClassicFile file(batch.value());
    // Object 2 is still the page tree, now with three kids; their numbers are read from /Kids
    // instead of being assumed.
    const Object pages = file.Read(2);
    ASSERT_EQ(pages.Find("/Kids")->items.size(), 3u);
    const char* drawings[] = {"Q\n(un) Tj", "Q\n(deux) Tj", "Q\n(trois) Tj"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Object page = file.Read(pages.Find("/Kids")->items[i].number);
        EXPECT_EQ(LastContent(file, page), drawings[i]) << "page " << i + 1 << " has its own row's";
        // The content stream, object 4, is referenced by each of the three pages and not copied.
        EXPECT_EQ(page.Find("/Contents")->items[1].number, 4u) << "and shares the form's drawing";
    }
    EXPECT_FALSE(MakeBatchForm(form, 3, {"(un) Tj"}).ok()) << "a drawing for each page, or none";
}

}  // namespace
}  // namespace tamsel
