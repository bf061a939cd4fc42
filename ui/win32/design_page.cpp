/*
 * Shows a page with its field boxes and lets the user move and size them by mouse or keyboard.
 * Procedure finds the object through the window's user data and hands messages to OnMessage, which
 * passes drags and arrow keys to m_editor, the holder of the placement; Changed then refreshes the
 * view and tells the owner. Painting, hit testing and dragging all derive their geometry from
 * PageRect and Scale, so what is drawn and what can be grabbed agree. Paint composes everything in
 * m_buffer, whose pixels Tint also changes directly, and copies it to the window in one go.
 */
#include "ui/win32/design_page.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "platform/win32/wide_text.h"
#include "ui/win32/design_picture.h"

namespace design = tamsel::design;

namespace {

constexpr int kMargin = 12;          // around the page, in pixels
constexpr double kHandlePixels = 8;  // the squares at a selected box's corners and edges

COLORREF BoxColour(std::size_t box) {
    static constexpr COLORREF colours[] = {RGB(0, 102, 204), RGB(204, 85, 0), RGB(0, 140, 70), RGB(150, 40, 160)};
    // The colours repeat from the fifth box on: box 4 looks like box 0.
    return colours[box % std::size(colours)];
}

COLORREF Darker(COLORREF colour) {
    return RGB(GetRValue(colour) * 3 / 4, GetGValue(colour) * 3 / 4, GetBValue(colour) * 3 / 4);
}

LPCWSTR CursorOf(const design::Grip& grip) {
    if (grip.Moves()) return IDC_SIZEALL;
    // Corners are tested before edges, because a corner grip has two sides set and would otherwise
    // get an edge's cursor.
    if ((grip.left && grip.top) || (grip.right && grip.bottom)) return IDC_SIZENWSE;
    if ((grip.right && grip.top) || (grip.left && grip.bottom)) return IDC_SIZENESW;
    return grip.left || grip.right ? IDC_SIZEWE : IDC_SIZENS;
}

UINT DrawTextAlignment(design::Alignment alignment) {
    switch (alignment) {
        case design::Alignment::Left: return DT_LEFT;
        case design::Alignment::Centre: return DT_CENTER;
        case design::Alignment::Right: return DT_RIGHT;
    }
    return DT_LEFT;
}

// A GDI object selected into a device context while it lives, then deleted.
class Selected {
public:
    Selected(HDC drawing, HGDIOBJ object)
        : m_drawing(drawing), m_object(object), m_previous(SelectObject(drawing, object)) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() {
        // GDI does not delete an object properly while it is selected, so the previous one goes
        // back first. Several of these on one device context must end in reverse order, as locals
        // do.
        SelectObject(m_drawing, m_previous);
        DeleteObject(m_object);
    }

private:
    HDC m_drawing;
    HGDIOBJ m_object;
    HGDIOBJ m_previous;
};

}  // namespace

void DesignPage::RegisterClass() {
    WNDCLASSEXW page{};
    page.cbSize = sizeof page;
    // The page is centred and scaled to the client area, so any change of size makes the whole
    // window stale, not just the uncovered strip.
    page.style = CS_HREDRAW | CS_VREDRAW;
    page.lpfnWndProc = Procedure;
    page.hInstance = GetModuleHandleW(nullptr);
    page.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    page.lpszClassName = kDesignPageClass;
    RegisterClassExW(&page);  // fails only once it is registered
}

