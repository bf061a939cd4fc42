#include "design/form_template.h"

#include <algorithm>
#include <stdexcept>

namespace tamsel::design {
namespace {

// The slots' widths, as the template's generator writes them.
constexpr std::size_t kNumberWidth = 8;
constexpr std::size_t kSizeWidth = 6;
constexpr std::size_t kRectWidth = 4 * kNumberWidth + 3;

// The name's widgets, one per name font, and the date's, known by the font
// their /DA names.
constexpr std::string_view kNameFonts[] = {"FNomLatin", "FNomLatinEtendu", "FNomGrecCyrillique"};
constexpr std::string_view kDateFont = "FDate";

[[noreturn]] void Broken(const std::string& what) {
    throw std::logic_error("the built-in design form template is not as its generator writes it: " + what);
}

// A number right-aligned in its width, with two decimals: "  595.28".
bool IsSlot(std::string_view text) {
    const std::size_t digits = text.find_first_not_of(' ');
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
        const std::size_t at = bytes_.find(anchor);
        if (at == std::string::npos || bytes_.find(anchor, at + 1) != std::string::npos) {
            Broken("no single " + std::string(anchor));
        }
        return at + anchor.size();
    }

    void Number(std::size_t at, std::size_t width, double value) {
        const std::string text = DecimalText(std::max(0.0, value), 2);
        if (at + width > bytes_.size() || !IsSlot(std::string_view(bytes_).substr(at, width))) {
            Broken("no number slot at " + std::to_string(at));
        }
        if (text.size() > width) Broken("a slot too narrow for " + text);
        bytes_.replace(at, width, std::string(width - text.size(), ' ') + text);
    }

    // The four numbers of a /Rect, left, bottom, right, top, in points.
    void Rect(std::size_t at, const Box& box, double pageHeight) {
        const double values[] = {box.x, pageHeight - box.y - box.height, box.x + box.width, pageHeight - box.y};
        for (std::size_t i = 0; i < 4; ++i) {
            Number(at + i * (kNumberWidth + 1), kNumberWidth, values[i] * kPointsPerMillimetre);
        }
    }

    void Digit(std::size_t at, int value) { bytes_[at] = static_cast<char>('0' + value); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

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
        const bool isName = std::find(std::begin(kNameFonts), std::end(kNameFonts), key) != std::end(kNameFonts);
        if (!isName && key != kDateFont) Broken("a widget in the font " + std::string(key));
        const FieldPlacement& field = isName ? placement.name : placement.date;
        ++(isName ? nameWidgets : dateWidgets);
        slots.Rect(rect, field.box, page.height);
        slots.Number(rect + kRectWidth + kAppearance.size() + keyLength + 1, kSizeWidth, field.fontSize);
    }
    if (nameWidgets != std::size(kNameFonts) || dateWidgets != 1) Broken("not one widget per font");

    slots.Digit(slots.After("/T (TextBox) /Ff 1 /Q "), static_cast<int>(placement.name.alignment));
    slots.Digit(slots.After("/T (TextBox1) /Ff 1 /Q "), static_cast<int>(placement.date.alignment));
    return slots.bytes();
}

}  // namespace tamsel::design
