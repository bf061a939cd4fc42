/*
 * Works out, for each text field of a PDF form, which code the form filler writes for a character
 * and whether a viewer has a glyph for that code. FormReader goes from the catalogue down the page
 * tree to the widgets, then from each widget up through its parents to gather name, type,
 * appearance and resources, and last into the font and its embedded program. The result is a
 * FormFonts of plain values, which UndrawnCharacters and AutomaticSize then query without the
 * file. Inside the reader a malformed form is reported by throwing ShapeError, which ReadFormFonts
 * turns into a Problem.
 */
#include "pdf/form_fonts.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "generation/utf8.h"
#include "pdf/font_program.h"
#include "pdf/pdf_file.h"
#include "pdf/pdftk_encodings.h"

namespace tamsel {
namespace {

using pdf::Object;
using pdf::ShapeError;

// Deeper than any form's fields.
constexpr int kDeepestField = 32;
// Larger than any font program of a form; a larger stream is not read.
constexpr std::size_t kLargestStream = std::size_t{32} << 20;

// Field flags that put a text on more than one line or in cells.
constexpr unsigned long kMultiline = 1ul << 12;
// The PDF format counts flag bits from 1, so its bit 25 is 1ul << 24 here, and its bit 13 the
// multiline flag above.
constexpr unsigned long kComb = 1ul << 24;
// The font flag of a symbolic font, whose codes are not read as characters.
constexpr unsigned long kSymbolic = 1ul << 2;

// Takes a null pointer, so that the result of Find can be passed straight in. The whole token must
// be a number: "12" and "+12" give 12, "12pt" gives none. The plus sign is skipped by hand because
// std::from_chars does not accept one.
std::optional<double> NumberOf(const Object* object) {
    if (object == nullptr || object->kind != Object::Kind::Token) return std::nullopt;
    const std::string& token = object->token;
    double value = 0;
    const char* first = token.data() + (token.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// A name as written ("/F#20a") without its slash and with its escapes read.
std::string NameOf(std::string_view token) {
    std::string name;
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (token[i] == '#' && i + 2 < token.size()) {
            unsigned value = 0;
            const auto [end, error] = std::from_chars(token.data() + i + 1, token.data() + i + 3, value, 16);
            // Both characters must be hexadecimal digits for an escape: "#20" becomes a space,
            // while "#2g" fails here and is kept as written.
            if (error == std::errc() && end == token.data() + i + 3) {
                name += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        name += token[i];
    }
    return name;
}

// The character the form filler's glyph list gives a glyph name first.
std::optional<char16_t> PdftkCharacter(std::string_view name) {
    const auto* end = std::end(kPdftkGlyphNames);
    // The binary search needs kPdftkGlyphNames sorted by name in byte order. Where a name occurs
    // more than once, lower_bound lands on its first entry.
    const auto* found = std::lower_bound(std::begin(kPdftkGlyphNames), end, name,
                                         [](const GlyphName& glyph, std::string_view key) { return glyph.name < key; });
    if (found == end || found->name != name) return std::nullopt;
    return found->character;
}

// The character a viewer reads a glyph name as: the form filler's list, or
// a name of the form "uniXXXX".
std::optional<char32_t> ViewerCharacter(std::string_view name) {
    if (const std::optional<char16_t> known = PdftkCharacter(name)) return *known;
    // Exactly four digits are read, so "uni00E9" gives U+00E9, while a longer or shorter name
    // gives none.
    if (name.size() == 7 && name.starts_with("uni")) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(name.data() + 3, name.data() + 7, value, 16);
        if (error == std::errc() && end == name.data() + 7) return static_cast<char32_t>(value);
    }
    return std::nullopt;
}

// Stands in for pdf::Inflated within the reader: where that gives nothing, this throws, so the
// whole reading of the form ends with a reason.
std::string Inflated(std::string_view data) {
    if (std::optional<std::string> inflated = pdf::Inflated(data, kLargestStream)) return std::move(*inflated);
    throw ShapeError("une police du formulaire est illisible");
}

// Reads one form once. acroForm_ must be set before the pages are visited, because WidgetOf falls
// back on its /DA and /DR, and seen_ is never cleared, so a second Read on the same object would
// pass over the page nodes already met.
class FormReader {
public:
    explicit FormReader(std::string_view bytes) : file_(bytes) {}

    // The form filler fills the widgets it finds on the pages, each with
    // what its field and the field's parents give it.
    FormFonts Read() {
        const Object* root = file_.trailer().Find("/Root");
        if (root == nullptr) throw ShapeError("le fichier PDF n’a pas de catalogue");
        const Object catalog = file_.Resolve(*root);
        FormFonts fonts;
        const Object* acroFormEntry = catalog.Find("/AcroForm");
        // A file without a form is no error: it gives an empty list of fields.
        if (acroFormEntry == nullptr) return fonts;
        acroForm_ = file_.Resolve(*acroFormEntry);
        if (const Object* pages = catalog.Find("/Pages")) VisitPages(*pages, 0, fonts);
        return fonts;
    }

private:
    // What a field passes down to its kids.
    struct Inherited {
        // Each value is empty until a node gives it; being set is what tells Inherit that a nearer
        // node came first.
        std::optional<Object> type, appearance, resources, flags;
    };

    void VisitPages(const Object& entry, int depth, FormFonts& fonts) {
        if (depth > kDeepestField) throw ShapeError("les pages du formulaire sont imbriquées sans fin");
        // A node met a second time is passed over in silence, so a loop of references ends here
        // and a page listed twice adds its widgets once. Nodes written in place have no number to
        // remember; for those the depth limit is the guard.
        if (entry.kind == Object::Kind::Reference && !seen_.insert(entry.number).second) return;
        const Object node = file_.Resolve(entry);
        if (const Object* kids = node.Find("/Kids")) {
            for (const Object& kid : file_.Resolve(*kids).items) VisitPages(kid, depth + 1, fonts);
        }
        const Object* annotations = node.Find("/Annots");
        if (annotations == nullptr) return;
        for (const Object& annotation : file_.Resolve(*annotations).items) {
            const Object widget = file_.Resolve(annotation);
            const Object* subtype = widget.Find("/Subtype");
            if (subtype != nullptr && subtype->IsName("/Widget")) AddWidget(widget, fonts);
        }
    }

    // The widget, with its field's name in full and what the field and its
    // parents give it, nearest first.
    void AddWidget(const Object& widget, FormFonts& fonts) {
        Inherited inherited;
        std::string name;
        Object node = widget;
        for (int depth = 0;; ++depth) {
            if (depth > kDeepestField) throw ShapeError("les champs du formulaire sont imbriqués sans fin");
            // The walk goes from the widget upwards, and this order makes the nearest value win.
            // The type is tested only after the loop, since /FT may stand on a parent alone.
            Inherit(node, inherited);
            if (const Object* title = node.Find("/T")) {
                const std::string part = EncodeUtf8(pdf::TextOf(*title));
                // Parents are put in front: a widget titled "classe" below a field "eleve" ends as
                // "eleve.classe". A node without /T, such as a widget that is one of several for
                // its field, adds nothing to the name.
                name = name.empty() ? part : part + "." + name;
            }
            const Object* parent = node.Find("/Parent");
            if (parent == nullptr) break;
            node = file_.Resolve(*parent);
        }
        if (!inherited.type || !inherited.type->IsName("/Tx") || name.empty()) return;
        // Widgets with the same full name share one entry, even when they are on different pages,
        // so a field lists the fonts of each place where its value is shown.
        const auto field = std::find_if(fonts.fields.begin(), fonts.fields.end(),
                                        [&name](const TextFieldFonts& known) { return known.name == name; });
        (field != fonts.fields.end() ? *field : fonts.fields.emplace_back(TextFieldFonts{name, {}}))
            .widgets.push_back(WidgetOf(widget, inherited));
    }

    // The keys the node gives, unless one nearer the widget gave them.
    void Inherit(const Object& node, Inherited& inherited) const {
        const auto take = [&](const char* key, std::optional<Object>& value) {
            const Object* entry = node.Find(key);
            if (entry != nullptr && !value) value = file_.Resolve(*entry);
        };
        take("/FT", inherited.type);
        take("/DA", inherited.appearance);
        take("/DR", inherited.resources);
        take("/Ff", inherited.flags);
    }

    WidgetFont WidgetOf(const Object& widget, const Inherited& inherited) {
        WidgetFont font;
        const Object* appearanceEntry = inherited.appearance ? &*inherited.appearance : acroForm_.Find("/DA");
        const Object appearance = appearanceEntry ? file_.Resolve(*appearanceEntry) : Object{};
        // Size, box and flags are filled in before the font is looked up, so they hold even for a
        // widget whose font is missing or cannot be used.
        const auto [key, size] = FontOfAppearance(pdf::StringBytes(appearance));
        font.size = size;
        Box(widget, font);
        const std::optional<double> flags = NumberOf(inherited.flags ? &*inherited.flags : nullptr);
        const auto flagBits = static_cast<unsigned long>(flags.value_or(0));
        font.oneLine = (flagBits & (kMultiline | kComb)) == 0;
        if (key.empty()) return font;  // no font: the form filler draws nothing
        // The nearest /DR replaces the form's as a whole; the two are not merged.
        const Object* resourcesEntry = inherited.resources ? &*inherited.resources : acroForm_.Find("/DR");
        const Object resources = resourcesEntry ? file_.Resolve(*resourcesEntry) : Object{};
        const Object* fontsEntry = resources.Find("/Font");
        const Object fonts = fontsEntry ? file_.Resolve(*fontsEntry) : Object{};
        // A dictionary's items alternate between key and value, hence the step of 2 and the test
        // that a value follows. Both names are compared with their escapes read, so "/F#31"
        // matches "/F1".
        for (std::size_t i = 0; i + 1 < fonts.items.size(); i += 2) {
            // The form filler reads only a font given by reference.
            if (NameOf(fonts.items[i].token) == key && fonts.items[i + 1].kind == Object::Kind::Reference) {
                ReadFont(file_.Read(fonts.items[i + 1].number), font);
            }
        }
        return font;
    }

    // The font's key and size in a default appearance ("/F1 12 Tf 0 g").
    static std::pair<std::string, double> FontOfAppearance(std::string_view text) {
        // Operands come before their operator, so the words already read are kept: at "Tf" in "/F1
        // 12 Tf 0 g" the last two are "/F1" and "12", giving key "F1" and size 12. The reading
        // goes on to the end, so the last "Tf" counts.
        std::vector<std::string_view> words;
        std::size_t at = 0;
        std::pair<std::string, double> found{"", 0};
        while (at < text.size()) {
            while (at < text.size() && std::string_view(" \t\r\n\f").find(text[at]) != std::string_view::npos) ++at;
            // The search starts one past the beginning so that the slash opening a name does not
            // end it, while a slash further on does: "/F1/F2" is two words.
            std::size_t end = at + 1;
            while (end < text.size() && std::string_view(" \t\r\n\f/").find(text[end]) == std::string_view::npos) ++end;
            if (at >= text.size()) break;
            const std::string_view word = text.substr(at, end - at);
            if (word == "Tf" && words.size() >= 2 && words[words.size() - 2].starts_with('/')) {
                const Object size = pdf::Token(std::string(words.back()));
                found = {NameOf(words[words.size() - 2]), NumberOf(&size).value_or(0)};
            }
            words.push_back(word);
            at = end;
        }
        return found;
    }

    // The box and border, as the form filler measures them.
    void Box(const Object& widget, WidgetFont& font) const {
        const Object* rectEntry = widget.Find("/Rect");
        const Object rect = rectEntry ? file_.Resolve(*rectEntry) : Object{};
        if (rect.items.size() == 4) {
            double corners[4] = {};
            for (std::size_t i = 0; i < 4; ++i) corners[i] = NumberOf(&rect.items[i]).value_or(0);
            // The corners may come in either order: [100 700 300 720] and [300 720 100 700] both
            // give 200 by 20.
            font.boxWidth = std::abs(corners[2] - corners[0]);
            font.boxHeight = std::abs(corners[3] - corners[1]);
        }
        const Object* characteristicsEntry = widget.Find("/MK");
        const Object characteristics = characteristicsEntry ? file_.Resolve(*characteristicsEntry) : Object{};
        const int rotation = static_cast<int>(NumberOf(characteristics.Find("/R")).value_or(0));
        // A quarter turn, 90 or 270 either way, makes the text run along the other side, so a box
        // of 200 by 20 is measured as 20 by 200.
        if (rotation % 180 != 0) std::swap(font.boxWidth, font.boxHeight);
        if (const Object* styleEntry = widget.Find("/BS")) {
            const Object style = file_.Resolve(*styleEntry);
            font.borderWidth = NumberOf(style.Find("/W")).value_or(font.borderWidth);
            const Object* kind = style.Find("/S");
            // Bevelled and inset borders are drawn with a second band inside the first, which
            // AutomaticSize takes off the room for the text.
            font.doubleBorder = kind != nullptr && (kind->IsName("/B") || kind->IsName("/I"));
        } else if (const Object* borderEntry = widget.Find("/Border")) {
            const Object border = file_.Resolve(*borderEntry);
            if (border.items.size() >= 3) font.borderWidth = NumberOf(&border.items[2]).value_or(font.borderWidth);
        }
    }

    // Fills the widget in the order the data depends on: codes from the base encoding, then
    // /Differences over them, then widths, bounds and glyphs. Each early return leaves what was
    // filled so far and the remaining members at their initial values.
    void ReadFont(const Object& font, WidgetFont& widget) {
        const Object* subtype = font.Find("/Subtype");
        // The form filler encodes only simple fonts; any other gets code 0 for every character.
        if (subtype == nullptr || !(subtype->IsName("/TrueType") || subtype->IsName("/Type1"))) return;
        std::array<std::optional<std::string>, 256> glyphNames;  // from /Differences
        const char16_t* base = kPdftkStandardEncoding;
        const Object* encodingEntry = font.Find("/Encoding");
        const Object encoding = encodingEntry ? file_.Resolve(*encodingEntry) : Object{};
        const auto baseOf = [](const Object& name) {
            if (name.IsName("/WinAnsiEncoding")) return kPdftkWinAnsiEncoding;
            if (name.IsName("/MacRomanEncoding")) return kPdftkMacRomanEncoding;
            return kPdftkStandardEncoding;
        };
        if (encoding.kind == Object::Kind::Token) base = baseOf(encoding);
        if (encoding.kind == Object::Kind::Dictionary) {
            if (const Object* baseEntry = encoding.Find("/BaseEncoding")) base = baseOf(file_.Resolve(*baseEntry));
        }
        // The table is turned round, from code to character into character to code. A character
        // standing at several codes keeps the highest of them.
        for (unsigned code = 0; code < 256; ++code) widget.codes[base[code]] = static_cast<std::uint8_t>(code);
        if (encoding.kind == Object::Kind::Dictionary) {
            if (const Object* differencesEntry = encoding.Find("/Differences")) {
                long code = 0;
                for (const Object& item : file_.Resolve(*differencesEntry).items) {
                    if (const std::optional<double> number = NumberOf(&item)) {
                        // A number sets the code for the next name, and each name moves it on by
                        // one: [39 /quotesingle 96 /grave /a] names codes 39, 96 and 97.
                        code = static_cast<long>(*number);
                        continue;
                    }
                    const std::string name = NameOf(item.token);
                    if (const std::optional<char16_t> character = PdftkCharacter(name)) {
                        widget.codes[*character] = static_cast<std::uint8_t>(code);
                    }
                    // The name is kept even when the form filler's list lacks it, because
                    // ViewerCharacter may still read it, as with "uni00E9".
                    if (code >= 0 && code < 256) glyphNames[static_cast<std::size_t>(code)] = name;
                    ++code;
                }
            }
        }
        const std::optional<double> first = NumberOf(font.Find("/FirstChar"));
        const Object* widthsEntry = font.Find("/Widths");
        const Object widths = widthsEntry ? file_.Resolve(*widthsEntry) : Object{};
        if (first && *first >= 0) {
            // The widths start at the code /FirstChar: with 32 there, the item at index 33 belongs
            // to code 65. Items beyond code 255 are dropped, which keeps the index inside the
            // table.
            for (std::size_t i = 0; i < widths.items.size() && *first + static_cast<double>(i) < 256; ++i) {
                widget.widths[static_cast<std::size_t>(*first) + i] =
                    static_cast<int>(NumberOf(&widths.items[i]).value_or(0));
            }
        }
        const Object* descriptorEntry = font.Find("/FontDescriptor");
        if (descriptorEntry == nullptr) return;
        const Object descriptor = file_.Resolve(*descriptorEntry);
        const Object* boundsEntry = descriptor.Find("/FontBBox");
        const Object bounds = boundsEntry ? file_.Resolve(*boundsEntry) : Object{};
        if (bounds.items.size() == 4) {
            const double left = NumberOf(&bounds.items[0]).value_or(0);
            const double bottom = NumberOf(&bounds.items[1]).value_or(0);
            const double right = NumberOf(&bounds.items[2]).value_or(0);
            const double top = NumberOf(&bounds.items[3]).value_or(0);
            // Just the right and bottom edges are kept, the two that AutomaticSize uses; max and
            // min allow for corners given in the other order.
            widget.boundsRight = std::max(left, right);
            widget.boundsBottom = std::min(bottom, top);
        }
        const Object* program = descriptor.Find("/FontFile2");
        if (program == nullptr || program->kind != Object::Kind::Reference) program = descriptor.Find("/FontFile3");
        // A font of another kind, or none embedded: what a viewer draws cannot be told.
        if (program == nullptr || program->kind != Object::Kind::Reference) return;
        const std::optional<FontProgram> glyphs = FontProgram::Read(ProgramBytes(program->number));
        if (!glyphs) return;
        const bool symbolic = (static_cast<unsigned long>(NumberOf(descriptor.Find("/Flags")).value_or(0)) & kSymbolic);
        for (unsigned code = 0; code < 256; ++code) {
            std::optional<char32_t> character = base[code] != 0 ? std::optional<char32_t>(base[code]) : std::nullopt;
            // A name from /Differences replaces the base character even when it cannot be read.
            // The code then has no character, and a Unicode map gives glyph 0 for it.
            if (glyphNames[code]) character = ViewerCharacter(*glyphNames[code]);
            const std::uint16_t glyph = ViewerGlyph(*glyphs, code, character, symbolic);
            // The two differ for a glyph that exists but is empty: a space is present without
            // being outlined. Glyph 0 gives false for both.
            widget.outlined[code] = glyphs->Draws(glyph);
            widget.present[code] = glyphs->Holds(glyph);
        }
    }

    // The glyph viewers draw for `code`: by the character of its glyph name
    // in a Unicode map, unless the font is symbolic; otherwise by the code in
    // the symbol map (at 0xF000 + code, as fonts made for Windows keep it) or
    // the Macintosh map.
    static std::uint16_t ViewerGlyph(const FontProgram& glyphs, unsigned code, std::optional<char32_t> character,
                                     bool symbolic) {
        if (!symbolic && glyphs.HasMap(3, 1)) return character ? glyphs.Glyph(3, 1, *character).value_or(0) : 0;
        if (glyphs.HasMap(3, 0)) {
            // The plain code is tried first, then the same code in the private pages: for 0x41
            // that is 0x0041, 0xF041, 0xF141 and 0xF241. The first one the map has is taken.
            for (const std::uint32_t page : {0x0000u, 0xF000u, 0xF100u, 0xF200u}) {
                if (const std::optional<std::uint16_t> glyph = glyphs.Glyph(3, 0, page + code)) return *glyph;
            }
            return 0;
        }
        if (glyphs.HasMap(1, 0)) return glyphs.Glyph(1, 0, code).value_or(0);
        // Reached by a symbolic font that has just a Unicode map, whose code is then looked up as
        // if it were the character, and by a font with none of the three maps, which gives 0.
        return glyphs.Glyph(3, 1, code).value_or(0);
    }

    std::string ProgramBytes(unsigned number) const {
        const pdf::ClassicFile::Stream stream = file_.ReadStream(number);
        const Object* filterEntry = stream.dictionary.Find("/Filter");
        if (filterEntry == nullptr) return std::string(stream.data);
        const Object filter = file_.Resolve(*filterEntry);
        const bool flate =
            filter.IsName("/FlateDecode") ||
            (filter.kind == Object::Kind::Array && filter.items.size() == 1 && filter.items[0].IsName("/FlateDecode"));
        // Inflating alone would not undo a predictor set in /DecodeParms. The empty result makes
        // FontProgram::Read give none, so the form is still read, without knowledge of this font's
        // glyphs.
        if (!flate || stream.dictionary.Find("/DecodeParms") != nullptr) return {};
        return Inflated(stream.data);
    }

    pdf::ClassicFile file_;
    Object acroForm_;
    std::set<unsigned> seen_;  // page tree nodes, against a loop
};

}  // namespace

// A character without a code gives 0, as the form filler writes it, and callers then look up the
// width and the glyph of code 0 like those of any other.
std::uint8_t WidgetFont::Code(char16_t unit) const {
    const auto code = codes.find(unit);
    return code == codes.end() ? 0 : code->second;
}

// The pointer leads into `fields`, so it must not be used after this object is gone or its fields
// have changed.
const TextFieldFonts* FormFonts::Field(std::string_view name) const {
    for (const TextFieldFonts& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

Result<FormFonts> ReadFormFonts(std::string_view bytes) {
    try {
        return FormReader(bytes).Read();
    } catch (const ShapeError& error) {
        return Problem{error.what()};
    }
}

std::vector<std::u32string> UndrawnCharacters(const TextFieldFonts& field, std::string_view value) {
    std::vector<std::u32string> undrawn;
    std::set<char32_t> seen;
    for (std::size_t at = 0; at < value.size();) {
        const char32_t character = NextCodePoint(value, at);
        // A repeated character is judged once, so the result lists each one once, in the order of
        // first appearance.
        if (!seen.insert(character).second) continue;
        // The form filler encodes the value's UTF-16 units one by one.
        const std::u16string units = EncodeUtf16(std::u32string_view(&character, 1));
        // One widget able to draw the whole character is enough; a field without widgets draws
        // nothing. A character beyond U+FFFF has two units, and the same widget must draw both. A
        // space needs only to be present, as its glyph has no outline.
        const bool drawn = std::any_of(field.widgets.begin(), field.widgets.end(), [&](const WidgetFont& widget) {
            return std::all_of(units.begin(), units.end(), [&](char16_t unit) {
                const std::uint8_t code = widget.Code(unit);
                return character == U' ' ? widget.present[code] : widget.outlined[code];
            });
        });
        if (!drawn) undrawn.push_back(std::u32string(1, character));
    }
    return undrawn;
}

// Gives none for a size fixed in the appearance and for text on several lines or in cells. With a
// box of 200 by 20, a plain border of 1, and bounds of 1000 right and -200 bottom, the height
// allows 18 / 1.2 = 15. A value 20000 wide lowers that to 196 / 20 = 9.8.
std::optional<double> AutomaticSize(const WidgetFont& widget, std::u16string_view value) {
    if (widget.size != 0 || !widget.oneLine) return std::nullopt;
    // The padding inside the border, and the room its height and width leave.
    const double border = widget.doubleBorder ? 2 * widget.borderWidth : widget.borderWidth;
    const double height =
        widget.boxHeight - 2 * widget.borderWidth - (widget.doubleBorder ? 2 * widget.borderWidth : 0);
    const double padding = std::max(border, 1.0);
    // The form filler measures the height against the font box's right edge,
    // not its top: so it has always done.
    const double extent = (widget.boundsRight - widget.boundsBottom) / 1000;
    double size = extent > 0 ? height / extent : 0;
    int width = 0;
    // Widths are in thousandths of the font size, so the sum divided by 1000 is the text's width
    // at size 1.
    for (const char16_t unit : value) width += widget.widths[widget.Code(unit)];
    // The test on the width avoids a division by zero for an empty value or a font without widths,
    // where the height alone decides. The result never falls below 4, even if the text then
    // overflows the box.
    if (width > 0) size = std::min(size, (widget.boxWidth - 4 * padding) / (width / 1000.0));
    return std::max(size, 4.0);
}

}  // namespace tamsel
