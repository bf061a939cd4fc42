#pragma once

// The dialog procedure of a window class: the object handed to
// DialogBoxParam or CreateDialogParam stays with its window, gets each
// message in its OnMessage, and holds the window in m_hWnd while it exists.

#include <windows.h>

template <typename Window>
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<Window*>(lParam)->m_hWnd = window;
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, DWLP_USER));
    if (self == nullptr) return FALSE;
    const INT_PTR result = self->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) self->m_hWnd = nullptr;
    return result;
}
