// The sheets of an Office Open XML workbook (.xlsx): the workbook's part is
// found through the package's relationships, its sheets through its own;
// cells are shown through the shared strings and the number formats of the
// styles.

#include <charconv>
#include <map>
#include <optional>

#include "list/number_format.h"
#include "list/sheet_grid.h"
#include "list/xml_reader.h"

namespace tamsel {
namespace {

constexpr std::string_view kRelationshipSpaces[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships"};

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// The whole text has to be digits: "12" gives 12, while "", "-1", "12a" or a number too large for
// size_t give no value, and each caller decides what that means.
std::optional<std::size_t> Number(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsTrue(const char* value) {
    return value != nullptr && (std::string_view(value) == "1" || std::string_view(value) == "true");
}

// The part `target` names from the folder `base` ("xl/"), as a path in the
// archive.
std::string ResolvePart(std::string_view base, std::string_view target) {
    // A target that starts with a slash counts from the archive's root, another from `base`.
    // "../xl/styles.xml" from "xl/" becomes "xl/../xl/styles.xml"; the ".." takes the first "xl"
    // away, which leaves "xl/styles.xml". A ".." with nothing left to take away is dropped, so the
    // path cannot climb above the root.
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : std::string(base) + std::string(target);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& part : parts) resolved += (resolved.empty() ? "" : "/") + part;
    return resolved;
}

// Keeps the final slash, as ResolvePart joins folder and target without adding one; a part at the
// root gives an empty folder.
std::string FolderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(part.substr(0, name)) + "_rels/" + std::string(part.substr(name)) + ".rels";
}

// Strings keep characters XML cannot hold as _xHHHH_.
std::string Unescaped(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "_x0041_" gives "A"; without four hexadecimal digits and the closing underscore, the
        // characters are copied as they are. The underscore that "_x005F_" gives is not scanned
        // again, so "_x005F_x0041_" comes out as "_x0041_", which is how a text holds such a
        // sequence literally.
        if (text.compare(i, 2, "_x") == 0 && i + 7 <= text.size() && text[i + 6] == '_') {
            unsigned code = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
            if (error == std::errc() && end == text.data() + i + 6) {
                if (code == '\r') {
                    // dropped: a line end is LF inside
                } else if (code < 0x80) {
                    out += static_cast<char>(code);
                } else {
                    // From 0x80 on, a character takes more than one byte in UTF-8, so a single
                    // char cannot hold it and the escape stays as written.
                    out += text.substr(i, 7);
                }
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct Relationship {
    std::string type;
    std::string target;
};

class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(std::string base) : base_(std::move(base)) {}

    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        if (name.local != "Relationship") return {};
        const char* id = attributes.Find("", "Id");
        const char* type = attributes.Find("", "Type");
        const char* target = attributes.Find("", "Target");
        const char* mode = attributes.Find("", "TargetMode");
        // An external target lies outside the archive and cannot be a part of the workbook. A
        // relationship without a type is kept all the same, since a sheet finds its part by id
        // alone.
        if (id == nullptr || target == nullptr || (mode != nullptr && std::string_view(mode) == "External")) return {};
        byId[id] = {type == nullptr ? "" : type, ResolvePart(base_, target)};
        return {};
    }
    Status End(const XmlName&) override { return {}; }
    Status Text(std::string_view) override { return {}; }

    // The target of the first relationship whose type ends with `type`.
    std::optional<std::string> OfType(std::string_view type) const {
        // The map is sorted by id as text, so the first match is the smallest id, "rId10" before
        // "rId2", not the first in the file. Comparing only the end of the type accepts both
        // families of relationship addresses.
        for (const auto& [id, relationship] : byId) {
            if (EndsWith(relationship.type, type)) return relationship.target;
        }
        return std::nullopt;
    }

    std::map<std::string, Relationship> byId;

private:
    std::string base_;
};

struct SheetEntry {
    std::string name;
    std::string relationship;
};

class WorkbookHandler : public XmlHandler {
public:
    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        // The root element tells a workbook from other Office documents: ReadWorkbook sends here
        // an archive that has [Content_Types].xml, and a text document has that entry too.
        if (!rootSeen_) {
            rootSeen_ = true;
            if (name.local != "workbook") return Problem{"ce document Office n’est pas un classeur de tableur"};
        }
        if (name.local == "workbookPr") date1904 = IsTrue(attributes.Find("", "date1904"));
        if (name.local == "sheet") {
            const char* sheetName = attributes.Find("", "name");
            const char* id = nullptr;
            for (const std::string_view space : kRelationshipSpaces) {
                if (id == nullptr) id = attributes.Find(space, "id");
            }
            // A sheet without a name or an id is still listed, so that the sheets' numbers hold;
            // its id is looked up only if that sheet is the one chosen.
            sheets.push_back({sheetName == nullptr ? "" : sheetName, id == nullptr ? "" : id});
        }
        return {};
    }
    Status End(const XmlName&) override { return {}; }
    Status Text(std::string_view) override { return {}; }

    std::vector<SheetEntry> sheets;
    bool date1904 = false;

private:
    bool rootSeen_ = false;
};

// The text of <t> elements, the phonetic runs (<rPh>) left out, as shared
// and inline strings hold it, runs of rich text joined.
class StringText {
public:
    void Start(const XmlName& name) {
        // A <t> inside <rPh> gives the pronunciation of the text beside it; without this count it
        // would be joined to the text itself.
        if (name.local == "rPh") ++phonetic_;
        if (name.local == "t" && phonetic_ == 0) inText_ = true;
    }
    void End(const XmlName& name) {
        if (name.local == "rPh") --phonetic_;
        if (name.local == "t") inText_ = false;
    }
    Status Text(std::string_view text) {
        if (!inText_) return {};
        if (text_.size() + text.size() > kLongestSheetText) {
            return Problem{"le classeur a un texte de plus de 128 Kio"};
        }
        text_.append(text);
        return {};
    }
    // Hands over the text gathered and leaves the buffer empty for the next string. Escapes are
    // resolved here and not in Text, because one could be split between two calls.
    std::string Take() {
        std::string text = Unescaped(std::move(text_));
        text_.clear();
        return text;
    }

private:
    std::string text_;
    int phonetic_ = 0;
    bool inText_ = false;
};

class SharedStringsHandler : public XmlHandler {
public:
    Status Start(const XmlName& name, const XmlAttributes&) override {
        text_.Start(name);
        return {};
    }
    Status End(const XmlName& name) override {
        text_.End(name);
        if (name.local != "si") return {};
        if (strings.size() >= kMostSheetCells) return Problem{"le classeur a plus d’un million de textes"};
        // Cells name a shared string by its position, so an empty <si> is stored too; skipping it
        // would shift the strings after it.
        strings.push_back(text_.Take());
        return {};
    }
    Status Text(std::string_view text) override { return text_.Text(text); }

