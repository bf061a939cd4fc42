/*
 * Reads a window's text and its font's measures through the Windows API.
 */
#include "ui/win32/window_text.h"

std::wstring WindowText(HWND window) {
    // One more for the terminating null, which the copied count leaves out: "Ann" takes 4
    // characters, then shrinks to 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEXTMETRICW FontMetrics(HWND control) {
    const HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return metrics;
}
