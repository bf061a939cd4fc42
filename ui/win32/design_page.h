#pragma once

// The page of a design in the placement window, a control of its own class
// (kDesignPageClass, named in the window's template): the picture, or a
// blank page of the design's proportions when there is none to draw, and the
// boxes over it, dragged and resized with the mouse and moved with the arrow
// keys (Shift: by 10 mm, Ctrl: the size). The placement editor decides what
// each movement does; the page draws it, double-buffered.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/placement_editor.h"
#include "platform/win32/pixels_on_white.h"

inline constexpr wchar_t kDesignPageClass[] = L"TamselDesignPage";

class DesignPage {
public:
    // Registers the class once per program; the controls made from the
    // template then find their DesignPage through Attach.
    static void RegisterClass();

    // Makes the control `control` show `editor`'s boxes; `changed` hears of
    // each box moved by the mouse or the keys.
    DesignPage(HWND control, tamsel::design::PlacementEditor& editor, std::function<void()> changed);
    DesignPage(const DesignPage&) = delete;
    DesignPage& operator=(const DesignPage&) = delete;
    ~DesignPage();

    // The picture drawn under the boxes; without one, the page is blank and
    // shows `blankText`.
    void SetPicture(std::optional<tamsel::platform::PixelsOnWhite> picture, const std::wstring& blankText);
    // Draws the boxes anew, after they moved by their numbers.
    void Refresh() const { InvalidateRect(m_control, nullptr, FALSE); }

    // Where the page is drawn in the control, and its scale; empty before
    // the control has a size.
    RECT PageRect() const;
    tamsel::design::ViewScale Scale() const;

private:
    static LRESULT CALLBACK Procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC target);
    void DrawBox(HDC drawing, std::size_t box);
    void Tint(const RECT& area, COLORREF colour, unsigned alpha);
    tamsel::design::ViewPoint OnPage(LPARAM point) const;
    bool SetCursorOver(POINT point) const;
    void OnKey(WPARAM key);
    void Changed();

    HWND m_control;
    tamsel::design::PlacementEditor& m_editor;
    std::function<void()> m_changed;
    std::optional<tamsel::platform::PixelsOnWhite> m_picture;
    std::wstring m_blankText;
    // The picture at the page's size on screen, made again when that changes.
    std::vector<std::uint32_t> m_shownPicture;
    SIZE m_shownSize{};
    // The back buffer, a top-down 32-bit bitmap of the client area.
    HBITMAP m_buffer = nullptr;
    std::uint32_t* m_bufferPixels = nullptr;
    SIZE m_bufferSize{};
};