    std::vector<std::string> strings;

private:
    StringText text_;
};

// A cell's format is found in two steps: its style number is a position in cellFormats, which
// gives a format id, and `formats` or the built-in table turns that id into a code.
class StylesHandler : public XmlHandler {
public:
    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        if (name.local == "cellXfs") inCellFormats_ = true;
        if (name.local == "numFmt") {
            const char* id = attributes.Find("", "numFmtId");
            const char* code = attributes.Find("", "formatCode");
            const std::optional<std::size_t> number = id == nullptr ? std::nullopt : Number(id);
            if (number && code != nullptr) formats[*number] = code;
        }
        // <xf> also occurs in the list of named styles, which cells do not index, so only those
        // under cellXfs count. One without a readable id takes 0 rather than being left out, to
        // keep the positions of the others.
        if (name.local == "xf" && inCellFormats_) {
            const char* id = attributes.Find("", "numFmtId");
            cellFormats.push_back(id == nullptr ? 0 : Number(id).value_or(0));
        }
        return {};
    }
    Status End(const XmlName& name) override {
        if (name.local == "cellXfs") inCellFormats_ = false;
        return {};
    }
    Status Text(std::string_view) override { return {}; }

    // The format code of the cell style `style`.
    std::string CodeOf(std::size_t style) const {
        const std::size_t id = style < cellFormats.size() ? cellFormats[style] : 0;
        const auto own = formats.find(id);  // the file's own, whatever its id
        if (own != formats.end()) return own->second;
        // Capped before the narrowing, or an id beyond the range of unsigned could wrap round to a
        // small one and take its format.
        return std::string(BuiltInNumberFormat(static_cast<unsigned>(std::min<std::size_t>(id, 1000))));
    }

