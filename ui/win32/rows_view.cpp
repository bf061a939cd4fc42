#include "ui/win32/rows_view.h"

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

using tamsel::platform::Widen;

namespace {

// An empty box, then a ticked one, as the system draws check boxes.
HIMAGELIST MakeTickImages(HWND list) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    const HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24, 2, 0);
    const HDC screen = GetDC(list);
    const HDC drawing = CreateCompatibleDC(screen);
    // The order fixes the indexes, empty 0 and ticked 1, that TickState counts on.
    for (const bool ticked : {false, true}) {
        const HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
        const HGDIOBJ previous = SelectObject(drawing, picture);
        RECT whole{0, 0, size, size};
        FillRect(drawing, &whole, GetSysColorBrush(COLOR_WINDOW));
        RECT box{1, 1, size - 1, size - 1};
        DrawFrameControl(drawing, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
        // A bitmap still selected into a device context can't be added to an image list, so it
        // comes out first. The list copies the picture, which can then be deleted.
        SelectObject(drawing, previous);
        ImageList_Add(images, picture, nullptr);
        DeleteObject(picture);
    }
    DeleteDC(drawing);
    ReleaseDC(list, screen);
    return images;
}

// In average characters.
int WidthOf(tamsel::RowColumn kind) {
    switch (kind) {
        case tamsel::RowColumn::Line: return 7;
        case tamsel::RowColumn::FamilyName:
        case tamsel::RowColumn::FirstName: return 22;
        case tamsel::RowColumn::ListColumn: return 14;  // a class, a grade, a date
        case tamsel::RowColumn::Number:
        case tamsel::RowColumn::Code: return 16;
        case tamsel::RowColumn::FileName:
        case tamsel::RowColumn::Status: return 30;
    }
    return 14;
}

}  // namespace

HIMAGELIST SetUpRowsView(HWND list) {
    ListView_SetExtendedListViewStyle(list,
                                      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    const HIMAGELIST ticks = MakeTickImages(list);
    ListView_SetImageList(list, ticks, LVSIL_STATE);
    // The control stores no tick of its own: it asks its parent for the state image whenever it
    // needs one.
    ListView_SetCallbackMask(list, LVIS_STATEIMAGEMASK);
    return ticks;
}

void ShowColumns(HWND list, const std::vector<tamsel::ShownColumn>& columns) {
    while (ListView_DeleteColumn(list, 0)) {}
    RECT unit{0, 0, 4, 8};  // one average character, in dialog units
    MapDialogRect(GetParent(list), &unit);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        std::wstring title = Widen(columns[index].title);
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        description.fmt = LVCFMT_LEFT;
        // With an average character 6 pixels wide, a Line column gets 7 * 6 = 42 pixels.
        description.cx = WidthOf(columns[index].kind) * unit.right;
        description.pszText = title.data();
        description.iSubItem = static_cast<int>(index);
        ListView_InsertColumn(list, static_cast<int>(index), &description);
    }
}

// A text longer than forty letters is read in the row's tip or its box.
void FitColumns(HWND list, const tamsel::ListSession& session) {
    const std::vector<tamsel::ShownColumn>& columns = session.columns();
    if (Header_GetItemCount(ListView_GetHeader(list)) != static_cast<int>(columns.size())) return;
    RECT unit{0, 0, 4, 8};  // one average character, in dialog units
    MapDialogRect(GetParent(list), &unit);
    const int letter = unit.right;
    const int padding = 2 * letter;  // the margins the list view keeps around a text
    const std::size_t rows = std::min(session.rows().size(), tamsel::kMeasuredRows);
    std::vector<int> needed;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        int width = ListView_GetStringWidth(list, Widen(columns[i].title).c_str()) + padding;
        for (std::size_t row = 0; row < rows; ++row) {
            width = std::max(width, ListView_GetStringWidth(list, Widen(session.CellText(row, i)).c_str()) + padding);
        }
        // The tick's box beside the line.
        if (columns[i].kind == tamsel::RowColumn::Line) width += GetSystemMetrics(SM_CXSMICON) + letter;
        needed.push_back(std::min(width, 40 * letter));
    }
    RECT client;
    GetClientRect(list, &client);
    const std::vector<int> widths = tamsel::FitColumnWidths(columns, std::move(needed), client.right, 8 * letter);
    for (std::size_t i = 0; i < widths.size(); ++i) ListView_SetColumnWidth(list, static_cast<int>(i), widths[i]);
}

// State images count from one, as 0 means none: image 0 is state 1, image 1 state 2.
UINT TickState(bool ticked) { return INDEXTOSTATEIMAGEMASK(ticked ? 2u : 1u); }
