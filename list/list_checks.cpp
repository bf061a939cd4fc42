/*
 * Refuses a run before its rows are made, with a French sentence for the first obstacle met.
 * ReadyJob checks the program, the form and the date text, then builds the job; CheckMergedName
 * comes later, once the certificates have their names, and is asked for each print file. These
 * functions create and change no file.
 */
#include "list/list_checks.h"

#include <unordered_map>
#include <vector>

#include "base/french_text.h"
#include "folders/output_folder.h"
#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "list/certificate_names.h"
#include "list/date_text.h"
#include "list/progress_report.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {

Status CheckForm(const std::string& formName) {
    std::string start;
    try {
        // The marker is accepted anywhere in the first 1024 bytes, so a PDF with a few bytes
        // before its header passes; an empty file does not.
        start = platform::ReadFileStart(formName, 1024).bytes;
    } catch (const platform::FileError& error) {
        return Problem{"impossible de lire le modèle " + Quoted(formName) + " : " + error.reason() + "."};
    }
    if (start.find("%PDF-") == std::string::npos) {
        return Problem{"le modèle " + Quoted(formName) + " n’est pas un fichier PDF."};
    }
    return {};
}

Result<ListJob> ReadyJob(const JobChoices& choices, const ProgramFinder& findProgram) {
    const std::optional<std::string> formFiller = findProgram(kFormFiller);
    if (!formFiller) return Problem{ProgramNotFoundMessage(kFormFiller)};
    if (Status form = CheckForm(choices.formName); !form.ok()) return form.problem();
    if (choices.dateText) {
        // CheckDateText gives a phrase without its final full stop, so it is set inside a sentence
        // here, while CheckForm's problem is already whole and is returned as it is.
        if (const Status date = CheckDateText(*choices.dateText); !date.ok()) {
            return Problem{"le texte de la date n’est pas valable : " + date.reason() + "."};
        }
    }
    return ListJob{choices, *formFiller, {}};
}

// The two lists go together: fileNames[i] is the certificate of rows[i], so fileNames must be at
// least as long as rows.
Status CheckMergedName(const ListJob& job, const std::string& merged, const std::vector<ListRow>& rows,
                       const std::vector<std::string>& fileNames) {
    const std::string file = FileNameOf(merged);
    const platform::FileKind kind = platform::KindOf(merged);
    // A name that ends with a separator leaves no file name, and is refused as a folder even if no
    // such folder exists.
    if (file.empty() || kind == platform::FileKind::Folder) {
        return Problem{"le fichier à imprimer " + Quoted(merged) +
                       " est un dossier : donnez le nom d’un fichier, par exemple " +
                       Quoted(JoinPath(merged, kPrintFileName)) + "."};
    }
    if (kind == platform::FileKind::Other) {
        return Problem{"le fichier à imprimer " + Quoted(merged) +
                       " n’est pas un fichier ordinaire (un périphérique ou un tube nommé) : choisissez un autre "
                       "nom."};
    }
    if (IsTamselsOwnName(file)) {
        return Problem{"le fichier à imprimer " + Quoted(merged) +
                       " porterait un nom que Tamsel garde pour ses propres fichiers (« .tamsel… ») : choisissez un "
                       "autre nom."};
    }
    const std::string refused = "le fichier à imprimer " + Quoted(merged) + " remplacerait ";
    if (platform::SameExistingFile(merged, job.formName)) return Problem{refused + "le modèle."};
    // A list named "-" is not compared as a file.
    if (job.listName != "-" && platform::SameExistingFile(merged, job.listName)) return Problem{refused + "la liste."};
    // Whether the print file lies in the folder of the certificates of each
    // subfolder, asked once a subfolder.
    std::unordered_map<std::string, bool> inFolder;
    const auto sameFolder = [&](const std::string& subfolder) {
        // try_emplace adds a false entry only for a subfolder not yet seen, and says whether it
        // did; a known one gives back its stored answer.
        const auto [known, added] = inFolder.try_emplace(subfolder, false);
        if (added) known->second = SameFolder(FolderOf(merged), InFolder(job.outputFolder, subfolder));
        return known->second;
    };
    // Certificates may not exist yet, so they are compared by name and folder rather than as
    // existing files.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& fileName = fileNames[i];
        const std::size_t slash = fileName.rfind('/');
        const std::string subfolder = slash == std::string::npos ? std::string() : fileName.substr(0, slash);
        // "3B/Dupont Jean.pdf" splits into "3B" and "Dupont Jean.pdf". Without a slash, npos + 1
        // wraps to 0 and the whole name is compared. The names come first, so that folders are
        // compared only for a row whose file name matches.
        if (SameFileName(FileNameOf(merged), fileName.substr(slash + 1)) && sameFolder(subfolder)) {
            return Problem{refused + "le diplôme de la ligne " + std::to_string(rows[i].line) + " (" +
                           RowName(rows[i]) + ") : choisissez un autre nom pour le fichier à imprimer."};
        }
    }
    return {};
}

}  // namespace tamsel
