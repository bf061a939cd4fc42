#pragma once

// The list view of the list window's rows: a virtual report whose texts and
// ticks the window gives on request, from its session's rows.

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "list/list_session.h"

// Gives `list` full-row selection and the images of its ticks, which it
// keeps asking for. The images are the caller's to destroy.
HIMAGELIST SetUpRowsView(HWND list);

// Gives `list` the columns `columns` in place of those it had.
void ShowColumns(HWND list, const std::vector<tamsel::ShownColumn>& columns);

// Fits the columns of `list` to their titles and the first rows of
// `session` within its width (FitColumnWidths).
void FitColumns(HWND list, const tamsel::ListSession& session);

// The state image of a row: a ticked or an empty box.
UINT TickState(bool ticked);
