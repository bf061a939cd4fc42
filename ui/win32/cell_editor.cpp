/*
 * Edits one list cell through a temporary edit control that is a child of the list. Open creates
 * it and subclasses both windows: EditProcedure turns keys, the wheel and loss of focus into Close
 * or MoveBy, and ListProcedure commits before the list scrolls or its columns move. Every
 * deliberate end goes through Close, which clears m_edit first; the messages that follow compare
 * their window with m_edit and so do not close twice.
 */
#include "ui/win32/cell_editor.h"

#include "ui/win32/window_text.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kSubclassId = 1;

std::wstring CellText(HWND list, int row, int column) {
    // A name has no length limit: ask again with more room while it fills it.
    std::wstring text(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<std::size_t>(
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        // The message returns the length without the terminator, so a result that fills the buffer
        // may be cut short. With 256 characters of room, 254 is accepted, but 255 doubles the
        // buffer and asks again.
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

RECT CellRect(HWND list, int row, int column) {
    RECT cell{};
    ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell);
    return cell;
}

// Scrolls the list so that the cell shows whole, or at least its left edge.
RECT ShowCell(HWND list, int row, int column) {
    ListView_EnsureVisible(list, row, FALSE);
    RECT cell = CellRect(list, row, column);
    RECT client;
    GetClientRect(list, &client);
    // In a client area 400 wide, a cell from 350 to 500 scrolls by 100. One from 300 to 800
    // scrolls by 300 only, so its left edge stays visible. One starting at -50 gives -50, which
    // scrolls back.
    const int shift = std::min(std::max(0, static_cast<int>(cell.right - client.right)), static_cast<int>(cell.left));
    if (shift != 0) {
        ListView_Scroll(list, shift, 0);
        cell = CellRect(list, row, column);
    }
    cell.left = std::max(cell.left, client.left);
    cell.right = std::min(cell.right, client.right);
    return cell;
}

}  // namespace

CellEditor::CellEditor(int firstColumn, int lastColumn, Keep keep)
    : m_firstColumn(firstColumn), m_lastColumn(lastColumn), m_keep(std::move(keep)) {}

void CellEditor::Open(HWND list, int row, int column) {
    // Must come before m_row, m_column and m_shown change: Close still needs the old values to
    // report the previous cell.
    Commit();
    const RECT cell = ShowCell(list, row, column);
    m_row = row;
    m_column = column;
    m_shown = CellText(list, row, column);
    m_edit = CreateWindowExW(0, L"Edit", m_shown.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                             cell.top, cell.right - cell.left, cell.bottom - cell.top, list, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (m_edit == nullptr) return;
    SendMessageW(m_edit, WM_SETFONT, static_cast<WPARAM>(SendMessageW(list, WM_GETFONT, 0, 0)), FALSE);
    SetWindowSubclass(m_edit, EditProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(list, ListProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
    SetFocus(m_edit);
}

void CellEditor::Close(bool keep) {
    const HWND edit = m_edit;
    if (edit == nullptr) return;
    m_edit = nullptr;  // the focus leaving it now is no news
    const std::wstring text = WindowText(edit);
    const HWND list = GetParent(edit);
    RemoveWindowSubclass(list, ListProcedure, kSubclassId);
    if (GetFocus() == edit) SetFocus(list);
    DestroyWindow(edit);
    // Comes last, when the editor is already gone and m_edit is null, so the callback finds no
    // editor open. Unchanged text is not reported.
    if (keep && text != m_shown) m_keep(m_row, m_column, text);
}

void CellEditor::MoveBy(int columns) {
    // Past either end the column is clamped to itself and the editor simply stays open: with
    // columns 1 to 3, Tab in column 3 does nothing.
    const int column = std::clamp(m_column + columns, m_firstColumn, m_lastColumn);
    if (column == m_column) return;
    // Read before Commit, which destroys the edit control and leaves m_edit null.
    const HWND list = GetParent(m_edit);
    const int row = m_row;
    Commit();
    Open(list, row, column);
}

LRESULT CALLBACK CellEditor::EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
    auto* self = reinterpret_cast<CellEditor*>(data);
    switch (message) {
        case WM_GETDLGCODE:
            // Enter, Escape and Tab are the editor's, not the dialog's.
            return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS | DLGC_WANTTAB;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                self->Close(wParam == VK_RETURN);
                return 0;
            }
            if (wParam == VK_TAB) {
                self->MoveBy(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
                return 0;
            }
            break;
        case WM_CHAR:
            // A single-line edit would beep at them.
            if (wParam == L'\r' || wParam == L'\n' || wParam == L'\t' || wParam == VK_ESCAPE) return 0;
            break;
        case WM_MOUSEWHEEL: {
            // The list scrolls it, and closes the editor first.
            const HWND list = GetParent(edit);
            // This destroys `edit`, so the list was looked up beforehand and the message goes
            // straight to it.
            self->Commit();
            return SendMessageW(list, message, wParam, lParam);
        }
        case WM_KILLFOCUS: {
            // The edit control handles the message first, since Commit destroys it.
            const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
            if (edit == self->m_edit) self->Commit();
            return result;
        }
        case WM_NCDESTROY:
            // With the list, which goes after its children.
            RemoveWindowSubclass(GetParent(edit), ListProcedure, kSubclassId);
            RemoveWindowSubclass(edit, EditProcedure, kSubclassId);
            // Destroyed from outside Close: the text is dropped and m_keep is not called, but
            // IsOpen becomes false again.
            if (edit == self->m_edit) self->m_edit = nullptr;
            break;
        default: break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK CellEditor::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
    // The list scrolling or its columns moving would take the cell from
    // under the editor: the edit is kept first.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // lParam points to an NMHDR only for WM_NOTIFY, so the message must be tested before `header`
    // is read.
    const bool columnsMove =
        message == WM_NOTIFY && (header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA ||
                                 header->code == HDN_DIVIDERDBLCLICKW || header->code == HDN_DIVIDERDBLCLICKA);
    if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL ||
        columnsMove) {
        reinterpret_cast<CellEditor*>(data)->Commit();
    }
    return DefSubclassProc(list, message, wParam, lParam);
}
