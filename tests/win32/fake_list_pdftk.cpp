// Stands in for pdftk.exe in the Windows tests of tamsel-liste, reading its
// words from the wide command line as a real tool does:
//     FORM fill_form FDF output OUT [flatten]  writes OUT: "form=", "flatten=" and
//                                              "name=" (the TextBox value) lines;
//                                              a name holding "Echec" fails instead;
//                                              one holding "Muet" writes half of OUT
//                                              and fails without a word; one holding
//                                              "Lent" writes lent.txt in the working
//                                              folder and waits a minute first, to be
//                                              cancelled
//     A B ... cat output OUT                   writes the inputs one after the other
//     IN output OUT flatten                    copies IN and adds "merged flat"
//     FORM dump_data_fields_utf8               says the two fields, unless FORM holds
//                                              "aplati" (none)
//     IN dump_data                             says its pages: one per certificate
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_support.h"

namespace {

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
        if (name.find("Lent") != std::string::npos) {
            Write(L"lent.txt", name);
            Sleep(60000);
        }
        if (name.find("Echec") != std::string::npos) {
            Say("Error: fake failure for " + name + "\r\n");
            return 1;
        }
        if (name.find("Muet") != std::string::npos) {
            Write(words[4], "%PDF-fake\nform=");
            return 1;
        }
        const bool flatten = n == 6 && words[5] == L"flatten";
        Write(words[4], "%PDF-fake\nform=" + tamsel::platform::Narrow(words[0]) +
                            "\nflatten=" + (flatten ? "yes" : "no") + "\nname=" + name + "\n");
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
    if (n == 2 && words[1] == L"dump_data_fields_utf8") {
        if (Read(words[0]).find("aplati") == std::string::npos) {
            Say("---\r\nFieldType: Text\r\nFieldName: TextBox\r\n---\r\nFieldType: Text\r\nFieldName: TextBox1\r\n");
        }
        return 0;
    }
    if (n == 2 && words[1] == L"dump_data") {
        const std::string merged = Read(words[0]);
        std::size_t pages = 0;
        for (std::size_t at = 0; (at = merged.find("%PDF-fake", at)) != std::string::npos; at += 9) ++pages;
        Say("NumberOfPages: " + std::to_string(pages) + "\r\n");
        return 0;
    }
    Say("Error: fake pdftk does not know these words\r\n");
    return 1;
}
