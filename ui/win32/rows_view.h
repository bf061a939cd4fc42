#pragma once

// The list view of the list window's rows: a virtual report whose texts and
// ticks the window gives on request, from its session's rows.

#include <windows.h>
#include <commctrl.h>

#include "list/session_texts.h"

// The list view's index of a column.
constexpr int ColumnIndex(tamsel::RowColumn column) { return static_cast<int>(column); }

// Gives `list` its columns, full-row selection and the images of its ticks,
// which it keeps asking for. The images are the caller's to destroy.
HIMAGELIST SetUpRowsView(HWND list);

// Gives the status column what the others leave of the list's width.
void FitStatusColumn(HWND list);

// The state image of a row: a ticked or an empty box.
UINT TickState(bool ticked);
