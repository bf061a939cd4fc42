#pragma once

// The boxes of a placement as a placement window edits them, whatever
// toolkit draws them: which box the pointer is on and by which side, a drag
// that moves or resizes a box, the arrow keys, the presets and the numbers
// typed. Positions come in pixels from the page's top-left corner at the
// view's scale; the boxes stay in millimetres, on the page, and at least
// kSmallestBoxSide on a side.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "design/placement.h"

namespace tamsel::design {

// A drag or a typed number never makes a box smaller than this.
inline constexpr double kSmallestBoxSide = 2;
// The arrow keys move the selected box by these (Maj: the large step).
inline constexpr double kSmallStep = 1;
inline constexpr double kLargeStep = 10;

// The fields the extra boxes print, in the boxes' order.
std::vector<std::string> ExtraFields(const Placement& placement);

// The boxes of a placement in the order they are listed and drawn: the
// name, the date, the extra boxes, then the pictures.
std::size_t BoxCount(const Placement& placement);
FieldPlacement& FieldAt(Placement& placement, std::size_t box);
const FieldPlacement& FieldAt(const Placement& placement, std::size_t box);
// "Nom", "Date", an extra box's field, « Image signature.png »: as the
// window labels the box.
std::string BoxLabel(const Placement& placement, std::size_t box);

// A point of the view, in pixels from the page's top-left corner.
struct ViewPoint {
    double x = 0;
    double y = 0;
};

// How the page is shown: its pixels per millimetre, and the side of the
// squares drawn at a box's corners and edges, which the pointer takes.
struct ViewScale {
    double pixelsPerMillimetre = 1;
    double handlePixels = 8;
};

// The sides of a box a drag moves: all four move it whole.
struct Grip {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool Moves() const { return left && top && right && bottom; }
};

struct BoxHit {
    std::size_t box = 0;
    Grip grip;
};

// The typed numbers of a box.
enum class BoxNumber { X, Y, Width, Height, FontSize };

enum class Preset { Default, NameCentred, NameHigh, DateBottomLeft, DateBottomCentre, DateBottomRight };
inline constexpr Preset kPresets[] = {Preset::Default,        Preset::NameCentred,      Preset::NameHigh,
                                      Preset::DateBottomLeft, Preset::DateBottomCentre, Preset::DateBottomRight};
// « Nom au centre »…
std::string PresetLabel(Preset preset);

class PlacementEditor {
public:
    PlacementEditor(PageSize page, Placement placement);

    PageSize page() const { return page_; }
    const Placement& placement() const { return placement_; }
    std::size_t selected() const { return selected_; }
    void Select(std::size_t box);
    // Why the placement cannot be made into a form, in French; done when
    // it can (CheckPlacement).
    Status Check() const { return CheckPlacement(placement_, page_); }

    // One more box, for the field `field` (a list's column title), under
    // the others and selected; the French reason, and nothing added, when
    // the name cannot be a field's (CheckExtraFieldNames).
    Status AddExtra(const std::string& field);
    // A picture of the file `file`, `aspect` times as wide as high, in a box
    // of its proportions at the bottom right of the page, over the others
    // and selected.
    void AddPicture(const std::string& file, double aspect);
    bool PictureSelected() const { return selected_ >= 2 + placement_.extras.size(); }
    // The selected box goes when it is an extra box or a picture; the name
    // and the date stay.
    void RemoveSelectedExtra();

    // The box under `point` and the sides its handles or edges move: the
    // selected box first, since it is drawn over the others; none off every
    // box.
    std::optional<BoxHit> HitTest(ViewPoint point, ViewScale scale) const;

    // A drag from `point` by `hit`, which selects its box; each later
    // position of the pointer places it anew, clamped to the page.
    void BeginDrag(BoxHit hit, ViewPoint point, ViewScale scale);
    void DragTo(ViewPoint point);
    void EndDrag() { drag_.reset(); }
    bool dragging() const { return drag_.has_value(); }

    // An arrow key: the selected box moves by a step (-1, 0 or 1 of it
    // across and down), or grows by it on its right and bottom when
    // `resize`, as far as the page allows.
    void Nudge(int across, int down, bool largeStep, bool resize);

    // Places the box a preset names, and selects it.
    void Apply(Preset preset);

    // A number typed for the selected box, with a comma or a point: the box
    // takes it even when it leaves the placement unusable (Problem says
    // why), so that the next number can put it right. An empty size or
    // « auto » is the automatic size, « au plus 14 » (or "max 14") an
    // automatic one of 14 points at most. The French reason, and nothing
    // changed, for a text that is no number, or a size for a picture.
    Status Edit(BoxNumber number, const std::string& text);
    void SetAlignment(Alignment alignment) { FieldAt(placement_, selected_).alignment = alignment; }
    void SetColour(InkColour colour) { FieldAt(placement_, selected_).colour = colour; }
    // The number as it is typed: "12,5", « auto » for the automatic size,
    // « au plus 14 ».
    std::string NumberText(BoxNumber number) const;

private:
    struct Drag {
        BoxHit hit;
        ViewPoint start;
        double pixelsPerMillimetre;
        Box from;
    };

    PageSize page_;
    Placement placement_;
    std::size_t selected_ = 0;
    std::optional<Drag> drag_;
};

}  // namespace tamsel::design
