#pragma once

// A dialog laid out in memory, for the small boxes that need no resource:
// the report box, the chooser of a workbook's sheet.

#include <windows.h>

#include <cstddef>
#include <vector>

// The ordinals of the predefined classes of dialog items.
constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081, kStaticClass = 0x0082, kListBoxClass = 0x0083;

// An in-memory dialog template: a header followed by its items, each aligned
// on a DWORD.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short width, short height, WORD items) {
        DLGTEMPLATE header{style, 0, items, 0, 0, width, height};
        Append(&header, sizeof header);
        words_.insert(words_.end(), {0, 0});  // no menu, the standard class
        AppendText(L"");                      // the caption is set on WM_INITDIALOG
        words_.push_back(8);                  // DS_SETFONT: points, then the face
        AppendText(L"MS Shell Dlg");
    }
    void AddItem(DWORD style, short x, short y, short width, short height, WORD id, WORD classOrdinal,
                 const wchar_t* text = L"") {
        if (words_.size() % 2 != 0) words_.push_back(0);
        DLGITEMTEMPLATE item{style, 0, x, y, width, height, id};
        Append(&item, sizeof item);
        words_.insert(words_.end(), {0xFFFF, classOrdinal});
        AppendText(text);
        words_.push_back(0);  // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Append(const void* data, std::size_t bytes) {
        const auto* words = static_cast<const WORD*>(data);
        words_.insert(words_.end(), words, words + bytes / sizeof(WORD));
    }
    void AppendText(const wchar_t* text) {
        for (; *text != L'\0'; ++text) words_.push_back(static_cast<WORD>(*text));
        words_.push_back(0);
    }
    std::vector<WORD> words_;  // WORD-aligned storage, as the system reads it
};
