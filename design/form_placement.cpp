/*
 * Reads the text fields of a form's first page into a Placement, and compares two placements to
 * tell whether those fields were left alone. ReadFormPlacement finds the visible page box first,
 * because each field's rectangle is converted against it, then walks the form's /Fields; the name
 * and date fields get their own slots and the others go to the extras in the order met.
 * KeepsFields relies on that order, since it compares extras index by index. A form of another
 * shape gives no value: ShapeError and out_of_range are caught here.
 */
#include "design/form_placement.h"

#include <cmath>

#include "design/form_template.h"
#include "pdf/pdf_page.h"
#include "generation/form_data.h"
#include "generation/utf8.h"

namespace tamsel::design {
namespace {

using pdf::Object;

constexpr double kSamePlace = 0.1;  // millimetres

// The size of a /DA "/FNomLatin 12 Tf 0 g"; automatic when it names none.
double FontSizeOf(const pdf::ClassicFile& file, const Object* appearance) {
    if (appearance == nullptr) return kAutomaticSize;
    const std::string text = pdf::StringBytes(file.Resolve(*appearance));
    const std::size_t operators = text.find(" Tf");
    if (operators == std::string::npos) return kAutomaticSize;
    // In "/FNomLatin 12 Tf 0 g" the operator is found at 13 and the space before the size at 10,
    // so the two characters from 11 are read. Searching backwards also skips the padding of a size
    // such as "   0.00".
    const std::size_t size = text.rfind(' ', operators - 1);
    if (size == std::string::npos) return kAutomaticSize;
    return NumberOf(file, pdf::Token(text.substr(size + 1, operators - size - 1)));
}

// The colour of a /DA when it is one of kInkColours, else the form's own.
InkColour ColourOf(const pdf::ClassicFile& file, const Object* appearance) {
    if (appearance == nullptr) return InkColour::AsForm;
    const std::string text = pdf::StringBytes(file.Resolve(*appearance));
    for (const InkColour colour : kInkColours) {
        // The colour must be the very end of the string, straight after Tf; anything else there
        // counts as the form's own colour.
        if (colour != InkColour::AsForm && text.ends_with(" Tf " + InkColourOperator(colour))) return colour;
    }
    return InkColour::AsForm;
}

// Each measure has its own tolerance, so a box moved by 0.1 and widened by 0.1 still counts as the
// same.
bool SameBox(const Box& one, const Box& other) {
    return std::abs(one.x - other.x) <= kSamePlace && std::abs(one.y - other.y) <= kSamePlace &&
           std::abs(one.width - other.width) <= kSamePlace && std::abs(one.height - other.height) <= kSamePlace;
}

// Sizes are compared exactly, unlike boxes: 12 and 12.01 differ.
bool SameField(const FieldPlacement& one, const FieldPlacement& other) {
    return SameBox(one.box, other.box) && one.fontSize == other.fontSize && one.largestSize == other.largestSize &&
           one.alignment == other.alignment && one.colour == other.colour;
}

// A rectangle's points as a box on the page whose /CropBox (or /MediaBox) is `page`.
Box BoxIn(const std::vector<double>& points, const std::vector<double>& page) {
    // A /Rect may name any two opposite corners, so they are sorted first; `page` is used as it
    // stands, left first and top last.
    const double left = std::min(points[0], points[2]), right = std::max(points[0], points[2]);
    const double bottom = std::min(points[1], points[3]), top = std::max(points[1], points[3]);
    // PDF heights grow upwards while a Box's y runs down from the page's top: with the page's top
    // at 841.89 and the rectangle's at 785.20 points, y is 56.69 points, or 20 mm.
    return {(left - page[0]) / kPointsPerMillimetre, (page[3] - top) / kPointsPerMillimetre,
            (right - left) / kPointsPerMillimetre, (top - bottom) / kPointsPerMillimetre};
}

}  // namespace

std::optional<Placement> ReadFormPlacement(std::string_view form) {
    try {
        const pdf::ClassicFile file(form);
        const FirstPage first = ReadFirstPage(file);
        // Whole turns count as unturned: 360 passes, 90 and -90 do not.
        if (const auto rotation = Inherited(file, first.page, "/Rotate");
            rotation && std::fmod(NumberOf(file, *rotation), 360) != 0) {
            return std::nullopt;
        }
        // The crop box comes first because it is what a viewer shows; the media box stands in when
        // there is none.
        std::optional<Object> shown = Inherited(file, first.page, "/CropBox");
        if (!shown) shown = Inherited(file, first.page, "/MediaBox");
        if (!shown) return std::nullopt;
        const std::vector<double> page = BoxOf(file, *shown);
        const Object* root = file.trailer().Find("/Root");
        if (root == nullptr || root->kind != Object::Kind::Reference) return std::nullopt;
        const Object catalog = file.Read(root->number);
        const Object* acroFormEntry = catalog.Find("/AcroForm");
        if (acroFormEntry == nullptr) return std::nullopt;
        const Object acroForm = file.Resolve(*acroFormEntry);
        const Object* fieldsEntry = acroForm.Find("/Fields");
        if (fieldsEntry == nullptr) return std::nullopt;
        const Object fields = file.Resolve(*fieldsEntry);

        Placement placement;
        // A Placement has a name and a date whether or not they were read, so these flags are what
        // tells a missing field from a default one.
        bool hasName = false, hasDate = false;
        for (const Object& reference : fields.items) {
            const Object field = file.Resolve(reference);
            const Object* type = field.Find("/FT");
            const Object* title = field.Find("/T");
            if (type == nullptr || !type->IsName("/Tx") || title == nullptr || !title->IsString()) continue;
            const Object* kids = field.Find("/Kids");
            // A field without /Kids is its own widget. With an empty /Kids, at(0) throws
            // out_of_range and the whole form gives no value.
            const Object widget = kids == nullptr ? field : file.Resolve(file.Resolve(*kids).items.at(0));
            const Object* rect = widget.Find("/Rect");
            if (rect == nullptr) continue;
            FieldPlacement place;
            place.box = BoxIn(BoxOf(file, *rect), page);
            // The /Rect of such a field may be lower than the box the user drew. A largest size of
            // 20 in the name's face makes a 30 mm box about 16.3 mm high, so the drawn box is
            // taken from its own key; otherwise the box would shrink on reopening.
            if (const Object* largest = field.Find(kLargestSizeKey)) {  // its widgets narrowed to that size
                place.largestSize = NumberOf(file, *largest);
                if (const Object* drawn = field.Find(kUserBoxKey)) place.box = BoxIn(BoxOf(file, *drawn), page);
            }
            const Object* appearance = widget.Find("/DA");
            // A widget's own /DA wins over its field's.
            const Object* ownAppearance = appearance != nullptr ? appearance : field.Find("/DA");
            place.fontSize = FontSizeOf(file, ownAppearance);
            place.colour = ColourOf(file, ownAppearance);
            // Alignment is taken from the field, not its widget. Values other than 1 and 2 read as
            // left, and without /Q the default of FieldPlacement stays.
            if (const Object* quadding = field.Find("/Q")) {
                const double value = NumberOf(file, *quadding);
                place.alignment = value == 1 ? Alignment::Centre : value == 2 ? Alignment::Right : Alignment::Left;
            }
            const std::string name = EncodeUtf8(pdf::TextOf(*title));
            if (name == kNameField) {
                placement.name = place;
                hasName = true;
            } else if (name == kDateField) {
                placement.date = place;
                hasDate = true;
            } else {
                placement.extras.push_back({name, place});
            }
        }
        // A name or date field skipped above, for want of a /Rect for instance, counts as missing
        // too.
        if (!hasName || !hasDate) return std::nullopt;
        return placement;
    } catch (const pdf::ShapeError&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// The sizes of the two extras lists are compared before the loop, which lets one index serve both.
// The same extras in another order do not match.
bool KeepsFields(const Placement& placement, const Placement& asRead) {
    if (!SameField(placement.name, asRead.name) || !SameField(placement.date, asRead.date) ||
        placement.extras.size() != asRead.extras.size()) {
        return false;
    }
    for (std::size_t i = 0; i < placement.extras.size(); ++i) {
        if (placement.extras[i].field != asRead.extras[i].field ||
            !SameField(placement.extras[i].placement, asRead.extras[i].placement)) {
            return false;
        }
    }
    return true;
}

}  // namespace tamsel::design
