// Prints, in UTF-8, a text that the Windows programs of the tests' Wine
// session see, so that the tests can read it:
//     session_text clipboard       the clipboard's text
//     session_text box CAPTION     the text of the message box whose caption
//                                  is CAPTION, waited for up to ten seconds
// Fails when there is no such text.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "tests/win32/fakes.h"
#include "ui/win32/tamsel_dlg.h"

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

std::optional<std::wstring> ClipboardText() {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::wstring> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = characters;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::optional<std::wstring> MessageBoxText(const char* caption) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const HWND box = FindWindowA("#32770", caption);
        const HWND text = box != nullptr && IsWindowVisible(box) ? GetDlgItem(box, kMessageBoxTextId) : nullptr;
        if (text != nullptr) {
            std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
            return shown;
        }
        Sleep(50);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::wstring> text;
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
        text = ClipboardText();
    } else if (argc == 3 && std::strcmp(argv[1], "box") == 0) {
        text = MessageBoxText(argv[2]);
    } else {
        std::fputs("usage: session_text clipboard | session_text box CAPTION\n", stderr);
        return 2;
    }
    if (!text) {
        std::fputs("no such text\n", stderr);
        return 1;
    }
    // As they are: the C streams would add carriage returns.
    tamsel::test::WriteAll(STD_OUTPUT_HANDLE, Narrow(*text));
    return 0;
}
