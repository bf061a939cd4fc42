#include "list/list_checks.h"

#include <vector>

#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {

std::string Quoted(const std::string& name) { return "« " + name + " »"; }

std::string CheckForm(const std::string& formName) {
    std::string start;
    try {
        start = platform::ReadFileStart(formName, 1024).bytes;
    } catch (const platform::FileError& error) {
        return "impossible de lire le modèle " + Quoted(formName) + " : " + error.reason() + ".";
    }
    if (start.find("%PDF-") == std::string::npos) return "le modèle " + Quoted(formName) + " n’est pas un fichier PDF.";
    return {};
}

std::string MakeOutputFolders(const std::string& outputFolder, const std::optional<std::string>& mergedName) {
    std::vector<std::string> folders = {outputFolder};
    if (mergedName) {
        const std::size_t slash = mergedName->find_last_of("/\\");
        if (slash != std::string::npos && slash > 0) folders.push_back(mergedName->substr(0, slash));
    }
    for (const std::string& folder : folders) {
        try {
            platform::MakeFolders(folder);
        } catch (const platform::FileError& error) {
            return "impossible de créer le dossier " + Quoted(folder) + " : " + error.reason() + ".";
        }
    }
    return {};
}

}  // namespace tamsel
