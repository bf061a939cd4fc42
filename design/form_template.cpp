#include "design/form_template.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "generation/form_data.h"
#include "generation/utf8.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_writing.h"

namespace tamsel::design {
namespace {

// The slots' widths, as the template's generator writes them.
constexpr std::size_t kNumberWidth = 8;
constexpr std::size_t kSizeWidth = 6;
constexpr std::size_t kRectWidth = 4 * kNumberWidth + 3;
constexpr std::size_t kColourWidth = 3 * 4 + 2 + 3;  // "0.15 0.15 0.18 rg"
constexpr std::string_view kSizeOperator = " Tf ";

// pdftk-java's automatic size for one line is the widget's height over the
// face's FontBBox right edge less its bottom, in ems (its quirk: the right
// edge, not the top), and smaller for a text too wide; a fixed size never
// shrinks. So a largest size is the widget narrowed to that size's height,
// centred in the box: a long text still shrinks to the width. The name's
// face (DejaVu Serif Bold Italic, also the extra boxes') and the date's
// (DejaVu Serif), as res/design_form.pdf embeds them.
constexpr double kNameFaceSpan = (1924.805 + 389.16) / 1000;
constexpr double kDateFaceSpan = (2105.469 + 346.68) / 1000;

// Where a widget of `field` in a face of `faceSpan` ems lies.
Box WidgetBox(const FieldPlacement& field, double faceSpan) {
    Box box = field.box;
    if (field.largestSize == kAutomaticSize) return box;
    const double height = field.largestSize * faceSpan / kPointsPerMillimetre;
    if (height >= box.height) return box;
    box.y += (box.height - height) / 2;
    box.height = height;
    return box;
}

// The name's widgets and the date's, one per script, known by the font their
// /DA names.
constexpr std::string_view kNameFonts[] = {"FNomLatin", "FNomLatinEtendu", "FNomGrecCyrillique", "FNomVietnamien"};
constexpr std::string_view kDateFonts[] = {"FDateLatin", "FDateLatinEtendu", "FDateGrecCyrillique", "FDateVietnamien"};

bool IsOneOf(std::string_view key, const auto& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

[[noreturn]] void Broken(const std::string& what) {
    throw std::logic_error("the built-in design form template is not as its generator writes it: " + what);
}

// The four numbers of a /Rect, left, bottom, right, top, in points.
std::array<double, 4> RectPoints(const Box& box, double pageHeight) {
    // Boxes are measured down from the page's top, a /Rect up from its bottom. On a page 210 mm
    // high, the box 29.7,78.2,237.6,20 has its bottom at 210 - 78.2 - 20 = 111.8, its top at 131.8
    // and its right side at 267.3.
    const std::array<double, 4> millimetres = {box.x, pageHeight - box.y - box.height, box.x + box.width,
                                               pageHeight - box.y};
    std::array<double, 4> points{};
    std::transform(millimetres.begin(), millimetres.end(), points.begin(),
                   [](double value) { return value * kPointsPerMillimetre; });
    return points;
}

// A number right-aligned in its width, with two decimals: "  595.28".
bool IsSlot(std::string_view text) {
    const std::size_t digits = text.find_first_not_of(' ');
    // The shortest number accepted has four characters, as "0.00", which also keeps the
    // subtraction below from wrapping.
    if (digits == std::string_view::npos || text.size() - digits < 4) return false;
    const std::string_view number = text.substr(digits);
    const std::size_t point = number.size() - 3;
    return number[point] == '.' && number.substr(0, point).find_first_not_of("0123456789") == std::string_view::npos &&
           number.substr(point + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

class Slots {
public:
    explicit Slots(std::string_view form) : bytes_(form) {}

    // Where the text after `anchor` starts; the anchor must be there once.
    std::size_t After(std::string_view anchor) const {
        // The second search starts one byte further on. An anchor found twice is refused, since
        // the write could land in the wrong one.
        const std::size_t at = bytes_.find(anchor);
        if (at == std::string::npos || bytes_.find(anchor, at + 1) != std::string::npos) {
            Broken("no single " + std::string(anchor));
        }
        return at + anchor.size();
    }

    void Number(std::size_t at, std::size_t width, double value) {
        // A slot has no room for a sign, and a box touching the page's edge can come out a hair
        // below zero from rounding.
        const std::string text = DecimalText(std::max(0.0, value), 2);
        if (at + width > bytes_.size() || !IsSlot(std::string_view(bytes_).substr(at, width))) {
            Broken("no number slot at " + std::to_string(at));
        }
        if (text.size() > width) Broken("a slot too narrow for " + text);
        // "595.28" in a width of 8 gets two blanks in front. PDF reads any run of blanks as one
        // separator.
        bytes_.replace(at, width, std::string(width - text.size(), ' ') + text);
    }

    void Rect(std::size_t at, const Box& box, double pageHeight) {
        const std::array<double, 4> points = RectPoints(box, pageHeight);
        // The numbers start at 0, 9, 18 and 27 from the first: eight characters and one blank
        // each.
        for (std::size_t i = 0; i < 4; ++i) Number(at + i * (kNumberWidth + 1), kNumberWidth, points[i]);
    }

    // The three numbers of "0.15 0.15 0.18 rg", each of four characters.
    void Colour(std::size_t at, InkColour colour) {
        const std::string text = InkColourOperator(colour);
        const std::string_view slot = std::string_view(bytes_).substr(at, kColourWidth);
        if (slot.size() != kColourWidth || !slot.ends_with(" rg") || slot[4] != ' ' || slot[9] != ' ') {
            Broken("no colour slot at " + std::to_string(at));
        }
        if (!text.empty()) bytes_.replace(at, kColourWidth, text);
    }

    // The value must be from 0 to 9, as it replaces a single character.
    void Digit(std::size_t at, int value) { bytes_[at] = static_cast<char>('0' + value); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

using pdf::Object;

unsigned ReferenceOf(const Object* value, const char* what) {
    if (value == nullptr || value->kind != Object::Kind::Reference) Broken(std::string("no reference to ") + what);
    return value->number;
}

// The value must stand in the dictionary itself: one held by reference is of another kind and is
// refused.
const Object& Entry(const Object& dictionary, std::string_view key, Object::Kind kind) {
    const Object* value = dictionary.Find(key);
    if (value == nullptr || value->kind != kind) Broken("no " + std::string(key));
    return *value;
}

// A text string of any script: UTF-16BE after its byte-order mark.
Object TextString(std::string_view utf8) {
    // The byte-order mark is what tells a PDF reader that the string is UTF-16 and not its
    // one-byte encoding.
    return pdf::StringToken("\xFE\xFF" + EncodeUtf16BigEndian(DecodeUtf8(utf8)));
}

// A name widget's /DA ("/FNomLatin   0.00 Tf 0.15 0.15 0.18 rg") with the
// size and the colour of `field`.
Object AppearanceOf(const Object& appearance, const FieldPlacement& field) {
    const std::string text = pdf::StringBytes(appearance);
    const std::size_t key = text.find(' '), operands = text.find(" Tf ");
    if (key == std::string::npos || operands == std::string::npos) Broken("a /DA without its size");
    const std::string colour = InkColourOperator(field.colour);
    return pdf::StringToken(text.substr(0, key) + " " + DecimalText(field.fontSize, 2) +
                            (colour.empty() ? text.substr(operands) : " Tf " + colour));
}

// The extra boxes' fields, added to the form `form` as an incremental
// update: each a copy of the name field and its widgets, one per name font,
// with its own name, place, size and alignment, so that it has the name's
// flags, fonts and colour and prints every European script as the name
// does. The page's widgets and the form's fields are listed again with
// them; no byte of `form` moves.
std::string WithExtraFields(std::string form, PageSize page, const std::vector<ExtraBox>& extras) {
    try {
        const pdf::ClassicFile file(form);
        pdf::Update update(file);
        const unsigned rootNumber = ReferenceOf(file.trailer().Find("/Root"), "the catalog");
        Object root = file.Read(rootNumber);
        Object acroForm = Entry(root, "/AcroForm", Object::Kind::Dictionary);
        std::vector<Object> fields = Entry(acroForm, "/Fields", Object::Kind::Array).items;
        const auto nameField = std::find_if(fields.begin(), fields.end(), [&](const Object& field) {
            const Object resolved = file.Resolve(field);
            const Object* name = resolved.Find("/T");
            return name != nullptr && name->IsString() && pdf::TextOf(*name) == DecodeUtf8(kNameField);
        });
        if (nameField == fields.end()) Broken("no name field");
        const Object nameFieldObject = file.Resolve(*nameField);
        std::vector<Object> nameWidgets;
        for (const Object& kid : Entry(nameFieldObject, "/Kids", Object::Kind::Array).items) {
            nameWidgets.push_back(file.Resolve(kid));
        }
        if (nameWidgets.empty()) Broken("a name field without widgets");
        const unsigned pageNumber = ReferenceOf(nameWidgets.front().Find("/P"), "the page");
        Object pageObject = file.Read(pageNumber);
        std::vector<Object> annotations = Entry(pageObject, "/Annots", Object::Kind::Array).items;

        for (const ExtraBox& extra : extras) {
            const unsigned fieldNumber = update.NewNumber();
            std::vector<Object> kids;
            for (Object widget : nameWidgets) {
                std::vector<Object> rect;
                for (const double value : RectPoints(WidgetBox(extra.placement, kNameFaceSpan), page.height)) {
                    rect.push_back(pdf::Token(DecimalText(value, 2)));
                }
                widget.Set("/Rect", pdf::Array(std::move(rect)));
                widget.Set("/DA", AppearanceOf(Entry(widget, "/DA", Object::Kind::Token), extra.placement));
                widget.Set("/Parent", pdf::Reference(fieldNumber));
                const unsigned widgetNumber = update.NewNumber();
                update.Put(widgetNumber, std::move(widget));
                kids.push_back(pdf::Reference(widgetNumber));
                annotations.push_back(pdf::Reference(widgetNumber));
            }
            Object field = nameFieldObject;
            field.Set("/T", TextString(extra.field));
            field.Set("/Q", pdf::Token(std::to_string(static_cast<int>(extra.placement.alignment))));
            field.Set("/Kids", pdf::Array(std::move(kids)));
            update.Put(fieldNumber, std::move(field));
            fields.push_back(pdf::Reference(fieldNumber));
        }
        pageObject.Set("/Annots", pdf::Array(std::move(annotations)));
        update.Put(pageNumber, std::move(pageObject));
        acroForm.Set("/Fields", pdf::Array(std::move(fields)));
        root.Set("/AcroForm", std::move(acroForm));
        update.Put(rootNumber, std::move(root));
        return form + update.Appendix();
    } catch (const pdf::ShapeError& error) {
        Broken(error.what());
    }
}

// The fields of `form` whose size has a largest one marked with it and
// their users' boxes, in an incremental update; `form` itself without any.
std::string WithLargestSizes(std::string form, PageSize page, const Placement& placement) {
    std::vector<std::pair<std::u32string, const FieldPlacement*>> capped;
    const auto add = [&](std::string_view name, const FieldPlacement& field) {
        if (field.largestSize != kAutomaticSize) capped.emplace_back(DecodeUtf8(name), &field);
    };
    add(kNameField, placement.name);
    add(kDateField, placement.date);
    for (const ExtraBox& extra : placement.extras) add(extra.field, extra.placement);
    if (capped.empty()) return form;
    try {
        const pdf::ClassicFile file(form);
        pdf::Update update(file);
        const Object root = file.Read(ReferenceOf(file.trailer().Find("/Root"), "the catalog"));
        const Object acroForm = file.Resolve(Entry(root, "/AcroForm", Object::Kind::Dictionary));
        for (const Object& reference : Entry(acroForm, "/Fields", Object::Kind::Array).items) {
            Object field = file.Resolve(reference);
            const Object* title = field.Find("/T");
            if (title == nullptr || !title->IsString()) continue;
            const auto found = std::find_if(capped.begin(), capped.end(),
                                            [&](const auto& entry) { return entry.first == pdf::TextOf(*title); });
            if (found == capped.end()) continue;
            std::vector<Object> rect;
            for (const double value : RectPoints(found->second->box, page.height)) {
                rect.push_back(pdf::Token(DecimalText(value, 2)));
            }
            field.Set(kUserBoxKey, pdf::Array(std::move(rect)));
            field.Set(kLargestSizeKey, pdf::Token(DecimalText(found->second->largestSize, 2)));
            update.Put(ReferenceOf(&reference, "a field"), std::move(field));
        }
        return form + update.Appendix();
    } catch (const pdf::ShapeError& error) {
        Broken(error.what());
    }
}

}  // namespace

std::string FillFormTemplate(std::string_view form, PageSize page, const Placement& placement) {
    Slots slots(form);
    const std::size_t media = slots.After("/MediaBox [0 0 ");
    slots.Number(media, kNumberWidth, page.width * kPointsPerMillimetre);
    slots.Number(media + kNumberWidth + 1, kNumberWidth, page.height * kPointsPerMillimetre);

    // Each widget: /Rect [X1 Y1 X2 Y2] /DA (/KEY SIZE Tf ...).
    constexpr std::string_view kRect = "/Rect [";
    constexpr std::string_view kAppearance = "] /DA (/";
    std::size_t nameWidgets = 0, dateWidgets = 0;
    for (std::size_t at = slots.bytes().find(kRect); at != std::string::npos; at = slots.bytes().find(kRect, at + 1)) {
        const std::size_t rect = at + kRect.size();
        const std::string_view rest = std::string_view(slots.bytes()).substr(rect + kRectWidth);
        if (!rest.starts_with(kAppearance)) Broken("a /Rect without its /DA");
        const std::size_t keyEnd = rest.find(' ', kAppearance.size());
        if (keyEnd == std::string_view::npos) Broken("a /DA without its font");
        const std::size_t keyLength = keyEnd - kAppearance.size();
        const std::string_view key = rest.substr(kAppearance.size(), keyLength);
        const bool isName = IsOneOf(key, kNameFonts);
        if (!isName && !IsOneOf(key, kDateFonts)) Broken("a widget in the font " + std::string(key));
        const FieldPlacement& field = isName ? placement.name : placement.date;
        ++(isName ? nameWidgets : dateWidgets);
        slots.Rect(rect, WidgetBox(field, isName ? kNameFaceSpan : kDateFaceSpan), page.height);
        const std::size_t size = rect + kRectWidth + kAppearance.size() + keyLength + 1;
        slots.Number(size, kSizeWidth, field.fontSize);
        slots.Colour(size + kSizeWidth + kSizeOperator.size(), field.colour);
    }
    if (nameWidgets != std::size(kNameFonts) || dateWidgets != std::size(kDateFonts)) {
        Broken("not one widget per font");
    }

    slots.Digit(slots.After("/T (TextBox) /Ff 1 /Q "), static_cast<int>(placement.name.alignment));
    slots.Digit(slots.After("/T (TextBox1) /Ff 1 /Q "), static_cast<int>(placement.date.alignment));
    std::string filled =
        placement.extras.empty() ? slots.bytes() : WithExtraFields(slots.bytes(), page, placement.extras);
    return WithLargestSizes(std::move(filled), page, placement);
}

std::string PrintedAtTrueSize(const std::string& form) {
    try {
        const pdf::ClassicFile file(form);
        pdf::Update update(file);
        const unsigned rootNumber = ReferenceOf(file.trailer().Find("/Root"), "the catalog");
        Object root = file.Read(rootNumber);
        Object preferences{Object::Kind::Dictionary, {}, 0, 0, {}};
        preferences.Set("/PrintScaling", pdf::Token("/None"));
        root.Set("/ViewerPreferences", std::move(preferences));
        update.Put(rootNumber, std::move(root));
        return form + update.Appendix();
    } catch (const pdf::ShapeError& error) {
        Broken(error.what());
    }
}

}  // namespace tamsel::design
