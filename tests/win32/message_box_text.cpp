// Prints, in UTF-8, the text of the message box on screen whose caption is
// the first argument, so that the tests can read what a box tells the user.
// Waits up to ten seconds for the box; fails when none comes.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/win32/fakes.h"
#include "ui/win32/tamsel_dlg.h"

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: message_box_text CAPTION\n", stderr);
        return 2;
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        const HWND box = FindWindowA("#32770", argv[1]);
        const HWND text = box != nullptr && IsWindowVisible(box) ? GetDlgItem(box, kMessageBoxTextId) : nullptr;
        if (text != nullptr) {
            std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
            // As they are: the C streams would add carriage returns.
            tamsel::test::WriteAll(STD_OUTPUT_HANDLE, Narrow(shown));
            return 0;
        }
        Sleep(50);
    }
    std::fprintf(stderr, "no message box \"%s\"\n", argv[1]);
    return 1;
}
