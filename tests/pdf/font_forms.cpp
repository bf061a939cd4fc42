/*
 * Builds one-page PDF forms in memory around a single hand-made TrueType program that three font
 * dictionaries share. The program is put together table by table, embedded as object 4, deflated
 * or not, and followed by the fonts, then by the fields and their widgets. An object's number is
 * its place in the vector plus one, so references are worked out from the vector's size just
 * before the push they announce; a push in between would make them wrong. The page and the catalog
 * list those numbers and are therefore filled in last, before ClassicPdf makes the file.
 */
#include "tests/pdf/font_forms.h"

#include <zlib.h>

#include <cstdint>
#include <map>

#include "tests/pdf/pdf_fixture.h"

namespace tamsel::test {
namespace {

// High byte first, as TrueType stores its numbers: 0xF000 becomes F0 00. Bits above the sixteenth
// are dropped.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// A character map of format 6: the glyphs of the codes from `first` on.
std::string TrimmedMap(std::uint32_t first, const std::vector<std::uint16_t>& glyphs) {
    std::string map;
    Put16(map, 6);
    // The length counts the five 16-bit header fields and two bytes a glyph: 18 for the symbol
    // map's four glyphs.
    Put16(map, static_cast<std::uint32_t>(10 + 2 * glyphs.size()));
    Put16(map, 0);
    Put16(map, first);
    Put16(map, static_cast<std::uint32_t>(glyphs.size()));
    for (const std::uint16_t glyph : glyphs) Put16(map, glyph);
    return map;
}

// The program of every fixture font: glyphs 0 and 1 with an outline (any
// bytes: only their length is read), glyph 2 empty; a Unicode map for the
// printable ASCII characters and a symbol map for OnlyA's and OnlyB's codes.
std::string FontProgram() {
    const std::string outline(12, '\x01');
    std::map<std::string, std::string> tables;
    tables["glyf"] = outline + outline;
    std::string& loca = tables["loca"];
    // Glyph i runs from entry i to entry i + 1, so three glyphs take four entries. The last two
    // are equal, which makes glyph 2 empty. Short offsets are stored halved (0, 6, 12, 12), so an
    // outline's length must be even.
    for (const std::uint32_t offset : {0u, 12u, 24u, 24u}) Put16(loca, offset / 2);
    std::string& head = tables["head"];
    head.assign(54, '\0');  // short offsets in 'loca'
    std::string& maxp = tables["maxp"];
    Put32(maxp, 0x00005000);
    Put16(maxp, 3);
    std::vector<std::uint16_t> ascii(0x7F - 0x20, 1);
    ascii[0] = 2;  // the space
    const std::string unicode = TrimmedMap(0x20, ascii);
    // Code c of a symbolic font is looked up at 0xF000 + c: 0 gives the box, 1 the outline, 2 and
    // 3 the empty glyph.
    const std::string symbol = TrimmedMap(0xF000, {0, 1, 2, 2});
    std::string& cmap = tables["cmap"];
    Put16(cmap, 0);
    Put16(cmap, 2);
    // An offset of 0 marks the Unicode map, which follows the symbol map: 20 + 18 = 38. The symbol
    // map starts at 20, after 4 bytes of header and two records of 8.
    for (const auto& [platform, encoding, offset] : {std::tuple{3u, 0u, 20u}, std::tuple{3u, 1u, 0u}}) {
        Put16(cmap, platform);
        Put16(cmap, encoding);
        Put32(cmap, offset == 0 ? static_cast<std::uint32_t>(20 + symbol.size()) : offset);
    }
    cmap += symbol + unicode;

    std::string font;
    Put32(font, 0x00010000);
    Put16(font, static_cast<std::uint32_t>(tables.size()));
    Put16(font, 0);
    Put16(font, 0);
    Put16(font, 0);
    std::string data;
    const std::size_t start = 12 + 16 * tables.size();
    // std::map yields the tags in sorted order, as the table directory needs them. Offsets count
    // from the start of the font: five tables put the first at 12 + 5 * 16 = 92. Lengths are noted
    // before the padding, which keeps each table on a multiple of four.
    for (const auto& [tag, bytes] : tables) {
        font += tag;
        Put32(font, 0);
        Put32(font, static_cast<std::uint32_t>(start + data.size()));
        Put32(font, static_cast<std::uint32_t>(bytes.size()));
        data += bytes;
        while (data.size() % 4 != 0) data += '\0';
    }
    return font + data;
}

std::string Appearance(const FixtureWidget& widget) {
    return "/DA (/" + widget.font + " " + std::to_string(widget.size) + " Tf 0 g) " + widget.more;
}

}  // namespace

std::string Compressed(const std::string& bytes) {
    // First the largest size the result can take; compress then sets it to the size used, and the
    // string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    out.resize(size);
    return out;
}

std::string FontForm(const std::vector<FixtureField>& fields, bool compressed) {
    const std::string program = compressed ? Compressed(FontProgram()) : FontProgram();
    std::string widths = "[";
    for (int code = 0; code < 256; ++code) widths += " 600";
    widths += "]";
    const std::string simple = "/Type /Font /Subtype /TrueType /FirstChar 0 /LastChar 255 /Widths " + widths;
    std::vector<std::string> objects = {
        "",  // the catalog, once the fields are numbered
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "",  // the page, once the widgets are numbered
        "<< /Length " + std::to_string(program.size()) + (compressed ? " /Filter /FlateDecode" : "") + " >>\nstream\n" +
            program + "\nendstream",
        "<< /Type /FontDescriptor /FontName /Fixture /Flags 4 /FontBBox [0 -200 1000 800] /FontFile2 4 0 R >>",
        "<< /Type /FontDescriptor /FontName /Fixture /Flags 32 /FontBBox [0 -200 1000 800] /FontFile2 4 0 R >>",
        "<< " + simple + " /BaseFont /Fixture /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
        "<< " + simple + " /BaseFont /Fixture /Encoding << /Differences [1 /A /space /z] >> /FontDescriptor 5 0 R >>",
        "<< " + simple + " /BaseFont /Fixture /Encoding << /Differences [1 /B] >> /FontDescriptor 5 0 R >>",
    };
    const auto reference = [](std::size_t number) { return std::to_string(number) + " 0 R"; };
    std::string top;
    std::string annotations;
    for (const FixtureField& field : fields) {
        const std::size_t dot = field.name.find('.');
        const std::string own = dot == std::string::npos ? field.name : field.name.substr(dot + 1);
        std::size_t parent = 0;
        if (dot != std::string::npos) {
            // The parent is pushed now and its field right after it, hence parent + 1. Object
            // numbers start at 1, so 0 can stand for no parent.
            parent = objects.size() + 1;
            objects.push_back("<< /T (" + field.name.substr(0, dot) + ") /Kids [" + reference(parent + 1) + "] >>");
            top.append(" ").append(reference(parent));
        } else {
            top.append(" ").append(reference(objects.size() + 1));
        }
        const std::string head =
            "/FT /Tx /T (" + own + ")" + (parent != 0 ? " /Parent " + reference(parent) : std::string());
        if (field.widgets.size() == 1) {
            annotations.append(" ").append(reference(objects.size() + 1));
            objects.push_back("<< " + head + " /Subtype /Widget /Rect " + field.rect + " " +
                              Appearance(field.widgets[0]) + " >>");
            continue;
        }
        // The widgets are pushed straight after their field, so their numbers are known in
        // advance: a field that becomes object 10 with two widgets has the kids 11 and 12.
        const std::size_t number = objects.size() + 1;
        std::string kids;
        for (std::size_t i = 0; i < field.widgets.size(); ++i) kids.append(" ").append(reference(number + 1 + i));
        objects.push_back("<< " + head + " /Kids [" + kids + " ] >>");
        for (const FixtureWidget& widget : field.widgets) {
            annotations.append(" ").append(reference(objects.size() + 1));
            objects.push_back("<< /Type /Annot /Subtype /Widget /Parent " + reference(number) + " /Rect " + field.rect +
                              " " + Appearance(widget) + " >>");
        }
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [" + annotations + " ] >>";
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + top +
                 " ] /DR << /Font << /Ascii 7 0 R /OnlyA 8 0 R /OnlyB 9 0 R >> >> /DA (/Ascii 12 Tf 0 g) >> >>";
    return ClassicPdf(objects);
}

std::string CertificateForm(const std::string& nameFont, const std::string& dateFont, int dateSize) {
    return FontForm({{"TextBox", {{nameFont}}, "[0 0 400 40]"}, {"TextBox1", {{dateFont, dateSize}}, "[0 0 100 20]"}});
}

}  // namespace tamsel::test
