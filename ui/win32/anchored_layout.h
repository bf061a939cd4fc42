#pragma once

// Keeps a resizable dialog's controls where its template put them, relative
// to the edges they belong to: one control takes what the window gains, the
// controls below it move down with the bottom edge, some widen with the
// right edge and some move with it.

#include <windows.h>

#include <vector>

class AnchoredLayout {
public:
    // Notes where the controls of `dialog` are now, at the template's size,
    // which becomes the window's smallest.
    void Capture(HWND dialog, int growingControl, const std::vector<int>& widening, const std::vector<int>& moving);

    // Places the controls for the client area the dialog has now.
    void Apply(HWND dialog) const;

    // The smallest size of the window, for WM_GETMINMAXINFO.
    POINT SmallestWindow() const { return m_smallest; }

private:
    enum Anchor { Stay = 0, Grow = 1, MoveDown = 2, Widen = 4, MoveRight = 8 };
    struct Placement {
        HWND control;
        RECT start;  // in the client area, at the template's size
        int anchors;
    };

    std::vector<Placement> m_placements;
    SIZE m_startClient{};
    POINT m_smallest{};
};
