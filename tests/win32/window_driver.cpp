/*
 * Gives a test eyes and hands on the windows of its own thread: it reads texts and places, sends
 * input and copies pixels from the screen. No state is kept between calls, so the functions can be
 * used in any order. Window handles go in and plain values come out, except where a block of
 * global memory is passed on to a new owner.
 */
#include "tests/win32/window_driver.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstdlib>
#include <cwctype>
#include <map>
#include <cstring>
#include <utility>

#include "platform/win32/pixels_on_white.h"
#include "tests/test_support.h"

namespace tamsel::test {

std::wstring Text(HWND window) {
    // GetWindowTextW counts the ending null in the size it is given but not in what it returns.
    // For "Oui" the buffer is 4 characters, 3 are reported, and the string is cut to those 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT PlaceOf(HWND dialog, int control) {
    RECT place;
    GetWindowRect(GetDlgItem(dialog, control), &place);
    // A RECT is laid out as two POINTs, so both corners are converted in one call. With the client
    // area's corner at (100, 50) on the screen, a control at (120, 80) comes out at (20, 30).
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::vector<std::wstring> MnemonicClashes(HWND dialog) {
    std::map<wchar_t, std::wstring> seen;
    std::vector<std::wstring> clashes;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = Text(child);
        const std::size_t mark = text.find(L'&');
        // No mark, or a mark with nothing after it, gives no letter to compare.
        if (mark == std::wstring::npos || mark + 1 == text.size()) continue;
        // emplace keeps the text that took the letter first. "&Fermer" then "Con&firmer" both give
        // F, so the clash reads "&Fermer / Con&firmer".
        const auto [first, added] = seen.emplace(static_cast<wchar_t>(std::towupper(text[mark + 1])), text);
        if (!added) clashes.push_back(first->second + L" / " + text);
    }
    return clashes;
}

namespace {

BOOL CALLBACK FindOwned(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<std::pair<HWND, HWND>*>(data);
    // TRUE goes on to the next window; FALSE, below, ends the search at the first match.
    if (GetWindow(window, GW_OWNER) != search->first || !IsWindowVisible(window)) return TRUE;
    // A tip, shown while the pointer rests on a control, is no box.
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (lstrcmpiW(className, TOOLTIPS_CLASSW) == 0) return TRUE;
    search->second = window;
    return FALSE;
}

}  // namespace

HWND OwnedVisibleWindow(HWND owner) {
    std::pair<HWND, HWND> search{owner, nullptr};
    // The pair carries the owner in and the window found out; its second half stays null when
    // nothing matches.
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

void PressWith(WORD modifier, WORD key) {
    INPUT keys[4] = {};
    // Modifier down, key down, key up, modifier up: the first two entries are presses, and the key
    // is released while the modifier is still held.
    const WORD codes[4] = {modifier, key, key, modifier};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof(INPUT));
}

HGLOBAL DroppedFile(const std::wstring& name) {
    // The list of names ends with an empty name, hence two nulls: "C:\a" takes (4 + 2) * 2 = 12
    // bytes after the header. GMEM_ZEROINIT supplies them, as only the name's characters are
    // copied.
    const std::size_t bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), name.c_str(), name.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    // Emptying also makes `owner` the clipboard's owner, so it comes before the data is set.
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once this succeeds the block belongs to the system and must not be freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return true;
}

bool SaveScreenshot(HWND window, const std::string& name) {
    const char* folder = std::getenv("TAMSEL_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return false;
    // What the window has yet to paint first.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 24;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC drawing = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(drawing, picture);
    BitBlt(drawing, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // GDI may still hold the copy in its batch; the bits are read directly below, so it must be
    // carried out first.
    GdiFlush();
    platform::PixelsOnWhite pixels{static_cast<unsigned>(width), static_cast<unsigned>(height), {}};
    // Rows of a DIB are padded to a multiple of 4 bytes: 5 pixels take 15 bytes but a stride of
    // 16. The padding is left out of `pixels`.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(y) * stride;
        pixels.bgr.insert(pixels.bgr.end(), row, row + static_cast<std::size_t>(width) * 3);
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(drawing, previous);
    DeleteObject(picture);
    DeleteDC(drawing);
    ReleaseDC(nullptr, screen);
    const std::optional<std::string> png = platform::EncodePng(pixels);
    if (!png) return false;
    // "/tmp/shots" and "box" give "Z:\tmp\shots\box.png" once the slashes are turned.
    std::string path = std::string("Z:") + folder + "/" + name + ".png";
    for (char& c : path) c = c == '/' ? '\\' : c;
    CreateDirectoryA(("Z:" + std::string(folder)).c_str(), nullptr);
    tamsel::test::WriteFile(path, *png);
    return true;
}

}  // namespace tamsel::test
