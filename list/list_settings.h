#pragma once

// The list window's choices, their defaults, and a run made ready from them.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "list/list_job.h"
#include "list/list_table.h"
#include "list/paths.h"

namespace tamsel {

inline constexpr const char* kDefaultOutputFolderName = "Diplômes";
inline constexpr const char* kMergedFileName = "Diplômes à imprimer.pdf";

// What « Modifiables » does, as the windows' tip on it says.
inline constexpr const char* kEditableTip =
    "Les diplômes gardent leurs champs : pdftk et d’autres outils peuvent les relire et les remplir à nouveau. "
    "Les lecteurs de PDF les montrent en lecture seule.";

// What the user chose; an empty name means the default for the list.
struct ListSettings {
    std::string formName;
    std::string outputFolder;
    bool merged = true;     // "Un seul PDF pour l'impression"
    std::string dateText;   // empty: the date stamp
    bool editable = false;  // "Modifiables"
};

// The form used when none was chosen: "diplome.pdf" of the working folder,
// else of the list's folder, else beside the program; the working folder's
// when none has it. `listFile` is empty when the rows were pasted or typed.
std::string DefaultFormName(const std::string& listFile);

// "Diplômes" beside the list, or in the working folder without one.
std::string DefaultOutputFolder(const std::string& listFile);

// The names the certificates of a run with `settings` may not take in its
// output folder, as the folder holds them now; none when it cannot be read
// (the run will say why).
NameIsUnavailable UnavailableNames(const ListSettings& settings, const std::string& listFile);

// A run ready to start: the job, the engine's rows, and for each of them the
// table row it came from.
struct PreparedRun {
    ListJob job;
    std::vector<ListRow> rows;
    std::vector<std::size_t> tableRows;
};

using ProgramFinder = std::function<std::optional<std::string>(const std::string&)>;

// Checks what can be checked at once (the rows, the form filler, that the
// form is a PDF) and prepares the run of the rows that will be made;
// otherwise the French reason it cannot start. The rest is checked by the
// run itself before its first row (MakeCertificates), off the window's thread.
std::variant<PreparedRun, std::string> PrepareRun(const std::vector<TableRow>& rows, const ListSettings& settings,
                                                  const std::string& listFile, const ProgramFinder& findProgram,
                                                  unsigned jobs);

// A run of the first row that will be made alone, into `folder`, flattened
// and not merged: the certificate a user looks at before printing them all.
std::variant<PreparedRun, std::string> PreparePreview(const std::vector<TableRow>& rows, const ListSettings& settings,
                                                      const std::string& listFile, const ProgramFinder& findProgram,
                                                      const std::string& folder);

}  // namespace tamsel
