/*
 * Turns pointer movements, arrow keys, presets and typed numbers into changes of a placement's
 * boxes. Boxes are reached by one running index (name, date, extra boxes, pictures), through which
 * the selection, the drag and the typed numbers find their box. The view calls HitTest, gives the
 * hit to BeginDrag, then calls DragTo for the pointer's later positions. Drags, keys and the
 * presets for one box finish in OnPage, which rounds the box and keeps it on the page. Typed
 * numbers are stored as they are, so a box may be off the page until Check refuses it or a later
 * move brings it back.
 */
#include "design/placement_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "folders/paths.h"

namespace tamsel::design {
namespace {

// Every position a drag or a key gives is on this grid: what the numbers
// show (MillimetresText) is what the form gets.
double OnGrid(double millimetres) { return std::round(millimetres * 10) / 10; }

// `value` kept within [low, high], `low` winning when the range is empty.
double Clamped(double value, double low, double high) { return std::max(low, std::min(value, high)); }

// The sides of `box` that `point` (in millimetres) takes within `reach`,
// an edge taking at most a third of the box so that its middle still moves
// it; a grip moving all four inside, none outside.
std::optional<Grip> GripAt(const Box& box, double x, double y, double reach) {
    // A box 6 mm high with a reach of 4 mm gives its edges 2 mm each, which leaves the middle 2 mm
    // for moving it.
    const double across = std::min(reach, box.width / 3);
    const double down = std::min(reach, box.height / 3);
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    // The reach also counts outside the box, so the outer half of a handle can be taken.
    if (x < box.x - reach || x > right + reach || y < box.y - reach || y > bottom + reach) return std::nullopt;
    Grip grip;
    // The two directions are tested apart, so a point near a corner takes two sides, and near the
    // middle of an edge only one.
    grip.left = x < box.x + across;
    grip.right = !grip.left && x > right - across;
    grip.top = y < box.y + down;
    grip.bottom = !grip.top && y > bottom - down;
    if (!grip.left && !grip.right && !grip.top && !grip.bottom) return Grip{true, true, true, true};
    return grip;
}

// The box whole on the page, at least kSmallestBoxSide a side, on the grid.
Box OnPage(Box box, PageSize page) {
    // The sizes come first, because the limits of x and y depend on them: on a page 297 mm wide, a
    // box 20 wide at x 290 goes back to 277.
    box.width = Clamped(OnGrid(box.width), kSmallestBoxSide, page.width);
    box.height = Clamped(OnGrid(box.height), kSmallestBoxSide, page.height);
    box.x = Clamped(OnGrid(box.x), 0, page.width - box.width);
    box.y = Clamped(OnGrid(box.y), 0, page.height - box.height);
    return box;
}

// One side of a box pulled by `delta`: the new start and length, the far
// side kept, as far as the page and the smallest size allow.
void PullStart(double& start, double& length, double delta) {
    // The far side is worked out before start changes, since the length is measured from it. With
    // start 10, length 30 and delta 35 the end is 40, the start stops at 38 and the length is 2.
    const double end = start + length;
    start = Clamped(OnGrid(start + delta), 0, end - kSmallestBoxSide);
    length = end - start;
}
void PullEnd(double start, double& length, double delta, double pageLength) {
    // The end is rounded, not the length: start 10, length 30 and delta 0.26 put the end at 40.3,
    // so the length becomes 30.3.
    const double end = Clamped(OnGrid(start + length + delta), start + kSmallestBoxSide, pageLength);
    length = end - start;
}

// Reads the whole text as one number, with a comma or a point and blanks allowed around it: " 12,5
// " gives 12.5. No value for an empty text or one with anything else in it. The text is a copy
// because its commas are replaced.
std::optional<double> NumberOf(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const char* start = text.c_str() + first;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // Either strtod read nothing, or something other than blanks follows the number, as in "12 mm"
    // or "1 000".
    if (end == start ||
        text.find_first_not_of(' ', static_cast<std::size_t>(end - text.c_str())) != std::string::npos) {
        return std::nullopt;
    }
    // strtod also reads "inf", "nan" and hexadecimal numbers, which no one types for a box.
    if (!std::isfinite(value) || text.find_first_of("xXpP") != std::string::npos) return std::nullopt;
    return value;
}

// The words must match exactly, in lower case and without blanks around them; other spellings go
// on to be read as numbers and are refused.
bool IsAutomatic(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos || text == "auto" || text == "automatique";
}

// « au plus 14 », or "max 14" as tamsel-modele writes it: the number after
// the words of an automatic size with a largest one, else the text itself.
constexpr std::string_view kLargestSizeWords[] = {"au plus", "max"};
// Returns what follows the words, not yet checked: "au plus 14" gives " 14", whose blank NumberOf
// skips, and "max" alone gives an empty text, which NumberOf refuses. No value means the text does
// not begin with such words.
std::optional<std::string> LargestSizeNumber(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(first);
    for (const std::string_view words : kLargestSizeWords) {
        if (rest.starts_with(words)) return std::string(rest.substr(words.size()));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> ExtraFields(const Placement& placement) {
    std::vector<std::string> fields;
    for (const ExtraBox& extra : placement.extras) fields.push_back(extra.field);
    return fields;
}

// The 2 stands for the name and the date, which are always there. With three extra boxes and one
// picture there are 6 boxes, and the picture has index 5. FieldAt, BoxLabel and
// RemoveSelectedExtra must count in this same order.
std::size_t BoxCount(const Placement& placement) { return 2 + placement.extras.size() + placement.pictures.size(); }

// std::as_const picks the const overload; without it this one would call itself for ever. Casting
// const away is allowed here because the placement was given as non-const.
FieldPlacement& FieldAt(Placement& placement, std::size_t box) {
    return const_cast<FieldPlacement&>(FieldAt(std::as_const(placement), box));
}

// The subtractions are unsigned, so 0 and 1 must be dealt with before box - 2 is taken. An index
// past the last picture makes at() throw std::out_of_range.
const FieldPlacement& FieldAt(const Placement& placement, std::size_t box) {
    if (box == 0) return placement.name;
    if (box == 1) return placement.date;
    if (box - 2 < placement.extras.size()) return placement.extras[box - 2].placement;
    return placement.pictures.at(box - 2 - placement.extras.size()).placement;
}

std::string BoxLabel(const Placement& placement, std::size_t box) {
    if (box == 0) return "Nom";
    if (box == 1) return "Date";
    if (box - 2 < placement.extras.size()) return placement.extras[box - 2].field;
    return "Image " + FileNameOf(placement.pictures.at(box - 2 - placement.extras.size()).file);
}

std::string PresetLabel(Preset preset) {
    switch (preset) {
        case Preset::Default: return "Tout comme au départ";
        case Preset::NameCentred: return "Nom au centre";
        case Preset::NameHigh: return "Nom en haut";
        case Preset::DateBottomLeft: return "Date en bas à gauche";
        case Preset::DateBottomCentre: return "Date en bas au centre";
        case Preset::DateBottomRight: return "Date en bas à droite";
    }
    return {};
}

// The placement is kept as given, even with boxes off the page; they are adjusted only when a
// drag, a key or a preset places them.
PlacementEditor::PlacementEditor(PageSize page, Placement placement) : page_(page), placement_(std::move(placement)) {}

// An index past the last box is ignored, so that selected_ still names a box that FieldAt can
// find.
void PlacementEditor::Select(std::size_t box) {
    if (box < BoxCount(placement_)) selected_ = box;
}

// The new box is tried on a copy of the list, so a refused name leaves both the boxes and the
// selection as they were.
Status PlacementEditor::AddExtra(const std::string& field) {
    std::vector<ExtraBox> extras = placement_.extras;
    extras.push_back({field, DefaultExtraPlacement(page_, extras.size())});
    if (Status named = CheckExtraFieldNames(extras); !named.ok()) return named;
    placement_.extras = std::move(extras);
    // The new box is the last extra one, at 2 + size - 1. The pictures after it each move up by
    // one index.
    selected_ = 1 + placement_.extras.size();
    return {};
}

// An aspect that is zero, negative, infinite or not a number is taken as 1; the negated test is
// what catches the last of these.
void PlacementEditor::AddPicture(const std::string& file, double aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    // A quarter of the page's width, or less for a picture standing tall.
    double width = page_.width / 4, height = width / aspect;
    // On a page of 297 × 210, a square picture starts at 74.25 × 74.25, higher than a quarter of
    // the page, and becomes 52.5 × 52.5.
    if (height > page_.height / 4) height = page_.height / 4, width = height * aspect;
    // The box's right and bottom edges lie at nine tenths of the page's width and height.
    const Box box{page_.width * 0.9 - width, page_.height * 0.9 - height, width, height};
    placement_.pictures.push_back({file, {OnPage(box, page_), kAutomaticSize, Alignment::Centre}});
    selected_ = BoxCount(placement_) - 1;
}

// Nothing is removed during a drag: drag_ holds its box by index, which would then name another
// box or none.
void PlacementEditor::RemoveSelectedExtra() {
    if (selected_ < 2 || drag_) return;
    const std::size_t extra = selected_ - 2;
    if (extra < placement_.extras.size()) {
        placement_.extras.erase(placement_.extras.begin() + static_cast<std::ptrdiff_t>(extra));
    } else {
        placement_.pictures.erase(placement_.pictures.begin() +
                                  static_cast<std::ptrdiff_t>(extra - placement_.extras.size()));
    }
    // The box after the removed one takes its index and becomes selected; when the last one goes,
    // the one before it is selected.
    selected_ = std::min(selected_, BoxCount(placement_) - 1);
}

// A scale of zero or less is read as 1 pixel per millimetre, which avoids dividing by zero.
std::optional<BoxHit> PlacementEditor::HitTest(ViewPoint point, ViewScale scale) const {
    const double perMillimetre = scale.pixelsPerMillimetre > 0 ? scale.pixelsPerMillimetre : 1;
    const double x = point.x / perMillimetre;
    const double y = point.y / perMillimetre;
    // Half a handle on each side of an edge: 8 pixels at 4 pixels per millimetre make a reach of 1
    // mm.
    const double reach = scale.handlePixels / 2 / perMillimetre;
    if (auto grip = GripAt(FieldAt(placement_, selected_).box, x, y, reach)) return BoxHit{selected_, *grip};
    // The others from the last drawn, which lies on top.
    for (std::size_t box = BoxCount(placement_); box-- > 0;) {
        if (box == selected_) continue;
        if (auto grip = GripAt(FieldAt(placement_, box).box, x, y, reach)) return BoxHit{box, *grip};
    }
    return std::nullopt;
}

// A hit whose index is past the last box starts no drag.
void PlacementEditor::BeginDrag(BoxHit hit, ViewPoint point, ViewScale scale) {
    if (hit.box >= BoxCount(placement_)) return;
    selected_ = hit.box;
    const double perMillimetre = scale.pixelsPerMillimetre > 0 ? scale.pixelsPerMillimetre : 1;
    // The scale and the starting box are fixed for the whole drag. The box is first brought onto
    // the page, since typed numbers may have left it outside.
    drag_ = Drag{hit, point, perMillimetre, OnPage(FieldAt(placement_, hit.box).box, page_)};
}

// Each position is worked out from the box as the drag began, not from the last one, so rounding
// does not add up and a pointer that went past the page's edge brings the box back as it returns.
// At 4 pixels per millimetre, 50 pixels to the right are 12.5 mm.
void PlacementEditor::DragTo(ViewPoint point) {
    if (!drag_) return;
    const double dx = (point.x - drag_->start.x) / drag_->pixelsPerMillimetre;
    const double dy = (point.y - drag_->start.y) / drag_->pixelsPerMillimetre;
    const Grip grip = drag_->hit.grip;
    Box box = drag_->from;
    // Moving has to be told apart first, because a grip that moves has all four sides set and
    // would otherwise pull each of them.
    if (grip.Moves()) {
        box.x += dx;
        box.y += dy;
    } else {
        if (grip.left) PullStart(box.x, box.width, dx);
        if (grip.right) PullEnd(box.x, box.width, dx, page_.width);
        if (grip.top) PullStart(box.y, box.height, dy);
        if (grip.bottom) PullEnd(box.y, box.height, dy, page_.height);
    }
    FieldAt(placement_, drag_->hit.box).box = OnPage(box, page_);
}

// Resizing keeps the left and top sides and stops at the smallest size: a box 8 mm wide, shrunk by
// the large step, becomes 2 mm wide.
void PlacementEditor::Nudge(int across, int down, bool largeStep, bool resize) {
    const double step = largeStep ? kLargeStep : kSmallStep;
    Box box = OnPage(FieldAt(placement_, selected_).box, page_);
    if (resize) {
        PullEnd(box.x, box.width, across * step, page_.width);
        PullEnd(box.y, box.height, down * step, page_.height);
    } else {
        box.x += across * step;
        box.y += down * step;
    }
    FieldAt(placement_, selected_).box = OnPage(box, page_);
}

void PlacementEditor::Apply(Preset preset) {
    const Placement defaults = DefaultPlacement(page_);
    // Only the name and the date go back to their defaults, with their sizes, alignment and
    // colour; extra boxes and pictures stay as they are.
    if (preset == Preset::Default) {
        placement_.name = defaults.name;
        placement_.date = defaults.date;
        selected_ = 0;
        return;
    }
    const bool isName = preset == Preset::NameCentred || preset == Preset::NameHigh;
    selected_ = isName ? 0 : 1;
    FieldPlacement& field = FieldAt(placement_, selected_);
    if (isName) {
        // The default box, which spans the page, at another height; the size chosen stays.
        const double fontSize = field.fontSize;
        field = defaults.name;
        field.fontSize = fontSize;
        // The height at which the box's middle goes: 105 mm or 52.5 mm on a page 210 mm high.
        const double middle = preset == Preset::NameCentred ? page_.height / 2 : page_.height / 4;
        field.box.y = middle - field.box.height / 2;
    } else {
        // The date's own box, on the default date's bottom line and at its margin from the side.
        Box& box = field.box;
        box = OnPage(box, page_);
        // The bottom edges are lined up, so a date box higher than the default one reaches further
        // up, not further down.
        box.y = defaults.date.box.y + defaults.date.box.height - box.height;
        const double margin = defaults.date.box.x;
        field.alignment = preset == Preset::DateBottomLeft     ? Alignment::Left
                          : preset == Preset::DateBottomCentre ? Alignment::Centre
                                                               : Alignment::Right;
        // With a page 297 wide, a box 60 wide and a margin of 20, x is 20, 118.5 or 217.
        box.x = preset == Preset::DateBottomLeft     ? margin
                : preset == Preset::DateBottomCentre ? (page_.width - box.width) / 2
                                                     : page_.width - margin - box.width;
    }
    field.box = OnPage(field.box, page_);
}

// Refusals come before any change to the field. An accepted number is neither rounded nor clamped.
Status PlacementEditor::Edit(BoxNumber number, const std::string& text) {
    FieldPlacement& field = FieldAt(placement_, selected_);
    if (number == BoxNumber::FontSize && PictureSelected()) {
        return Problem{"une image n’a pas de taille de lettres : elle remplit sa case, ses proportions gardées."};
    }
    if (number == BoxNumber::FontSize && IsAutomatic(text)) {
        // Both are reset, so that a largest size typed earlier does not outlive a return to plain
        // automatic.
        field.fontSize = field.largestSize = kAutomaticSize;
        return {};
    }
    const std::optional<std::string> largest = number == BoxNumber::FontSize ? LargestSizeNumber(text) : std::nullopt;
    // "au plus 14,5" is read from " 14,5" and gives 14.5; any other text is read whole.
    const std::optional<double> value = NumberOf(largest.value_or(text));
    if (!value) {
        return Problem{"« " + text + " » n’est pas un nombre" +
                       (number == BoxNumber::FontSize ? " de points (laissez vide pour la taille automatique, "
                                                        "« au plus 14 » pour une taille automatique de 14 points au "
                                                        "plus)."
                                                      : " de millimètres.")};
    }
    if (largest) {
        field.fontSize = kAutomaticSize;
        field.largestSize = *value;
        return {};
    }
    // A size typed as a number drops the earlier largest size, which NumberText would otherwise go
    // on showing in its place. Typing 0 gives kAutomaticSize, so it means automatic.
    if (number == BoxNumber::FontSize) field.largestSize = kAutomaticSize;
    switch (number) {
        case BoxNumber::X: field.box.x = *value; break;
        case BoxNumber::Y: field.box.y = *value; break;
        case BoxNumber::Width: field.box.width = *value; break;
        case BoxNumber::Height: field.box.height = *value; break;
        case BoxNumber::FontSize: field.fontSize = *value; break;
    }
    return {};
}

std::string PlacementEditor::NumberText(BoxNumber number) const {
    const FieldPlacement& field = FieldAt(placement_, selected_);
    switch (number) {
        case BoxNumber::X: return MillimetresText(field.box.x);
        case BoxNumber::Y: return MillimetresText(field.box.y);
        case BoxNumber::Width: return MillimetresText(field.box.width);
        case BoxNumber::Height: return MillimetresText(field.box.height);
        case BoxNumber::FontSize:
            // Tested first, because fontSize is automatic as well when Edit has set a largest
            // size. Edit accepts these wordings when they are typed back.
            if (field.largestSize != kAutomaticSize) return "au plus " + MillimetresText(field.largestSize);
            return field.fontSize == kAutomaticSize ? "auto" : MillimetresText(field.fontSize);
    }
    return {};
}

}  // namespace tamsel::design
