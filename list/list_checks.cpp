#include "list/list_checks.h"

#include <unordered_map>
#include <vector>

#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "list/certificate_names.h"
#include "list/date_text.h"
#include "list/output_folder.h"
#include "list/progress_report.h"
#include "list/spreadsheet.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {

std::string Quoted(std::string_view name) { return "« " + std::string(name) + " »"; }

std::string AsSentence(std::string reason) {
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return reason;
}

ListReading ReadListFile(const std::string& name, std::string_view sheet) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(name, kLargestList);
    } catch (const platform::FileError& error) {
        return Problem{"impossible de lire la liste " + Quoted(name) + " : " + error.reason() + "."};
    }
    return ReadListBytes(bytes, Quoted(name), sheet);
}

std::vector<std::string> WorkbookSheets(const std::string& name) {
    platform::FileStart bytes;
    try {
        bytes = platform::ReadFileStart(name, kLargestList);
    } catch (const platform::FileError&) {
        return {};
    }
    if (!bytes.whole || !IsZipArchive(bytes.bytes)) return {};
    Result<std::vector<std::string>> sheets = ReadSheetNames(bytes.bytes);
    return sheets.ok() ? std::move(sheets.value()) : std::vector<std::string>();
}

namespace {

ListReading ReadWorkbook(std::string_view bytes, std::string_view sheet) {
    Result<SheetTable> table = ReadSpreadsheet(bytes, sheet);
    if (!table.ok()) return table.problem();
    ListReading read = ReadSheetRows(table->rows);
    if (read.ok()) read->sheet = table->sheet;
    return read;
}

}  // namespace

ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label, std::string_view sheet) {
    if (!bytes.whole) return Problem{"la liste " + label + " dépasse 16 Mio : ce n’est pas une liste de noms."};
    ListReading read = IsZipArchive(bytes.bytes) ? ReadWorkbook(bytes.bytes, sheet) : ReadList(bytes.bytes);
    if (!read.ok()) return Problem{"la liste " + label + " n’a pas été lue : " + read.reason() + "."};
    if (read->rows.empty() && read->badRows.empty()) {
        const std::string where = read->sheet.empty() ? "" : " (feuille " + Quoted(read->sheet) + ")";
        return Problem{"la liste " + label + where + " ne contient aucun nom."};
    }
    return read;
}

std::string PasteRefusal(const std::string& reason) {
    return "Les cellules collées n’ont pas été reprises : " + reason + ".";
}

Status CheckForm(const std::string& formName) {
    std::string start;
    try {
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
        if (const Status date = CheckDateText(*choices.dateText); !date.ok()) {
            return Problem{"le texte de la date n’est pas valable : " + date.reason() + "."};
        }
    }
    return ListJob{choices, *formFiller, {}};
}

Result<std::vector<std::string>> ReadFormFields(const ToolRunner& run, const std::string& formFiller,
                                                const std::string& formName, const std::atomic<bool>& cancel) {
    const ToolResult result = run({formFiller, formName, "dump_data_fields_utf8"}, cancel);
    if (result.cancelled || cancel.load()) return std::vector<std::string>();
    if (!result.answer) {
        std::string why = result.text;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ')) why.pop_back();
        const std::string reading = "impossible de lire les champs du modèle " + Quoted(formName);
        return Problem{why.find('\n') == std::string::npos ? reading + " : " + why + "." : reading + " :\n" + why};
    }
    // A block of "Key: value" lines per field, each block opened by "---".
    std::vector<std::string> textFields;
    bool hasName = false;
    bool hasDate = false;
    std::string fieldName;
    bool text = false;
    const auto endField = [&] {
        if (text && !fieldName.empty()) textFields.push_back(fieldName);
        fieldName.clear();
        text = false;
    };
    std::string_view answer = *result.answer;
    while (!answer.empty()) {
        std::string_view line = answer.substr(0, answer.find('\n'));
        answer.remove_prefix(std::min(answer.size(), line.size() + 1));
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line == "---") endField();
        if (line.starts_with("FieldName: ")) fieldName = line.substr(11);
        text = text || line == "FieldType: Text";
        hasName = hasName || line == std::string("FieldName: ") + kNameField;
        hasDate = hasDate || line == std::string("FieldName: ") + kDateField;
    }
    endField();
    if (hasName && hasDate) return textFields;
    const std::string name = Quoted(kNameField) + " (le nom)";
    const std::string date = Quoted(kDateField) + " (la date)";
    const std::string missing = !hasName && !hasDate ? "ni le champ " + name + " ni le champ " + date
                                                     : "pas le champ " + (hasName ? date : name);
    return Problem{"le modèle " + Quoted(formName) + " n’a " + missing +
                   " : les diplômes seraient vides. Un formulaire aplati, ou dont les champs ont été renommés, ne "
                   "convient pas."};
}

Status CheckMergedName(const ListJob& job, const std::string& merged, const std::vector<ListRow>& rows,
                       const std::vector<std::string>& fileNames) {
    const std::string file = FileNameOf(merged);
    const platform::FileKind kind = platform::KindOf(merged);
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
    if (job.listName != "-" && platform::SameExistingFile(merged, job.listName)) return Problem{refused + "la liste."};
    // Whether the print file lies in the folder of the certificates of each
    // subfolder, asked once a subfolder.
    std::unordered_map<std::string, bool> inFolder;
    const auto sameFolder = [&](const std::string& subfolder) {
        const auto [known, added] = inFolder.try_emplace(subfolder, false);
        if (added) known->second = SameFolder(FolderOf(merged), InFolder(job.outputFolder, subfolder));
        return known->second;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& fileName = fileNames[i];
        const std::size_t slash = fileName.rfind('/');
        const std::string subfolder = slash == std::string::npos ? std::string() : fileName.substr(0, slash);
        if (SameFileName(FileNameOf(merged), fileName.substr(slash + 1)) && sameFolder(subfolder)) {
            return Problem{refused + "le diplôme de la ligne " + std::to_string(rows[i].line) + " (" +
                           RowName(rows[i]) + ") : choisissez un autre nom pour le fichier à imprimer."};
        }
    }
    return {};
}

Status CheckSubfolders(const std::string& outputFolder, const std::vector<std::string>& subfolders) {
    for (const std::string& subfolder : subfolders) {
        for (std::size_t end = subfolder.find('/');; end = subfolder.find('/', end + 1)) {
            const std::string folder = InFolder(outputFolder, subfolder.substr(0, end));
            if (platform::IsLink(folder)) {
                return Problem{"le dossier " + Quoted(folder) +
                               " est un lien : les diplômes n’y sont pas mis, pour ne rien écrire hors du dossier "
                               "des diplômes. Remplacez le lien par un dossier, ou choisissez d’autres noms de "
                               "fichiers."};
            }
            if (end == std::string::npos) break;
        }
    }
    return {};
}

Status MakeOutputFolders(const std::string& outputFolder, const std::vector<std::string>& subfolders,
                         const std::vector<std::string>& printFolders) {
    std::vector<std::string> folders = {outputFolder};
    for (const std::string& subfolder : subfolders) folders.push_back(InFolder(outputFolder, subfolder));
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
    return {};
}

}  // namespace tamsel
