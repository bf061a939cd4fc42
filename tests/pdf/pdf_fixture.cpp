/*
 * Builds small PDF files as strings, so that a test can state its input as plain object texts.
 * Byte offsets are taken while the body grows, the cross-reference table is gathered beside it and
 * set behind the last object, and startxref tells where that table begins. An update leaves the
 * earlier bytes alone and appends its objects with a table of their own, chained to the previous
 * one by /Prev.
 */
#include "tests/pdf/pdf_fixture.h"

#include <algorithm>
#include <cstdio>

namespace tamsel::test {
namespace {

// An entry has to be exactly twenty bytes, as readers reach entry n by multiplying. The first
// object, behind the 15-byte header, gives "0000000015 00000 n " and the line feed.
std::string Entry(std::size_t offset) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    return entry;
}

// The last startxref belongs to the newest update; 10 skips the word and its line feed.
std::size_t LastCrossReference(const std::string& pdf) { return std::stoul(pdf.substr(pdf.rfind("startxref") + 10)); }

}  // namespace

std::string ClassicPdf(const std::vector<std::string>& objects, const std::string& trailer) {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        table += Entry(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    return pdf + table + "trailer\n<< " + trailer + " /Size " + std::to_string(objects.size() + 1) +
           " >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

std::string WithUpdate(const std::string& pdf, const std::map<unsigned, std::string>& objects,
                       const std::string& trailer) {
    std::string updated = pdf;
    std::string table = "xref\n";
    unsigned size = 0;
    for (const auto& [number, text] : objects) {
        // One subsection per object, so the numbers may have gaps.
        table += std::to_string(number) + " 1\n" + Entry(updated.size());
        updated += std::to_string(number) + " 0 obj\n" + text + "\nendobj\n";
        size = std::max(size, number + 1);
    }
    const std::size_t start = updated.size();
    // /Size must not shrink: updating only object 2 of three gives 3 here, while the earlier
    // trailer's 4 still holds.
    const std::size_t before = std::stoul(pdf.substr(pdf.find("/Size", pdf.rfind("trailer")) + 6));
    return updated + table + "trailer\n<< " + trailer + " /Size " +
           std::to_string(std::max<std::size_t>(size, before)) + " /Prev " + std::to_string(LastCrossReference(pdf)) +
           " >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

std::vector<std::string> SmallFormObjects() {
    return {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Annots [6 0 R 7 0 R] >>",
        "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream",
        "<< /FT /Tx /T (Nom) /Ff 1 /Kids [6 0 R 7 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 5 0 R /Rect [0 0 90 20] /F 4 /DA (/A 0 Tf 0 g) /Q 1 >>",
        "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 5 0 R /Rect [0 0 90 20] /F 644 /DA (/B 0 Tf 1 g) /MK << >> "
        ">>",
    };
}

}  // namespace tamsel::test
