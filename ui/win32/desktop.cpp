/*
 * Puts the system's file, save and folder choosers and the clipboard behind functions that take
 * and return UTF-8, widening on the way in and narrowing on the way out. A file to open and a name
 * to save under both go through RunChooser, told by `save` which dialog to show; a folder needs
 * the COM dialog, whose interfaces the Com holder releases on each return. A chooser that was
 * closed and one that failed both come back as nothing. ChooseFolder needs COM initialised on the
 * calling thread beforehand.
 */
#include "ui/win32/desktop.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>
#include <vector>

#include "folders/paths.h"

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

namespace {

// The chooser's filters: each a name and its patterns, the whole ending with
// an empty one.
std::wstring FilterOf(const tamsel::FileChoice& choice) {
    std::wstring shown = Widen(choice.patterns);
    for (std::size_t semicolon = shown.find(L';'); semicolon != std::wstring::npos;
         semicolon = shown.find(L';', semicolon + 2)) {
        // The search resumes two characters on, past the ", " just put in: "*.csv;*.txt" has its
        // semicolon at 5, becomes "*.csv, *.txt" and is searched again from 7.
        shown.replace(semicolon, 1, L", ");
    }
    // The nulls are added as single characters, since one inside a literal would end it there. The
    // last closes the last pattern, and the terminator of c_str() is the empty string that ends
    // the whole.
    return Widen(choice.kindName) + L" (" + shown + L")" + L'\0' + Widen(choice.patterns) + L'\0' +
           Widen(tamsel::kAllFilesName) + L" (*.*)" + L'\0' + L"*.*" + L'\0';
}

// The system's chooser of a file to open, or of a name to save under, in
// `folder` with `name` typed; what the user chose.
std::optional<std::string> RunChooser(HWND owner, tamsel::FileKind kind, const char* title, const std::string& folder,
                                      const std::string& name, bool save) {
    const std::wstring filter = FilterOf(tamsel::FileChoiceOf(kind));
    const std::wstring shownTitle = Widen(title);
    const std::wstring start = Widen(folder);
    const std::wstring typed = Widen(name);
    // Zeroed, so that the offered name is terminated wherever it ends; the chooser writes the full
    // path over it.
    std::vector<wchar_t> chosen(32768, L'\0');
    std::copy(typed.begin(), typed.end(), chosen.begin());
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner;
    chooser.lpstrFilter = filter.c_str();
    chooser.lpstrFile = chosen.data();
    chooser.nMaxFile = static_cast<DWORD>(chosen.size());
    chooser.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    chooser.lpstrTitle = shownTitle.c_str();
    // The working folder stays: the defaults of the form and of the output
    // folder depend on it.
    chooser.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (save) {
        chooser.lpstrDefExt = L"pdf";
    } else {
        chooser.Flags |= OFN_FILEMUSTEXIST;
    }
    if (!(save ? GetSaveFileNameW(&chooser) : GetOpenFileNameW(&chooser))) return std::nullopt;
    return Narrow(chosen.data());
}

}  // namespace

std::optional<std::string> ChooseFile(HWND owner, tamsel::FileKind kind, const std::string& folder) {
    return RunChooser(owner, kind, tamsel::FileChoiceOf(kind).title, folder, "", false);
}

std::optional<std::string> ChooseFormToSave(HWND owner, const std::string& offered) {
    return RunChooser(owner, tamsel::FileKind::Form, tamsel::kSaveFormTitle, tamsel::FolderOf(offered),
                      tamsel::FileNameOf(offered), true);
}

std::optional<std::string> ChooseFolder(HWND owner, const std::string& current) {
    Com<IFileOpenDialog> chooser;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(chooser.out())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    chooser->GetOptions(&options);
    // Added to the options the dialog already has; FOS_FORCEFILESYSTEM keeps the choice to items
    // that have the path asked for below.
    chooser->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    chooser->SetTitle(Widen(tamsel::kChooseOutputFolderTitle).c_str());
    if (!current.empty()) {
        Com<IShellItem> start;
        // A folder that cannot be parsed, one deleted since for example, leaves the dialog to open
        // where it would by itself.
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
    // The shell allocated the path for its caller, so it is freed here, once copied.
    CoTaskMemFree(path);
    return folder;
}

std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner)) return text;
    // The handle stays the clipboard's: it is locked and unlocked but not freed, and its text is
    // copied before CloseClipboard.
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(characters);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
