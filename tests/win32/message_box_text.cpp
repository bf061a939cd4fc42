// Prints, in UTF-8, the text of the message box on screen whose caption is
// the first argument, so that the tests can read what a box tells the user.
// Waits up to ten seconds for the box; fails when none comes.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The static control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

}  // namespace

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
            const std::string bytes = Utf8(shown);
            DWORD written = 0;  // as they are: the C streams would add carriage returns
            WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                      nullptr);
            return written == bytes.size() ? 0 : 1;
        }
        Sleep(50);
    }
    std::fprintf(stderr, "no message box \"%s\"\n", argv[1]);
    return 1;
}
