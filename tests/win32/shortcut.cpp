// A shortcut (.lnk file) as the shell reads it, for the tests of the
// installer:
//     shortcut show LINK   prints, in UTF-8, one line each:
//                          target=C:\...\Tamsel.exe
//                          arguments=...
//                          folder=C:\...\Documents\Tamsel
//     shortcut run LINK    starts what the link names, as the shell does: its
//                          target with its arguments, in its folder; this
//                          program's standard streams are handed on, and it
//                          ends with the started program's exit status
// Fails when the file is no shortcut.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/win32/win32_support.h"
#include "tests/win32/fakes.h"

namespace {

using tamsel::platform::Narrow;

struct Shortcut {
    std::wstring target;
    std::wstring arguments;
    std::wstring folder;
};

// Reads one of the link's texts through its getter.
template <typename Getter>
std::optional<std::wstring> LinkText(Getter get) {
    std::wstring text(MAX_PATH * 8, L'\0');
    if (FAILED(get(text.data(), static_cast<int>(text.size())))) return std::nullopt;
    text.resize(text.find(L'\0'));
    return text;
}

std::optional<Shortcut> ReadShortcut(const std::wstring& file) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    std::optional<Shortcut> shortcut;
    IPersistFile* persisted = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted)))) {
        if (SUCCEEDED(persisted->Load(file.c_str(), STGM_READ))) {
            // The target as stored: no search for a moved file.
            const auto target =
                LinkText([&](wchar_t* text, int size) { return link->GetPath(text, size, nullptr, SLGP_RAWPATH); });
            const auto arguments = LinkText([&](wchar_t* text, int size) { return link->GetArguments(text, size); });
            const auto folder =
                LinkText([&](wchar_t* text, int size) { return link->GetWorkingDirectory(text, size); });
            if (target && arguments && folder) shortcut = Shortcut{*target, *arguments, *folder};
        }
        persisted->Release();
    }
    link->Release();
    return shortcut;
}

int Run(const Shortcut& shortcut) {
    std::wstring command = L"\"" + shortcut.target + L"\"";
    if (!shortcut.arguments.empty()) command += L" " + shortcut.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(shortcut.target.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        shortcut.folder.empty() ? nullptr : shortcut.folder.c_str(), &startup, &process)) {
        std::fputs("cannot start the shortcut's target\n", stderr);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = words != nullptr && count == 3 ? words[1] : L"";
    const std::wstring file = mode.empty() ? L"" : words[2];
    LocalFree(words);
    if (mode != L"show" && mode != L"run") {
        std::fputs("usage: shortcut show|run LINK\n", stderr);
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const std::optional<Shortcut> shortcut = ReadShortcut(file);
    CoUninitialize();
    if (!shortcut) {
        std::fputs("not a shortcut\n", stderr);
        return 1;
    }
    if (mode == L"run") return Run(*shortcut);
    // As they are: the C streams would add carriage returns.
    tamsel::test::WriteAll(STD_OUTPUT_HANDLE, "target=" + Narrow(shortcut->target) +
                                                  "\narguments=" + Narrow(shortcut->arguments) +
                                                  "\nfolder=" + Narrow(shortcut->folder) + "\n");
    return 0;
}