    std::map<std::size_t, std::string> formats;
    std::vector<std::size_t> cellFormats;

private:
    bool inCellFormats_ = false;
};

// "BC12" as a column and row from 0.
bool ParseReference(std::string_view reference, std::size_t& row, std::size_t& column) {
    // For "BC12", B gives 2 and C gives 2 * 26 + 3 = 55, so the column is 54 and the row 11. The
    // letters have no zero, A counting as 1, hence the one taken off. A fifth letter is left to
    // Number, which refuses it, so `letters` stays small. Both results are written only on
    // success.
    std::size_t i = 0;
    std::size_t letters = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 4) {
        letters = letters * 26 + static_cast<std::size_t>(reference[i] - 'A' + 1);
        ++i;
    }
    const std::optional<std::size_t> number = Number(reference.substr(i));
    if (i == 0 || !number || *number == 0) return false;
    column = letters - 1;
    row = *number - 1;
    return true;
}

std::string IsoDateShown(std::string_view iso) {
    // "2024-03-05T08:30:00" gives "05/03/2024", the time left off; a text without the two hyphens
    // in place is given back unchanged.
    if (iso.size() >= 10 && iso[4] == '-' && iso[7] == '-') {
        return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" +
               std::string(iso.substr(0, 4));
    }
    return std::string(iso);
}

// Turns the cells of one sheet into the texts shown. Start places the cell and notes its type and
// style, Text gathers its raw value, and End converts that through Shown and stores it. The
// strings and styles are held by reference: both have to be read in full before the sheet is, and
// to outlive this handler.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const std::vector<std::string>& strings, const StylesHandler& styles, bool date1904)
        : strings_(strings), styles_(styles), date1904_(date1904) {}

    Status Start(const XmlName& name, const XmlAttributes& attributes) override {
        const std::string_view local = name.local;
        if (local == "row") {
            const char* r = attributes.Find("", "r");
            const std::optional<std::size_t> number = r == nullptr ? std::nullopt : Number(r);
            // The number of a row is optional: one without it, or with an unreadable one, follows
            // the row before. After r="5", index 4, it gets index 5.
            row_ = number && *number > 0 ? *number - 1 : nextRow_;
            nextRow_ = row_ + 1;
            nextColumn_ = 0;
        } else if (local == "c") {
            const char* r = attributes.Find("", "r");
            // Takes the row of the reference and is not used further: the enclosing <row> places
            // the cell. The column does come from the reference, and a cell without one follows
            // its neighbour, so after "C2" it lands in column 3. An unreadable reference is
            // refused, since its text could end up under another heading.
            std::size_t row = row_;
            column_ = nextColumn_;
            if (r != nullptr && !ParseReference(r, row, column_)) {
                return Problem{"la référence de cellule « " + std::string(r) + " » est illisible"};
            }
            nextColumn_ = column_ + 1;
            const char* type = attributes.Find("", "t");
            type_ = type == nullptr ? "n" : type;
            const char* style = attributes.Find("", "s");
            style_ = style == nullptr ? 0 : Number(style).value_or(0);
            value_.clear();
            inCell_ = true;
        } else if (local == "v" && inCell_) {
            inValue_ = true;
        } else if (local == "is" && inCell_) {
            inInline_ = true;
        } else if (local == "mergeCell") {
            const char* ref = attributes.Find("", "ref");
            if (ref != nullptr) AddMerge(ref);
        }
        if (inInline_) inline_.Start(name);
        return {};
    }

    Status End(const XmlName& name) override {
        if (inInline_) inline_.End(name);
        if (name.local == "v") inValue_ = false;
        if (name.local == "is") inInline_ = false;
        if (name.local != "c" || !inCell_) return {};
        inCell_ = false;
        Result<std::string> shown = Shown();
        if (!shown.ok()) return shown.problem();
        return grid.Set(row_, column_, std::move(shown.value()));
    }

    Status Text(std::string_view text) override {
        if (inInline_) return inline_.Text(text);
        if (!inValue_) return {};
        if (value_.size() + text.size() > kLongestSheetText)
            return Problem{"le classeur a un texte de plus de 128 Kio"};
        value_.append(text);
        return {};
    }

    SheetGrid grid;

