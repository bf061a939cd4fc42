/*
 * Writes a complete small PDF in one pass, noting where each object starts so that the
 * cross-reference table can follow, and formats the numbers such files contain.
 */
#include "pdf/pdf_writing.h"

#include <charconv>

namespace tamsel::design {

std::string PdfOfObjects(const std::vector<std::string>& objects) {
    // Appended piece by piece: MinGW's GCC 12 takes a temporary + a literal
    // for an overlapping copy.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object's number is written, as an entry must point at that number. The
        // header is 15 bytes long, so the first entry reads 0000000015.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1);
        pdf += " 0 obj\n";
        pdf += objects[i];
        pdf += "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 ";
    // Entry 0, the head of the free list, counts too: three objects give "0 4" here and /Size 4
    // below.
    pdf += std::to_string(objects.size() + 1);
    pdf += "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        // Padding to ten digits gives each entry the 20 bytes, line end included, by which readers
        // find the n-th one without scanning.
        pdf.append(10 - number.size(), '0');
        pdf += number;
        pdf += " 00000 n \n";
    }
    pdf += "trailer\n<< /Size ";
    pdf += std::to_string(objects.size() + 1);
    pdf += " /Root 1 0 R >>\nstartxref\n";
    pdf += std::to_string(xref);
    pdf += "\n%%EOF\n";
    return pdf;
}

// Keeps trailing zeros: 2.5 with two decimals gives "2.50". A value whose text does not fit the
// buffer gives "0".
std::string DecimalText(double value, int decimals) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : "0";
}

}  // namespace tamsel::design
