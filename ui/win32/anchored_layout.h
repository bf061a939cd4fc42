#pragma once

// Keeps a resizable dialog's controls where its template put them, relative
// to the edges they belong to: one control takes what the window gains, the
// controls below it move down with the bottom edge, some widen with the
// right edge and some move with it; two side by side share the width gained.

#include <windows.h>

#include <utility>
#include <vector>

class AnchoredLayout {
public:
    // Notes where the controls of `dialog` are now, at the template's size,
    // which becomes the window's smallest.
    // Of each pair of `sharing`, the left control widens by half of what
    // the window gains, the right one moves by that half and takes the rest.
    void Capture(HWND dialog, int growingControl, const std::vector<int>& widening, const std::vector<int>& moving,
                 const std::vector<std::pair<int, int>>& sharing = {});

    // Places the controls for the client area the dialog has now.
    void Apply(HWND dialog) const;

    // The smallest size of the window, for WM_GETMINMAXINFO.
    POINT SmallestWindow() const { return m_smallest; }

private:
    enum Anchor { Stay = 0, Grow = 1, MoveDown = 2, Widen = 4, MoveRight = 8, LeftHalf = 16, RightHalf = 32 };
    struct Placement {
        HWND control;
        RECT start;  // in the client area, at the template's size
        int anchors;
    };

    std::vector<Placement> m_placements;
    SIZE m_startClient{};
    POINT m_smallest{};
};
