/*
 * Prepares the folders of a run in two separate steps: one looks for links and creates nothing,
 * the other creates and does not look for links. The check therefore has to come before the
 * making. Both report the first folder that fails as a Problem and leave the rest untried.
 */
#include "folders/subfolders.h"

#include "base/french_text.h"
#include "folders/paths.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {

Status CheckSubfolders(const std::string& outputFolder, const std::vector<std::string>& subfolders) {
    for (const std::string& subfolder : subfolders) {
        // Tests each leading part in turn: "3B/Latin" gives "3B", then, with `end` at npos, the
        // whole.
        for (std::size_t end = subfolder.find('/');; end = subfolder.find('/', end + 1)) {
            const std::string folder = InFolder(outputFolder, subfolder.substr(0, end));
            if (platform::IsLink(folder)) {
                return Problem{"le dossier " + Quoted(folder) +
                               " est un lien : les diplômes n’y sont pas mis, pour ne rien écrire hors du dossier "
                               "des diplômes. Remplacez le lien par un dossier, ou choisissez d’autres noms de "
                               "fichiers."};
            }
            // Has to come before the step: npos + 1 wraps to 0 and the search would start over.
            if (end == std::string::npos) break;
        }
    }
    return {};
}

Status MakeOutputFolders(const std::string& outputFolder, const std::vector<std::string>& subfolders,
                         const std::vector<std::string>& printFolders) {
    std::vector<std::string> folders = {outputFolder};
    for (const std::string& subfolder : subfolders) folders.push_back(InFolder(outputFolder, subfolder));
    // Print folders are taken as given, not placed under the output folder; an empty one is
    // skipped.
    for (const std::string& folder : printFolders) {
        if (!folder.empty()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        try {
            platform::MakeFolders(folder);
        } catch (const platform::FileError& error) {
            return Problem{"impossible de créer le dossier " + Quoted(folder) + " : " + error.reason() + "."};
        }
    }
    // Folders made before a failure stay.
    return {};
}

}  // namespace tamsel