private:
    Result<std::string> Shown() {
        if (type_ == "s") {
            // The value is a position from 0 in the shared strings, so with 10 strings "9" is the
            // last accepted.
            const std::optional<std::size_t> index = Number(value_);
            if (!index || *index >= strings_.size()) return Problem{"une cellule renvoie à un texte qui n’existe pas"};
            return strings_[*index];
        }
        if (type_ == "inlineStr") return inline_.Take();
        if (type_ == "str" || type_ == "e") return Unescaped(value_);
        if (type_ == "b") return value_.empty() ? std::string() : std::string(value_ == "1" ? "VRAI" : "FAUX");
        if (type_ == "d") return IsoDateShown(value_);
        if (value_.empty()) return std::string();
        double number = 0;
        // from_chars takes a point as the decimal mark whatever the locale, as the file writes it.
        // A value it cannot read to the end is shown as it stands instead of being refused.
        const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
        if (error != std::errc() || end != value_.data() + value_.size()) return value_;
        return FormatNumber(number, styles_.CodeOf(style_), date1904_);
    }

    void AddMerge(std::string_view ref) {
        const std::size_t colon = ref.find(':');
        std::size_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        // "A1:C2" gives rows 0 to 1 and columns 0 to 2. An area that cannot be read is passed
        // over, where an unreadable cell reference refuses the workbook: no text is lost by it.
        if (colon == std::string_view::npos || !ParseReference(ref.substr(0, colon), firstRow, firstColumn) ||
            !ParseReference(ref.substr(colon + 1), lastRow, lastColumn)) {
            return;
        }
        grid.Merge(firstRow, firstColumn, lastRow, lastColumn);
    }

    const std::vector<std::string>& strings_;
    const StylesHandler& styles_;
    bool date1904_;
    std::size_t row_ = 0;
    std::size_t nextRow_ = 0;
    std::size_t column_ = 0;
    std::size_t nextColumn_ = 0;
    std::string type_;
    std::size_t style_ = 0;
    std::string value_;
    StringText inline_;
    bool inCell_ = false;
    bool inValue_ = false;
    bool inInline_ = false;
};

}  // namespace

Result<SheetTable> ReadXlsx(const ZipArchive& archive, std::string_view choice, bool namesOnly) {
    RelationshipsHandler package("");
    // The usual place, kept when the archive has no package relationships or they name no main
    // document.
    std::string workbookPart = "xl/workbook.xml";
    if (archive.Find("_rels/.rels") != nullptr) {
        if (Status read = ReadXmlEntry(archive, "_rels/.rels", package); !read.ok()) return read.problem();
        workbookPart = package.OfType("/officeDocument").value_or(workbookPart);
    }
    WorkbookHandler workbook;
    if (Status read = ReadXmlEntry(archive, workbookPart, workbook); !read.ok()) return read.problem();
    // The targets in this list are relative to the workbook's own folder, "xl/" for
    // "xl/workbook.xml", so the base follows from where the workbook was found.
    RelationshipsHandler parts(FolderOf(workbookPart));
    const std::string relationshipsPart = RelationshipsOf(workbookPart);
    if (Status read = ReadXmlEntry(archive, relationshipsPart, parts); !read.ok()) return read.problem();

    SheetTable table;
    for (const SheetEntry& sheet : workbook.sheets) table.sheets.push_back(sheet.name);
    if (namesOnly) return table;
    Result<std::size_t> chosen = ChooseSheet(table.sheets, choice);
    if (!chosen.ok()) return chosen.problem();
    const SheetEntry& sheet = workbook.sheets[chosen.value()];
    table.sheet = sheet.name;
    const auto target = parts.byId.find(sheet.relationship);
    if (target == parts.byId.end()) {
        return DamagedPart(relationshipsPart, "la feuille « " + sheet.name + " » n’y est pas");
    }

    SharedStringsHandler strings;
    // The shared strings and the styles are both optional. Without the first, a cell of type "s"
    // is refused, as its position lies past an empty list; without the second, cells fall back to
    // format id 0. Both come before the sheet, whose cells are converted as they are read.
    if (const std::optional<std::string> part = parts.OfType("/sharedStrings"); part && archive.Find(*part)) {
        if (Status read = ReadXmlEntry(archive, *part, strings); !read.ok()) return read.problem();
    }
    StylesHandler styles;
    if (const std::optional<std::string> part = parts.OfType("/styles"); part && archive.Find(*part)) {
        if (Status read = ReadXmlEntry(archive, *part, styles); !read.ok()) return read.problem();
    }
    SheetHandler cells(strings.strings, styles, workbook.date1904);
    if (Status read = ReadXmlEntry(archive, target->second.target, cells); !read.ok()) return read.problem();
    table.rows = cells.grid.TakeRows();
    return table;
}

}  // namespace tamsel
