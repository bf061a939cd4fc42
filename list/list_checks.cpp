#include "list/list_checks.h"

#include <vector>

#include "platform/platform.h"

namespace tamsel {

std::string Quoted(std::string_view name) { return "« " + std::string(name) + " »"; }

std::string AsSentence(std::string reason) {
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return reason;
}

ListReading ReadListFile(const std::string& name) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(name, kLargestList);
    } catch (const platform::FileError& error) {
        return "impossible de lire la liste " + Quoted(name) + " : " + error.reason() + ".";
    }
    return ReadListBytes(bytes, Quoted(name));
}

ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label) {
    if (!bytes.whole) return "la liste " + label + " dépasse 16 Mio : ce n’est pas une liste de noms.";
    ListReading read = ReadList(bytes.bytes);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        return "la liste " + label + " n’a pas été lue : " + *refusal + ".";
    }
    const ListContent& list = std::get<ListContent>(read);
    if (list.rows.empty() && list.badRows.empty()) return "la liste " + label + " ne contient aucun nom.";
    return read;
}

std::string PasteRefusal(const std::string& reason) {
    return "Les cellules collées n’ont pas été reprises : " + reason + ".";
}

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
