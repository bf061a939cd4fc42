/*
 * Builds whole workbooks in memory, so that a test can ask for a good file or damage one at known
 * offsets. MakeXlsx and MakeOds write a workbook's XML around the inner markup of its sheets and
 * hand the parts to MakeZip, which lays out the entries, the directory and the end record and
 * packs data through Deflated. OdsRow makes markup to put inside a sheet and escapes its cells'
 * text. Sheet names and inner markup go in as they are, so the caller must write them as valid
 * XML. Nothing is kept from one call to the next.
 */
#include "tests/list/workbook_fixture.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace tamsel::test {
namespace {

// Appends the lowest byte first, as zip stores numbers: 20 on two bytes gives 14 00. Bits beyond
// `width` are dropped, and `width` must not pass 4, the size of the value.
void Put(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Enough for text between two tags. Quotes pass unchanged, so the result is not meant for an
// attribute's value. Going byte by byte does no harm to UTF-8, whose longer sequences never
// contain '<' or '&'.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string Deflated(const std::string& bytes) {
    z_stream stream{};
    // The negative window size asks for raw deflate data, without zlib's own header and checksum,
    // which is the form a zip entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives the most that these settings can produce, so the single call with
    // Z_FINISH below has room to end the stream. It has to come after deflateInit2, as the bound
    // depends on those settings.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    // zlib declares its input pointer without const but only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the upper bound to what was written. The total is read before
    // deflateEnd releases the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string MakeZip(const std::vector<ZipPart>& parts, Packing packing) {
    std::string archive;
    std::string directory;
    for (const ZipPart& part : parts) {
        // The "mimetype" part is stored whatever the packing, since OpenDocument wants its text
        // readable without inflating.
        const bool stored = packing == Packing::Stored || part.name == "mimetype";
        const bool sizesAfter = packing == Packing::DeflatedSizesAfter && !stored;
        const std::string data = stored ? part.bytes : Deflated(part.bytes);
        // Taken before the header is appended: it is where this entry starts, and the directory
        // below points back to it.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const auto size = static_cast<std::uint32_t>(part.bytes.size());
        const auto packed = static_cast<std::uint32_t>(data.size());
        const auto nameLength = static_cast<std::uint32_t>(part.name.size());
        // Bit 3 (0x008) says that the checksum and sizes follow the data, and bit 11 (0x800) that
        // the name is in UTF-8.
        const std::uint32_t flags = sizesAfter ? 0x808 : 0;
        const std::uint32_t method = stored ? 0 : 8;
        // The order and widths of these fields fix the offsets that tests patch: the unpacked size
        // falls at 22 here, and at 24 in the directory entry, whose flags are at 8.
        Put(archive, 0x04034b50, 4);
        Put(archive, 20, 2);
        Put(archive, flags, 2);
        Put(archive, method, 2);
        Put(archive, 0, 4);  // time and date
        // With the sizes after the data, these three fields are zero, and a reader must take the
        // values from the directory or from the record behind the data.
        Put(archive, sizesAfter ? 0 : Crc(part.bytes), 4);
        Put(archive, sizesAfter ? 0 : packed, 4);
        Put(archive, sizesAfter ? 0 : size, 4);
        Put(archive, nameLength, 2);
        Put(archive, 0, 2);
        archive += part.name + data;
        // The record behind the data repeats the checksum and both sizes, after a signature of its
        // own.
        if (sizesAfter) {
            Put(archive, 0x08074b50, 4);
            Put(archive, Crc(part.bytes), 4);
            Put(archive, packed, 4);
            Put(archive, size, 4);
        }
        // The directory has the true checksum and sizes in either packing. It grows in a separate
        // string because it must follow the last entry.
        Put(directory, 0x02014b50, 4);
        Put(directory, 20, 2);
        Put(directory, 20, 2);
        Put(directory, flags, 2);
        Put(directory, method, 2);
        Put(directory, 0, 4);
        Put(directory, Crc(part.bytes), 4);
        Put(directory, packed, 4);
        Put(directory, size, 4);
        Put(directory, nameLength, 2);
        Put(directory, 0, 2);  // extra
        Put(directory, 0, 2);  // comment
        Put(directory, 0, 2);  // disk
        Put(directory, 0, 2);  // internal attributes
        Put(directory, 0, 4);  // external attributes
        Put(directory, offset, 4);
        directory += part.name;
    }
    // Noted before the directory is appended, as the end record must say where it starts.
    const auto directoryStart = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put(archive, 0x06054b50, 4);
    Put(archive, 0, 4);
    // The count is written twice, for this disk and for the whole archive. Two bytes hold it, so
    // the parts must not pass 65535.
    Put(archive, static_cast<std::uint32_t>(parts.size()), 2);
    Put(archive, static_cast<std::uint32_t>(parts.size()), 2);
    Put(archive, static_cast<std::uint32_t>(directory.size()), 4);
    Put(archive, directoryStart, 4);
    // A comment of length zero, so the end record is 22 bytes and closes the archive.
    Put(archive, 0, 2);
    return archive;
}

std::string MakeXlsx(const std::vector<Sheet>& sheets, const std::string& sharedStrings, const std::string& styles,
                     const std::string& workbookProperties) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string packageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<ZipPart> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"" + packageRelationships +
                            "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}};
    // The main namespace has the prefix x here and is the default one in the sheets, and the
    // relationships use rel. A reader that matched prefixes and not namespaces would find nothing.
    std::string workbook = "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"" + main + "\" xmlns:rel=\"" + relationships +
                           "\"><x:workbookPr " + workbookProperties + "/><x:sheets>";
    std::string links = "<?xml version=\"1.0\"?><Relationships xmlns=\"" + packageRelationships + "\">";
    // The sheets' parts are numbered backwards: only the relationships say
    // which part is which sheet.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Sheet ids start at rId10, which keeps them clear of rId1 and rId2 for the strings and
        // styles below.
        const std::string id = "rId" + std::to_string(i + 10);
        // With three sheets, the first goes into sheet3.xml and the last into sheet1.xml.
        const std::string part = "worksheets/sheet" + std::to_string(sheets.size() - i) + ".xml";
        workbook += "<x:sheet name=\"" + sheets[i].name + "\" sheetId=\"" + std::to_string(i + 1) + "\" rel:id=\"" +
                    id + "\"/>";
        links += "<Relationship Id=\"" + id + "\" Type=\"" + relationships + "/worksheet\" Target=\"" + part + "\"/>";
        parts.push_back({"xl/" + part, "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\">" + sheets[i].inside +
                                           "</worksheet>"});
    }
    workbook += "</x:sheets></x:workbook>";
    // An empty argument leaves out both the part and its link, so a workbook without shared
    // strings or styles can be tested.
    if (!sharedStrings.empty()) {
        links +=
            "<Relationship Id=\"rId1\" Type=\"" + relationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back(
            {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"});
    }
    if (!styles.empty()) {
        // This target is a path from the root of the package, while the others are relative to
        // xl/. Both forms thus have to be resolved.
        links += "<Relationship Id=\"rId2\" Type=\"" + relationships + "/styles\" Target=\"/xl/styles.xml\"/>";
        parts.push_back(
            {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>"});
    }
    links += "</Relationships>";
    // Added last because the links are only complete once the optional parts are known.
    parts.push_back({"xl/workbook.xml", workbook});
    parts.push_back({"xl/_rels/workbook.xml.rels", links});
    return MakeZip(parts);
}

std::string MakeOds(const std::vector<Sheet>& sheets) {
    // The prefixes office, table and t are a contract with the tests, whose row markup uses them
    // without declaring them.
    std::string content =
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";
    for (const Sheet& sheet : sheets) {
        content += "<table:table table:name=\"" + sheet.name + "\">" + sheet.inside + "</table:table>";
    }
    content += "</office:spreadsheet></office:body></office:document-content>";
    // "mimetype" has to stay the first part. The others are written with their sizes after the
    // data, so each workbook made here tests that form too.
    return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml", content},
                    {"META-INF/manifest.xml", "<?xml version=\"1.0\"?><manifest/>"}},
                   Packing::DeflatedSizesAfter);
}

std::string OdsRow(const std::vector<std::string>& cells) {
    std::string row = "<table:table-row>";
    for (const std::string& cell : cells) {
        // An empty string gives a cell without a paragraph. It still holds its column: "" and
        // "Petit" leave Petit in the second.
        row += cell.empty() ? "<table:table-cell/>"
                            : "<table:table-cell office:value-type=\"string\"><t:p>" + Escaped(cell) +
                                  "</t:p></table:table-cell>";
    }
    return row + "</table:table-row>";
}

}  // namespace tamsel::test
