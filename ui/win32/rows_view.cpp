#include "ui/win32/rows_view.h"

#include <algorithm>

#include "platform/win32/wide_text.h"

using tamsel::platform::Widen;

namespace {

// An empty box, then a ticked one, as the system draws check boxes.
HIMAGELIST MakeTickImages(HWND list) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    const HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24, 2, 0);
    const HDC screen = GetDC(list);
    const HDC drawing = CreateCompatibleDC(screen);
    for (const bool ticked : {false, true}) {
        const HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
        const HGDIOBJ previous = SelectObject(drawing, picture);
        RECT whole{0, 0, size, size};
        FillRect(drawing, &whole, GetSysColorBrush(COLOR_WINDOW));
        RECT box{1, 1, size - 1, size - 1};
        DrawFrameControl(drawing, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
        SelectObject(drawing, previous);
        ImageList_Add(images, picture, nullptr);
        DeleteObject(picture);
    }
    DeleteDC(drawing);
    ReleaseDC(list, screen);
    return images;
}

}  // namespace

HIMAGELIST SetUpRowsView(HWND list) {
    ListView_SetExtendedListViewStyle(list,
                                      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    struct Column {
        const wchar_t* title;
        int width;  // in dialog units of the width of an average character
        int format;
    };
    static constexpr Column kColumns[] = {{L"Ligne", 7, LVCFMT_RIGHT},
                                          {L"Nom", 22, LVCFMT_LEFT},
                                          {L"Prénom", 22, LVCFMT_LEFT},
                                          {L"Fichier", 30, LVCFMT_LEFT},
                                          {L"État", 30, LVCFMT_LEFT}};
    RECT unit{0, 0, 4, 8};  // one average character, in dialog units
    MapDialogRect(GetParent(list), &unit);
    int index = 0;
    for (const Column& column : kColumns) {
        LVCOLUMNW description{};
        description.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        description.fmt = index == 0 ? LVCFMT_LEFT : column.format;  // the first column is always left-aligned
        description.cx = column.width * unit.right;
        description.pszText = const_cast<wchar_t*>(column.title);
        description.iSubItem = index;
        ListView_InsertColumn(list, index, &description);
        ++index;
    }
    const HIMAGELIST ticks = MakeTickImages(list);
    ListView_SetImageList(list, ticks, LVSIL_STATE);
    ListView_SetCallbackMask(list, LVIS_STATEIMAGEMASK);
    return ticks;
}

void FitStatusColumn(HWND list) {
    RECT client;
    GetClientRect(list, &client);
    int rest = client.right;
    for (int column = kLineColumn; column < kStatusColumn; ++column) rest -= ListView_GetColumnWidth(list, column);
    const int narrowest = ListView_GetStringWidth(list, L"Ligne illisible") + 12;
    ListView_SetColumnWidth(list, kStatusColumn, std::max(rest, narrowest));
}

UINT TickState(bool ticked) { return INDEXTOSTATEIMAGEMASK(ticked ? 2u : 1u); }

std::wstring CellText(const tamsel::TableRow& row, const std::string& fileName, int column) {
    switch (column) {
        case kLineColumn: return row.line == 0 ? L"" : std::to_wstring(row.line);
        case kFamilyNameColumn: return Widen(row.familyName);
        case kFirstNameColumn: return Widen(row.firstName);
        case kFileColumn: return Widen(fileName);
        case kStatusColumn: return Widen(tamsel::StatusText(row));
        default: return L"";
    }
}
