#include "ui/win32/desktop.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <vector>

#include "platform/win32/wide_text.h"

using tamsel::platform::Narrow;
using tamsel::platform::Widen;

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (m_pointer != nullptr) m_pointer->Release();
    }
    Interface* operator->() const { return m_pointer; }
    Interface** out() { return &m_pointer; }
    Interface* get() const { return m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

}  // namespace

std::optional<std::string> ChooseFile(HWND owner, FileKind kind) {
    // Each filter is a name and a pattern, and the whole ends with an empty one.
    static constexpr wchar_t kLists[] =
        L"Listes (*.csv, *.txt, *.tsv)\0*.csv;*.txt;*.tsv\0Tous les fichiers (*.*)\0*.*\0";
    static constexpr wchar_t kForms[] = L"Formulaires PDF (*.pdf)\0*.pdf\0Tous les fichiers (*.*)\0*.*\0";
    std::vector<wchar_t> name(32768, L'\0');
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner;
    chooser.lpstrFilter = kind == FileKind::List ? kLists : kForms;
    chooser.lpstrFile = name.data();
    chooser.nMaxFile = static_cast<DWORD>(name.size());
    chooser.lpstrTitle = kind == FileKind::List ? L"Ouvrir une liste" : L"Choisir le formulaire";
    // The working folder stays: the defaults of the form and of the output
    // folder depend on it.
    chooser.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&chooser)) return std::nullopt;
    return Narrow(name.data());
}

std::optional<std::string> ChooseFolder(HWND owner, const std::string& current) {
    Com<IFileOpenDialog> chooser;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(chooser.out())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    chooser->GetOptions(&options);
    chooser->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    chooser->SetTitle(L"Choisir le dossier des diplômes");
    if (!current.empty()) {
        Com<IShellItem> start;
        if (SUCCEEDED(SHCreateItemFromParsingName(Widen(current).c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(start.out())))) {
            chooser->SetFolder(start.get());
        }
    }
    if (FAILED(chooser->Show(owner))) return std::nullopt;  // closed without a choice
    Com<IShellItem> chosen;
    if (FAILED(chooser->GetResult(chosen.out()))) return std::nullopt;
    wchar_t* path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
    std::string folder = Narrow(path);
    CoTaskMemFree(path);
    return folder;
}

std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner)) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(characters);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string NewTemporaryFolder() {
    wchar_t temporary[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring base =
        std::wstring(temporary) + L"Tamsel aperçu " + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (unsigned attempt = 1; attempt < 1000; ++attempt) {
        const std::wstring folder = base + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return Narrow(folder);
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}
