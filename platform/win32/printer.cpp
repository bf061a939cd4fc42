#include <windows.h>
#include <shellapi.h>
#include <winspool.h>

#include <optional>

#include "platform/platform.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {

namespace {

std::optional<std::wstring> DefaultPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return std::nullopt;
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size) || size == 0) return std::nullopt;
    name.resize(size - 1);  // without its closing NUL
    return name;
}

}  // namespace

// Each document goes to the program registered to print PDF files, which
// prints on the default printer.
PrintOutcome PrintDocuments(const std::vector<std::string>& documents) {
    const std::optional<std::wstring> printer = DefaultPrinter();
    if (!printer) {
        return {false, "",
                "aucune imprimante par défaut n’est installée sur cet ordinateur ; ajoutez-en une dans les "
                "paramètres de Windows (Imprimantes et scanners)"};
    }
    for (const std::string& document : documents) {
        const std::wstring file = Widen(document);
        SHELLEXECUTEINFOW print{};
        print.cbSize = sizeof print;
        print.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        print.lpVerb = L"print";
        print.lpFile = file.c_str();
        print.nShow = SW_SHOWMINNOACTIVE;
        if (ShellExecuteExW(&print)) continue;
        const DWORD error = GetLastError();
        // Wine, finding no verb, tries to run the document itself.
        if (error == ERROR_NO_ASSOCIATION || error == ERROR_BAD_EXE_FORMAT) {
            return {false, "",
                    "aucun programme de cet ordinateur n’imprime les fichiers PDF ; installez un lecteur de PDF qui "
                    "imprime (Adobe Acrobat Reader, SumatraPDF…), ou ouvrez le fichier et imprimez-le depuis votre "
                    "lecteur"};
        }
        return {false, "", DescribeWindowsError(error, file)};
    }
    return {true, Narrow(*printer), ""};
}

}  // namespace tamsel::platform
