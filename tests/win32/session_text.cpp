// Prints, in UTF-8, a text that the Windows programs of the tests' Wine
// session see, so that the tests can read it:
//     session_text clipboard       the clipboard's text
//     session_text box CAPTION     the text of the message box whose caption
//                                  is CAPTION, waited for up to ten seconds
//     session_text window CAPTION  the texts of the visible controls of the
//                                  window whose caption begins with CAPTION
//                                  (a wizard's page), one a line, waited for
//                                  likewise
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

// Adds a visible control's text, and a line end, to the texts gathered. The
// text is asked for: GetWindowText does not read an edit control of another
// program.
BOOL CALLBACK AddControlText(HWND control, LPARAM texts) {
    if (!IsWindowVisible(control)) return TRUE;
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) == 0) return TRUE;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                            1000, &copied) == 0) {
        return TRUE;
    }
    text.resize(copied);
    if (!text.empty()) *reinterpret_cast<std::wstring*>(texts) += text + L"\n";
    return TRUE;
}

// The first visible window whose caption begins with the one given: a
// wizard adds the page's own to its caption.
struct CaptionSearch {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<CaptionSearch*>(search);
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
    if (!IsWindowVisible(window) || caption.rfind(wanted.caption, 0) != 0) return TRUE;
    wanted.found = window;
    return FALSE;
}

std::optional<std::wstring> WindowTexts(const char* caption) {
    CaptionSearch search{Widen(caption)};
    for (int attempt = 0; attempt < 200; ++attempt) {
        EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            std::wstring texts;
            EnumChildWindows(search.found, AddControlText, reinterpret_cast<LPARAM>(&texts));
            return texts;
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
    } else if (argc == 3 && std::strcmp(argv[1], "window") == 0) {
        text = WindowTexts(argv[2]);
    } else {
        std::fputs("usage: session_text clipboard | session_text box CAPTION | session_text window CAPTION\n", stderr);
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