DesignPage::DesignPage(HWND control, design::PlacementEditor& editor, std::function<void()> changed)
    : m_control(control), m_editor(editor), m_changed(std::move(changed)) {
    // Until this is set, Procedure leaves the control's messages to DefWindowProcW. The window now
    // holds a raw pointer, so the object must stay at its address.
    SetWindowLongPtrW(m_control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

DesignPage::~DesignPage() {
    // The control may already be destroyed. If it outlives this object, clearing the pointer keeps
    // Procedure from calling into a dead one.
    if (IsWindow(m_control)) SetWindowLongPtrW(m_control, GWLP_USERDATA, 0);
    if (m_buffer != nullptr) DeleteObject(m_buffer);
}

void DesignPage::SetPicture(std::optional<tamsel::platform::PixelsOnWhite> picture, const std::wstring& blankText) {
    m_picture = std::move(picture);
    m_blankText = blankText;
    // Dropping the scaled copy and its size makes the next paint scale the new picture, even when
    // the page's size on screen is unchanged.
    m_shownPicture.clear();
    m_shownSize = {};
    Refresh();
}

LRESULT CALLBACK DesignPage::Procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DesignPage*>(GetWindowLongPtrW(control, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(control, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT DesignPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the paint covers it all
        case WM_PAINT: {
            PAINTSTRUCT paint;
            Paint(BeginPaint(m_control, &paint));
            EndPaint(m_control, &paint);
            return 0;
        }
        // Without this the dialog would use the arrow keys to change the focus. Tab is not
        // claimed, so it still leaves the page.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Refresh(); return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(m_control);
            const design::ViewPoint point = OnPage(lParam);
            if (const auto hit = m_editor.HitTest(point, Scale())) {
                m_editor.BeginDrag(*hit, point, Scale());
                SetCapture(m_control);
                Changed();
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m_editor.dragging()) {
                m_editor.DragTo(OnPage(lParam));
                Changed();
            }
            return 0;
        case WM_LBUTTONUP:
            if (m_editor.dragging()) {
                // Takes in the final position. Releasing the capture sends WM_CAPTURECHANGED at
                // once, and that case ends the drag and calls Changed, so neither is done here.
                m_editor.DragTo(OnPage(lParam));
                ReleaseCapture();  // which ends the drag
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Also reached when another window takes the capture in mid-drag: the drag ends where
            // it is instead of going on without a pressed button.
            if (m_editor.dragging()) {
                m_editor.EndDrag();
                Changed();
            }
            return 0;
        case WM_SETCURSOR: {
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(m_control, &point);
            // Returning TRUE stops further processing; off the boxes, DefWindowProcW restores the
            // class's arrow.
            if (LOWORD(lParam) == HTCLIENT && SetCursorOver(point)) return TRUE;
            break;
        }
        case WM_KEYDOWN: OnKey(wParam); return 0;
        default: break;
    }
    return DefWindowProcW(m_control, message, wParam, lParam);
}

RECT DesignPage::PageRect() const {
    RECT client;
    GetClientRect(m_control, &client);
    const design::PageSize page = m_editor.page();
    const double roomWidth = client.right - 2 * kMargin, roomHeight = client.bottom - 2 * kMargin;
    // Without a page size or any room the rectangle is empty. Scale and Paint both test for that.
    if (!(page.width > 0 && page.height > 0) || roomWidth <= 0 || roomHeight <= 0) return {};
    // The tighter direction decides. A 210 x 297 page in a 424 x 624 client area has 400 x 600 of
    // room: the scales are 1.905 and 2.020, so the page becomes 400 x 566 pixels, placed at 12,
    // 29.
    const double scale = std::min(roomWidth / page.width, roomHeight / page.height);
    const auto width = static_cast<LONG>(std::lround(page.width * scale));
    const auto height = static_cast<LONG>(std::lround(page.height * scale));
    const LONG left = (client.right - width) / 2, top = (client.bottom - height) / 2;
    return {left, top, left + width, top + height};
}

design::ViewScale DesignPage::Scale() const {
    const RECT page = PageRect();
    const double width = page.right - page.left;
    // Taken from the rounded width on screen. An empty page gives 1, which avoids both a division
    // by zero and a zero scale.
    return {width > 0 ? width / m_editor.page().width : 1, kHandlePixels};
}

design::ViewPoint DesignPage::OnPage(LPARAM point) const {
    const RECT page = PageRect();
    // The signed macros matter: while the mouse is captured, it can be left of or above the
    // control, where coordinates are negative.
    return {static_cast<double>(GET_X_LPARAM(point) - page.left), static_cast<double>(GET_Y_LPARAM(point) - page.top)};
}

bool DesignPage::SetCursorOver(POINT point) const {
    const RECT page = PageRect();
    const auto hit =
        m_editor.HitTest({static_cast<double>(point.x - page.left), static_cast<double>(point.y - page.top)}, Scale());
    if (!hit) return false;
    SetCursor(LoadCursorW(nullptr, CursorOf(hit->grip)));
    return true;
}

void DesignPage::OnKey(WPARAM key) {
    int across = 0, down = 0;
    switch (key) {
        case VK_LEFT: across = -1; break;
        case VK_RIGHT: across = 1; break;
        case VK_UP: down = -1; break;
        case VK_DOWN: down = 1; break;
        default: return;
    }
    m_editor.Nudge(across, down, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    Changed();
}

void DesignPage::Changed() {
    Refresh();
    if (m_changed) m_changed();
}

// --- Drawing ---

void DesignPage::Paint(HDC target) {
    RECT client;
    GetClientRect(m_control, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    // The buffer is kept between paints and replaced only when the client size changes. After a
    // failed creation m_buffer is null, so the next paint tries again.
    if (m_buffer == nullptr || m_bufferSize.cx != client.right || m_bufferSize.cy != client.bottom) {
        if (m_buffer != nullptr) DeleteObject(m_buffer);
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = client.right;
        format.bmiHeader.biHeight = -client.bottom;  // top-down
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_buffer = CreateDIBSection(target, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bufferPixels = static_cast<std::uint32_t*>(bits);
        m_bufferSize = {client.right, client.bottom};
        if (m_buffer == nullptr) return;
    }
    const HDC drawing = CreateCompatibleDC(target);
    const HGDIOBJ previous = SelectObject(drawing, m_buffer);
    FillRect(drawing, &client, GetSysColorBrush(COLOR_APPWORKSPACE));

    const RECT page = PageRect();
    const SIZE size{page.right - page.left, page.bottom - page.top};
    if (size.cx > 0 && size.cy > 0) {
        RECT shadow = page;
        OffsetRect(&shadow, 3, 3);
        FillRect(drawing, &shadow, GetSysColorBrush(COLOR_3DDKSHADOW));
        FillRect(drawing, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (m_picture) {
            // Scaling is repeated only when the page's size on screen changes; dragging a box
            // reuses the copy.
            if (m_shownSize.cx != size.cx || m_shownSize.cy != size.cy) {
                m_shownPicture =
                    ScaledPixels(*m_picture, static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
                m_shownSize = size;
            }
            // GDI may still have the fills above queued; they must reach the bitmap before its
            // memory is written directly, or they could cover the picture.
            GdiFlush();
            for (LONG y = 0; y < size.cy; ++y) {
                // Rows are m_bufferSize.cx pixels apart, top row first. With a 424-wide buffer and
                // the page at 12, 29, the first row starts at pixel 29 * 424 + 12 = 12308. No
                // clipping is needed, as PageRect keeps the page inside the client area.
                std::copy_n(m_shownPicture.begin() + y * size.cx, size.cx,
                            m_bufferPixels + (page.top + y) * m_bufferSize.cx + page.left);
            }
        } else {
            // Between the default places of the name and of the date.
            RECT text{page.left + size.cx / 8, page.top + size.cy * 58 / 100, page.right - size.cx / 8,
                      page.top + size.cy * 80 / 100};
            SetBkMode(drawing, TRANSPARENT);
            SetTextColor(drawing, RGB(128, 128, 128));
            const HGDIOBJ font = SelectObject(drawing, GetStockObject(DEFAULT_GUI_FONT));
            DrawTextW(drawing, m_blankText.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(drawing, font);
        }
        const std::size_t count = design::BoxCount(m_editor.placement());
        for (std::size_t box = 0; box < count; ++box) {
            // The selected box is left for last, so that its outline and handles lie over the
            // others.
            if (box != m_editor.selected()) DrawBox(drawing, box);
        }
        DrawBox(drawing, m_editor.selected());
    }
    if (GetFocus() == m_control) {
        RECT focus = client;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(drawing, &focus);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, drawing, 0, 0, SRCCOPY);
    // The bitmap outlives this device context and must be deselected, or a later DeleteObject on
    // it would fail.
    SelectObject(drawing, previous);
    DeleteDC(drawing);
}

void DesignPage::DrawBox(HDC drawing, std::size_t box) {
    const design::FieldPlacement& field = design::FieldAt(m_editor.placement(), box);
    const RECT page = PageRect();
    const double scale = Scale().pixelsPerMillimetre;
    const auto at = [scale](double millimetres) { return static_cast<LONG>(std::lround(millimetres * scale)); };
    // Each edge is rounded from its own position, not from a rounded width, so boxes that touch in
    // millimetres touch on screen too. At scale 1.905, x = 10 and width = 20 give edges at 19 and
    // 57 from the page's left.
    const RECT shown{page.left + at(field.box.x), page.top + at(field.box.y),
                     page.left + at(field.box.x + field.box.width), page.top + at(field.box.y + field.box.height)};
    const COLORREF colour = BoxColour(box);
    const bool selected = box == m_editor.selected();
    Tint(shown, colour, selected ? 70 : 40);
    {
        // The inner block ends the pen's life before the label is drawn. The stock brush is
        // selected by hand, since Selected is for objects it owns and deletes.
        const Selected pen(drawing, CreatePen(selected ? PS_SOLID : PS_DASH, selected ? 2 : 1, colour));
        const HGDIOBJ brush = SelectObject(drawing, GetStockObject(NULL_BRUSH));
        Rectangle(drawing, shown.left, shown.top, shown.right, shown.bottom);
        SelectObject(drawing, brush);
    }

    // The label where the text goes, in bold on a light band, as large as
    // the box allows.
    const int pixels = std::clamp(static_cast<int>((shown.bottom - shown.top) * 0.6), 9, 16);
    // The negative height asks for character height rather than line height. A box 20 pixels high
    // gets 12, one of 10 is raised to 9, one of 40 is held at 16.
    const Selected font(drawing,
                        CreateFontW(-pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg 2"));
    const std::wstring label = tamsel::platform::Widen(design::BoxLabel(m_editor.placement(), box));
    RECT text = shown;
    InflateRect(&text, -4, 0);
    const UINT flags = DrawTextAlignment(field.alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT band = text;
    DrawTextW(drawing, label.c_str(), -1, &band, flags | DT_CALCRECT);
    // DT_CALCRECT keeps the left edge: the band goes where the text will.
    const LONG width = band.right - band.left, height = band.bottom - band.top;
    // For a box from 100 to 200 the text area is 104 to 196; a centred label 40 wide then starts
    // at 130.
    band.left = field.alignment == design::Alignment::Left     ? text.left
                : field.alignment == design::Alignment::Centre ? (text.left + text.right - width) / 2
                                                               : text.right - width;
    band.right = band.left + width;
    band.top = (text.top + text.bottom - height) / 2;
    band.bottom = band.top + height;
    InflateRect(&band, 3, 0);
    Tint(band, RGB(255, 255, 255), 200);
    SetBkMode(drawing, TRANSPARENT);
    SetTextColor(drawing, Darker(colour));
    DrawTextW(drawing, label.c_str(), -1, &text, flags);

    if (!selected) return;
    const Selected edge(drawing, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    const Selected fill(drawing, CreateSolidBrush(colour));
    // The same constant goes to the hit test through Scale, so the visible squares and the
    // sensitive ones change together.
    const auto half = static_cast<LONG>(kHandlePixels / 2);
    const LONG middleX = (shown.left + shown.right) / 2, middleY = (shown.top + shown.bottom) / 2;
    for (const LONG x : {shown.left, middleX, shown.right}) {
        for (const LONG y : {shown.top, middleY, shown.bottom}) {
            // Three by three positions without the centre leave the eight handles.
            if (x == middleX && y == middleY) continue;
            Rectangle(drawing, x - half, y - half, x + half, y + half);
        }
    }
}

// Lays `colour` over `area` of the back buffer at `alpha` of 255.
void DesignPage::Tint(const RECT& area, COLORREF colour, unsigned alpha) {
    RECT inside;
    const RECT whole{0, 0, m_bufferSize.cx, m_bufferSize.cy};
    // Pixels are written without GDI's clipping, so a box reaching outside the window must be cut
    // to the buffer here.
    if (!IntersectRect(&inside, &area, &whole)) return;
    // Outlines and text drawn so far must be in memory before the loop reads the pixels to mix
    // with.
    GdiFlush();
    // In a 32-bit DIB blue is the lowest byte, the reverse of a COLORREF; index c thus matches the
    // shift by 8 * c.
    const unsigned channels[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (LONG y = inside.top; y < inside.bottom; ++y) {
        std::uint32_t* pixel = m_bufferPixels + y * m_bufferSize.cx + inside.left;
        for (LONG x = inside.left; x < inside.right; ++x, ++pixel) {
            std::uint32_t mixed = 0;
            for (unsigned c = 0; c < 3; ++c) {
                const unsigned under = (*pixel >> (8 * c)) & 0xFF;
                // At alpha 200, white over a channel of 100 gives (100 * 55 + 255 * 200) / 255 =
                // 221. The result cannot exceed 255, so no channel spills into the next.
                mixed |= ((under * (255 - alpha) + channels[c] * alpha) / 255) << (8 * c);
            }
            *pixel = mixed;
        }
    }
}
