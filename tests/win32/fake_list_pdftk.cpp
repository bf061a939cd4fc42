// Stands in for pdftk.exe in the Windows tests of tamsel-liste, reading its
// words from the wide command line as a real tool does:
//     FORM fill_form FDF output OUT [flatten]  writes OUT: "form=", "flatten=" and
//                                              "name=" (the TextBox value) lines;
//                                              a name holding "Echec" fails instead
//     A B ... cat output OUT                   writes the inputs one after the other
//     IN output OUT flatten                    copies IN and adds "merged flat"
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

std::string Read(const std::wstring& name) {
    std::ifstream in(name.c_str(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void Write(const std::wstring& name, const std::string& bytes) {
    std::ofstream(name.c_str(), std::ios::binary) << bytes;
}

void Say(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> words(argv + 1, argv + count);
    LocalFree(argv);
    const std::size_t n = words.size();
    if (n >= 5 && words[1] == L"fill_form" && words[3] == L"output") {
        const std::string data = Read(words[2]);
        const std::string start = "/T(TextBox) /V(";
        const std::size_t from = data.find(start) + start.size();
        const std::string name = data.substr(from, data.find(")>>", from) - from);
        if (name.find("Echec") != std::string::npos) {
            Say("Error: fake failure for " + name + "\r\n");
            return 1;
        }
        const bool flatten = n == 6 && words[5] == L"flatten";
        Write(words[4],
              "%PDF-fake\nform=" + Utf8(words[0]) + "\nflatten=" + (flatten ? "yes" : "no") + "\nname=" + name + "\n");
        return 0;
    }
    if (n >= 4 && words[n - 3] == L"cat" && words[n - 2] == L"output") {
        std::string merged;
        for (std::size_t i = 0; i + 3 < n; ++i) merged += Read(words[i]);
        Write(words[n - 1], merged);
        return 0;
    }
    if (n == 4 && words[1] == L"output" && words[3] == L"flatten") {
        Write(words[2], Read(words[0]) + "merged flat\n");
        return 0;
    }
    Say("Error: fake pdftk does not know these words\r\n");
    return 1;
}
