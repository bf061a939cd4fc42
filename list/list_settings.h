#pragma once

// The list window's choices, their defaults, where they are kept between
// runs of the program, and a run made ready from them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "folders/paths.h"
#include "list/list_checks.h"
#include "list/list_job.h"
#include "list/list_table.h"

namespace tamsel {

// What the user chose; an empty name means the default for the list.
struct ListSettings {
    std::string formName;
    std::string outputFolder;
    bool merged = true;              // "Un seul PDF pour l'impression"
    std::string dateText;            // empty: the date stamp
    bool editable = false;           // "Modifiables"
    std::string fileNames = {};      // a NamePattern; empty: kDefaultFileNames
    std::string printName = {};      // a NamePattern, under the output folder; empty: kPrintFileName
    std::string numberPattern = {};  // a NumberPattern; empty: no numbers
    bool codes = false;              // a verification code on each certificate
};

// The form used when none was chosen: "diplome.pdf" of the working folder,
// else of the list's folder, else beside the program; the working folder's
// when none has it. `listFile` is empty when the rows were pasted or typed.
std::string DefaultFormName(const std::string& listFile);

// "Diplômes" beside the list, or in the working folder without one.
std::string DefaultOutputFolder(const std::string& listFile);

// The form and the output folder of `settings`, or their defaults for the
// list when left blank.
std::string ResolvedFormName(const ListSettings& settings, const std::string& listFile);
std::string ResolvedOutputFolder(const ListSettings& settings, const std::string& listFile);
// The pattern of the certificates' names, and of the print file's under
// `outputFolder`, as chosen or by default.
std::string FileNamesPattern(const ListSettings& settings);
std::string PrintFileName(const ListSettings& settings, const std::string& outputFolder);

// Where a front-end keeps the choices between runs of the program (its
// settings file, the registry): a text or a flag by key. A value that
// cannot be read is missing; one that cannot be written is lost, nothing
// else. A setting of one front-end alone goes in its own store, under a key
// of its own, and never into ListSettings.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> ReadText(const char* key) const = 0;
    virtual std::optional<bool> ReadFlag(const char* key) const = 0;
    virtual void WriteText(const char* key, const std::string& value) = 0;
    virtual void WriteFlag(const char* key, bool value) = 0;
};

// The choices saved last, with the defaults for what was never saved.
ListSettings LoadSettings(const SettingsStore& store);
void SaveSettings(SettingsStore& store, const ListSettings& settings);

// The lists opened last, the last first, kept with the choices: a few.
inline constexpr std::size_t kRecentLists = 5;
std::vector<std::string> LoadRecentLists(const SettingsStore& store);
void SaveRecentLists(SettingsStore& store, const std::vector<std::string>& lists);
// `lists` with `opened` first, once, and no more than kRecentLists.
std::vector<std::string> WithRecentList(std::vector<std::string> lists, const std::string& opened);

// The names the certificates of a run with `settings` may not take in its
// output folder, as the folder holds them now; none when it cannot be read
// (the run will say why).
// `subfolders` are those of the output folder the names go into ("3B").
NameIsUnavailable UnavailableNames(const ListSettings& settings, const std::string& listFile,
                                   const std::vector<std::string>& subfolders);

// A run ready to start: the job, the engine's rows, and for each of them the
// table row it came from.
struct PreparedRun {
    ListJob job;
    std::vector<ListRow> rows;
    std::vector<std::size_t> tableRows;
};

// Checks what can be checked at once (the rows, the form filler, that the
// form is a PDF) and prepares the run of the rows that will be made;
// otherwise the problem why it cannot start, as a sentence. The rest is checked by the
// run itself before its first row (MakeCertificates), off the window's thread.
Result<PreparedRun> PrepareRun(const std::vector<TableRow>& rows, const ListSettings& settings,
                               const std::string& listFile, const ProgramFinder& findProgram, unsigned jobs);

// A run of the first row that will be made alone, into `folder`, flattened
// and not merged: the certificate a user looks at before printing them all.
Result<PreparedRun> PreparePreview(const std::vector<TableRow>& rows, const ListSettings& settings,
                                   const std::string& listFile, const ProgramFinder& findProgram,
                                   const std::string& folder);

}  // namespace tamsel
