#pragma once

// The list view of the list window's rows: a virtual report whose texts and
// ticks the window gives on request, from its own rows.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "list/list_table.h"

// The columns, from the left.
enum RowsColumn { kLineColumn, kFamilyNameColumn, kFirstNameColumn, kFileColumn, kStatusColumn };

// Gives `list` its columns, full-row selection and the images of its ticks,
// which it keeps asking for. The images are the caller's to destroy.
HIMAGELIST SetUpRowsView(HWND list);

// Gives the status column what the others leave of the list's width.
void FitStatusColumn(HWND list);

// The state image of a row: a ticked or an empty box.
UINT TickState(bool ticked);

// What a cell of the row shows; `fileName` is the row's planned file name.
std::wstring CellText(const tamsel::TableRow& row, const std::string& fileName, int column);
