/*
 * Hands files to a printing callback and turns its outcome into a flag and one French sentence to
 * show.
 */
#include "list/printing.h"

#include "base/french_text.h"
#include "folders/paths.h"

namespace tamsel {

PrintReport PrintFiles(const std::vector<std::string>& files, const Printer& print) {
    // An empty list is answered here, so `print` is called with at least one file and the names
    // below are not empty.
    if (files.empty()) return {false, "Rien n’a été imprimé : il n’y a pas de fichier à imprimer."};
    const platform::PrintOutcome outcome = print(files);
    if (!outcome.sent) return {false, "Rien n’a été imprimé : " + outcome.problem + "."};
    std::string names;
    for (const std::string& file : files) names += (names.empty() ? "" : ", ") + Quoted(FileNameOf(file));
    const std::string printer =
        outcome.printer.empty() ? "l’imprimante par défaut" : "l’imprimante " + Quoted(outcome.printer);
    return {true, (files.size() == 1 ? "Envoyé à " : "Envoyés à ") + printer + " : " + names + "."};
}

}  // namespace tamsel
