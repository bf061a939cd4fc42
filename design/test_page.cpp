/*
 * Builds a one-page PDF by hand, as drawing operators in a text, and writes it to disk.
 * MakeTestPage checks the page's size, has TestPagePdf compose the frames, the ruler and the
 * caption, then moves the finished file to its name. Boxes are measured in millimetres from the
 * top, while PDF counts points from the bottom, so frames are turned over as they are drawn; the
 * ruler is measured from the bottom already.
 */
#include "design/test_page.h"

#include "base/french_text.h"
#include "folders/paths.h"
#include "folders/temporary_files.h"
#include "generation/utf8.h"
#include "pdf/pdf_writing.h"
#include "platform/platform.h"

namespace tamsel::design {
namespace {

constexpr double kCaptionSize = 9;  // points
constexpr double kNumberSize = 7;
// Points from one caption baseline to the next.
constexpr double kLineGap = 11;
// Helvetica's digits are 0.556 of an em wide.
constexpr double kDigitWidth = 0.556;

// Each entry is drawn as one line, with no wrapping. A character that WinAnsiString does not map
// would print as a question mark.
const char* const kCaption[] = {
    "Page d’essai de l’imprimante : imprimez-la à 100 % (taille réelle),",
    "sans « ajuster à la page ». La règle doit mesurer 10 cm.",
    "Posée sur un diplôme, chaque cadre doit tomber sur sa case ; sinon,",
    "mesurez l’écart et donnez-le à tamsel-modele (--decalage X,Y en mm).",
};

// PDF's default unit is 1/72 inch: a width of 297 mm is about 841.89 points.
std::string Points(double millimetres) { return DecimalText(millimetres * kPointsPerMillimetre, 2); }

// A PDF string in the font's WinAnsi encoding: the caption's French
// letters are all in it.
std::string WinAnsiString(std::string_view utf8) {
    std::string text = "(";
    for (const char32_t c : DecodeUtf8(utf8)) {
        // Parentheses delimit a PDF string and the backslash escapes, so the caption's "(taille
        // réelle)" needs a backslash before each parenthesis.
        if (c == U'(' || c == U')' || c == U'\\') text += '\\';
        // The typographic apostrophe has code 0x92 in WinAnsi, far from its Unicode number. From
        // 0xA0 to 0xFF the two agree, so « and é pass unchanged; 0x80 to 0x9F are left out because
        // WinAnsi has other characters there.
        if (c == U'\u2019') {
            text += '\x92';
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            text += static_cast<char>(c);
        } else {
            text += '?';
        }
    }
    return text + ")";
}

// The position is the left end of the text's baseline. /F1 must be the font name that the page's
// resources declare in TestPagePdf.
std::string TextAt(double xPoints, double yPoints, double size, std::string_view utf8) {
    return "BT /F1 " + DecimalText(size, 2) + " Tf " + DecimalText(xPoints, 2) + " " + DecimalText(yPoints, 2) +
           " Td " + WinAnsiString(utf8) + " Tj ET\n";
}

// The frame of `box` on a page `pageHeight` high.
std::string Frame(const Box& box, double pageHeight) {
    // The re operator starts from the lower left corner: on a page 210 high, a box at y 150 and 12
    // high has its bottom 48 mm from the page's bottom.
    return Points(box.x) + " " + Points(pageHeight - box.y - box.height) + " " + Points(box.width) + " " +
           Points(box.height) + " re S\n";
}

// A millimetre tick, a longer one each half centimetre, longest at each
// centimetre, under its number.
std::string Ruler() {
    std::string drawing = "0.3 w\n" + Points(kRulerLeft) + " " + Points(kRulerBottom) + " m " +
                          Points(kRulerLeft + kRulerLength) + " " + Points(kRulerBottom) + " l S\n";
    // The end is included, so 100 mm take 101 ticks. Multiples of 10 are tested before those of 5,
    // which they also are.
    for (int mm = 0; mm <= kRulerLength; ++mm) {
        const double length = mm % 10 == 0 ? 5 : mm % 5 == 0 ? 3.5 : 2;
        drawing += Points(kRulerLeft + mm) + " " + Points(kRulerBottom) + " m " + Points(kRulerLeft + mm) + " " +
                   Points(kRulerBottom + length) + " l S\n";
    }
    for (int cm = 0; cm <= kRulerLength / 10; ++cm) {
        const std::string number = std::to_string(cm);
        // Half the number's width, taken off to centre it on its tick: for "10", 2 × 0.556 × 7 /
        // 2, about 3.9 points.
        const double halfWidth = static_cast<double>(number.size()) * kDigitWidth * kNumberSize / 2;
        // The numbers stand 6 mm above the ruler's line, clear of the longest ticks, which are 5
        // mm.
        drawing += TextAt((kRulerLeft + 10 * cm) * kPointsPerMillimetre - halfWidth,
                          (kRulerBottom + 6) * kPointsPerMillimetre, kNumberSize, number);
    }
    drawing += TextAt((kRulerLeft + kRulerLength + 3) * kPointsPerMillimetre, (kRulerBottom + 6) * kPointsPerMillimetre,
                      kNumberSize, "cm");
    return drawing;
}

}  // namespace

// Frames the name, the date and the extra boxes; pictures get no frame.
std::string TestPagePdf(PageSize page, const Placement& placement) {
    std::string content =
        "0 0 0 RG 0 0 0 rg 0.5 w\n" + Frame(placement.name.box, page.height) + Frame(placement.date.box, page.height);
    for (const ExtraBox& extra : placement.extras) content += Frame(extra.placement.box, page.height);
    content += Ruler();
    // The first line's baseline is 12 mm below the top edge; the later ones go down by
    // subtraction, since y grows upwards.
    double baseline = page.height * kPointsPerMillimetre - 12 * kPointsPerMillimetre;
    for (const char* line : kCaption) {
        content += TextAt(kRulerLeft * kPointsPerMillimetre, baseline, kCaptionSize, line);
        baseline -= kLineGap;
    }
    // The references such as "4 0 R" count the objects by their place in this list, so adding or
    // reordering one means renumbering them. PrintScaling None asks the viewer not to scale the
    // page when printing, which would falsify the ruler. Length is the content's size in bytes,
    // its last line break included.
    return PdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences << /PrintScaling /None >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(page.width) + " " + Points(page.height) +
            "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    });
}

Status MakeTestPage(PageSize page, const Placement& placement, const std::string& fileName) {
    if (page.width < kSmallestTestPage.width || page.height < kSmallestTestPage.height) {
        return Problem{"la page d’essai " + Quoted(fileName) + " n’a pas été faite : la page du dessin mesure " +
                       MillimetresText(page.width) + " × " + MillimetresText(page.height) +
                       " mm, et la règle de 10 cm et sa légende demandent au moins " +
                       MillimetresText(kSmallestTestPage.width) + " × " + MillimetresText(kSmallestTestPage.height) +
                       " mm."};
    }
    // The PDF is written under a temporary name in the target's own folder and takes the final
    // name only once complete, so a failed write does not touch a file already there.
    Temporary written(TemporaryNames().Next(FolderOf(fileName), ".pdf"));
    try {
        platform::NewFile file(written.name());
        file.Write(TestPagePdf(page, placement));
        // Closed before the move, and inside the try so that a FileError from closing is reported
        // too.
        file.Close();
    } catch (const platform::FileError& error) {
        return Problem{"impossible d’écrire la page d’essai " + Quoted(fileName) + " : " + error.reason() + "."};
    }
    return written.MoveTo(fileName);
}

}  // namespace tamsel::design
