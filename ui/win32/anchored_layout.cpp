/*
 * Lays out a dialog's controls from one snapshot. Capture, called while the dialog still has its
 * template size, records the client size and each direct child's rectangle with its anchor bits;
 * Apply measures how far the client area has grown and places the children afresh from those
 * rectangles. As it never starts from the current positions, repeated resizing piles up no
 * rounding errors.
 */
#include "ui/win32/anchored_layout.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void AnchoredLayout::Capture(HWND dialog, int growingControl, const std::vector<int>& widening,
                             const std::vector<int>& moving, const std::vector<std::pair<int, int>>& sharing) {
    RECT client;
    GetClientRect(dialog, &client);
    m_startClient = SIZE{client.right, client.bottom};
    RECT frame;
    GetWindowRect(dialog, &frame);
    m_smallest = POINT{frame.right - frame.left, frame.bottom - frame.top};

    RECT grown{};
    GetWindowRect(GetDlgItem(dialog, growingControl), &grown);
    // A RECT goes in as its two corner points, hence the 2. Children are placed in the dialog's
    // client coordinates, not in screen ones.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&grown), 2);
    std::vector<int> leftOfPair, rightOfPair;
    for (const auto& [left, right] : sharing) {
        leftOfPair.push_back(left);
        rightOfPair.push_back(right);
    }
    m_placements.clear();
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const int id = GetDlgCtrlID(child);
        int anchors = Stay;
        if (id == growingControl) anchors |= Grow;
        // No list names these controls; their position alone decides. The bits combine, so a
        // button below the growing control can also have MoveRight.
        if (place.top >= grown.bottom) anchors |= MoveDown;
        if (Holds(widening, id)) anchors |= Widen;
        if (Holds(moving, id)) anchors |= MoveRight;
        if (Holds(leftOfPair, id)) anchors |= LeftHalf;
        if (Holds(rightOfPair, id)) anchors |= RightHalf;
        m_placements.push_back(Placement{child, place, anchors});
    }
}

void AnchoredLayout::Apply(HWND dialog) const {
    RECT client;
    GetClientRect(dialog, &client);
    // Smaller than the template happens only while minimised.
    const int dx = static_cast<int>(std::max(0L, client.right - m_startClient.cx));
    const int dy = static_cast<int>(std::max(0L, client.bottom - m_startClient.cy));
    HDWP moves = BeginDeferWindowPos(static_cast<int>(m_placements.size()));
    for (const Placement& placement : m_placements) {
        RECT place = placement.start;
        if (placement.anchors & Grow) {
            place.right += dx;
            place.bottom += dy;
        }
        if (placement.anchors & MoveDown) OffsetRect(&place, 0, dy);
        if (placement.anchors & Widen) place.right += dx;
        if (placement.anchors & MoveRight) OffsetRect(&place, dx, 0);
        // With dx = 101 the left control widens by 50, while the right one starts 50 further and
        // ends 101 further: it gains 51, so the odd pixel is not lost.
        if (placement.anchors & LeftHalf) place.right += dx / 2;
        if (placement.anchors & RightHalf) {
            place.left += dx / 2;
            place.right += dx;
        }
        // DeferWindowPos returns null on failure, and the batch must then be abandoned, without
        // EndDeferWindowPos.
        if (moves != nullptr) {
            moves = DeferWindowPos(moves, placement.control, nullptr, place.left, place.top, place.right - place.left,
                                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (moves != nullptr) EndDeferWindowPos(moves);
    InvalidateRect(dialog, nullptr, TRUE);
}
