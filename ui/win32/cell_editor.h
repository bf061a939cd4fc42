#pragma once

// An edit control over one cell of a report list view, for editing in place
// as in a spreadsheet: Enter keeps the text, Escape drops it, Tab keeps it
// and goes to the next editable cell of the row (Shift+Tab to the previous
// one), and the focus going elsewhere or the list scrolling keeps it.

#include <windows.h>

#include <functional>
#include <string>

class CellEditor {
public:
    // Hears of a kept text that differs from what the cell showed.
    using Keep = std::function<void(int row, int column, const std::wstring& text)>;

    // Tab and Shift+Tab move between the columns `firstColumn` to `lastColumn`.
    CellEditor(int firstColumn, int lastColumn, Keep keep);
    void SetColumns(int firstColumn, int lastColumn) {
        m_firstColumn = firstColumn;
        m_lastColumn = lastColumn;
    }
    CellEditor(const CellEditor&) = delete;
    CellEditor& operator=(const CellEditor&) = delete;

    // Scrolls the cell of `list` into view and puts the editor over it, with
    // the cell's text selected and the focus; an editor already open keeps
    // its text first.
    void Open(HWND list, int row, int column);

    // Closes the editor, if open, keeping its text. The focus goes back to
    // the list when the editor had it.
    void Commit() { Close(true); }

    bool IsOpen() const { return m_edit != nullptr; }

private:
    static LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self);
    static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self);
    void Close(bool keep);
    void MoveBy(int columns);

    int m_firstColumn;
    int m_lastColumn;
    Keep m_keep;
    HWND m_edit = nullptr;  // while open
    int m_row = -1;
    int m_column = -1;
    std::wstring m_shown;  // the cell's text when the editor opened
};
