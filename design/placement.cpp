#include "design/placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tamsel::design {
namespace {

// The sizes below are for an A4 page's short side and grow or shrink with
// the page's.
constexpr double kA4ShortSide = 210;
constexpr double kNameHeight = 20;  // an automatic size near 28 points
constexpr double kDateHeight = 8;   // near 13 points
constexpr double kDateWidth = 80;

// Rounding on the way between millimetres and points is not "outside".
constexpr double kSlack = 0.01;

std::string Describe(const char* field, const Box& box) {
    return std::string("la case ") + field + " (X " + MillimetresText(box.x) + ", Y " + MillimetresText(box.y) +
           ", L " + MillimetresText(box.width) + ", H " + MillimetresText(box.height) + " mm)";
}

std::optional<std::string> CheckField(const FieldPlacement& placement, const char* field, PageSize page) {
    const Box& box = placement.box;
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !(box.width > 0) || !(box.height > 0) ||
        !std::isfinite(box.width) || !std::isfinite(box.height)) {
        return Describe(field, box) + " n’a pas de taille : sa largeur et sa hauteur doivent dépasser 0 mm.";
    }
    if (box.x < -kSlack || box.y < -kSlack || box.x + box.width > page.width + kSlack ||
        box.y + box.height > page.height + kSlack) {
        return Describe(field, box) + " sort de la page, qui mesure " + MillimetresText(page.width) + " × " +
               MillimetresText(page.height) + " mm.";
    }
    const double size = placement.fontSize;
    if (size != kAutomaticSize && !(size >= kSmallestSize && size <= kLargestSize)) {
        return std::string("la taille des lettres ") + field + " doit être 0 (automatique) ou de " +
               MillimetresText(kSmallestSize) + " à " + MillimetresText(kLargestSize) + " points, pas " +
               MillimetresText(size) + ".";
    }
    return std::nullopt;
}

}  // namespace

Placement DefaultPlacement(PageSize page) {
    const double scale = std::min(page.width, page.height) / kA4ShortSide;
    Placement placement;
    placement.name.alignment = Alignment::Centre;
    Box& name = placement.name.box;
    name.width = 0.8 * page.width;
    name.height = std::min(kNameHeight * scale, 0.3 * page.height);
    name.x = 0.1 * page.width;
    name.y = 0.42 * page.height - name.height / 2;
    placement.date.alignment = Alignment::Left;
    Box& date = placement.date.box;
    date.width = std::min(0.35 * page.width, kDateWidth * scale);
    date.height = kDateHeight * scale;
    date.x = 0.1 * page.width;
    date.y = 0.87 * page.height - date.height;
    return placement;
}

std::optional<std::string> CheckPlacement(const Placement& placement, PageSize page) {
    if (auto problem = CheckField(placement.name, "du nom", page)) return problem;
    return CheckField(placement.date, "de la date", page);
}

std::string MillimetresText(double millimetres) {
    if (!std::isfinite(millimetres)) return "?";
    const double rounded = std::round(millimetres * 10) / 10;
    std::string text = DecimalText(rounded == 0 ? 0 : rounded, rounded == std::round(rounded) ? 0 : 1);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string DecimalText(double value, int decimals) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : "0";
}

}  // namespace tamsel::design
