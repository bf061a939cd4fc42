/*
 * Turns the choices of the window into a run that can start, and carries them to and from a
 * SettingsStore. A blank form, folder or name pattern stays blank in ListSettings and gets its
 * default only when it is used, so the default follows the list that is open. PrepareRun and
 * PreparePreview both go through Prepare, which picks the rows, resolves the choices, hands them
 * to ReadyJob and adds the rows' own columns to the job; each then adjusts the job it got back. No
 * state is kept here between calls.
 */
#include "list/list_settings.h"

#include <algorithm>

#include "base/french_text.h"
#include "folders/output_folder.h"
#include "generation/form_filler.h"
#include "list/certificate_number.h"
#include "list/list_checks.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The keys of the choices in a SettingsStore.
constexpr const char* kFormNameKey = "FormName";
// A key is the only link to a value saved earlier: once renamed, that value reads as never saved
// and the default comes back.
constexpr const char* kOutputFolderKey = "OutputFolder";
constexpr const char* kMergedKey = "Merged";
constexpr const char* kDateTextKey = "DateText";
constexpr const char* kEditableKey = "Editable";
constexpr const char* kFileNamesKey = "FileNames";
constexpr const char* kPrintNameKey = "PrintName";
constexpr const char* kNumberPatternKey = "NumberPattern";
constexpr const char* kCodesKey = "Codes";
// The recent lists' names, one a line: no file name holds a line break.
constexpr const char* kRecentListsKey = "RecentLists";

// Takes off spaces only, not tabs or line breaks: "  A 1 " has its first other character at 2 and
// its last at 4, so 3 characters are kept, "A 1".
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Blank means empty or spaces only. Any other text is returned as it stands, with the spaces
// around it.
std::string Resolved(const std::string& chosen, const std::string& byDefault) {
    return chosen.find_first_not_of(' ') == std::string::npos ? byDefault : chosen;
}

// The job of `settings` for the rows that will be made, once the tool, the
// form and the folders are known good.
Result<PreparedRun> Prepare(const std::vector<TableRow>& rows, const ListSettings& settings,
                            const std::string& listFile, const ProgramFinder& findProgram, std::size_t mostRows) {
    PreparedRun run;
    // The limit counts rows taken, not rows looked at: with `mostRows` 1 and rows 0 and 1 not to
    // be made, row 2 is still reached. `rows` and `tableRows` grow together, so entry k of one
    // belongs to entry k of the other; table rows 0 and 2 give {0, 2}.
    for (std::size_t i = 0; i < rows.size() && run.rows.size() < mostRows; ++i) {
        if (!WillBeMade(rows[i])) continue;
        run.rows.push_back(ToListRow(rows[i], i));
        run.tableRows.push_back(i);
    }
    if (run.rows.empty()) return Problem{"Aucune ligne cochée ne porte de nom."};

    JobChoices choices;
    choices.formName = ResolvedFormName(settings, listFile);
    choices.listName = listFile;
    choices.outputFolder = ResolvedOutputFolder(settings, listFile);
    // Needs the output folder resolved just above. Without the tick the name stays unset, which is
    // how the job knows that no print file is wanted.
    if (settings.merged) choices.printFileName = PrintFileName(settings, choices.outputFolder);
    choices.fileNames = FileNamesPattern(settings);
    if (!settings.dateText.empty()) choices.dateText = settings.dateText;
    choices.editable = settings.editable;
    // The pattern is read here only to refuse a bad one before the run starts; the job gets its
    // text, not what was read. One of spaces only counts as none.
    if (const std::string pattern = Trimmed(settings.numberPattern); !pattern.empty()) {
        if (Result<NumberPattern> read = NumberPattern::Read(pattern); !read.ok()) {
            return Problem{AsSentence(read.reason() + ".")};
        }
        choices.numberPattern = pattern;
    }
    choices.codes = settings.codes;
    Result<ListJob> ready = ReadyJob(choices, findProgram);
    if (!ready.ok()) return Problem{AsSentence(ready.reason())};
    // Replaces the whole job, so whatever is added to it, such as the columns below, must come
    // after.
    run.job = std::move(ready.value());
    // The rows' other columns, which fill the fields of the form they name.
    for (const ListRow& row : run.rows) {
        // Columns are added in the order they first appear, each once: a row with "Classe" and
        // then one with "Classe" and "Ville" add "Classe", "Ville". The two name columns are left
        // out.
        for (const auto& [title, cell] : row.cells) {
            const bool known =
                title == kFamilyColumn || title == kFirstColumn ||
                std::find(run.job.columns.begin(), run.job.columns.end(), title) != run.job.columns.end();
            if (!known) run.job.columns.push_back(title);
        }
    }
    return run;
}

}  // namespace

// Looks at the disk at each call, so the answer can change while the same list is open. The name
// returned may be that of a file that does not exist.
std::string DefaultFormName(const std::string& listFile) {
    const std::string inWorkingFolder = JoinPath(platform::WorkingFolder(), kTemplateName);
    std::vector<std::string> candidates = {inWorkingFolder};
    if (const std::string listFolder = FolderOf(listFile); !listFolder.empty()) {
        candidates.push_back(JoinPath(listFolder, kTemplateName));
    }
    candidates.push_back(JoinPath(platform::ProgramFolder(), kTemplateName));
    for (const std::string& candidate : candidates) {
        if (!platform::FileIsMissing(candidate)) return candidate;
    }
    return inWorkingFolder;
}

std::string DefaultOutputFolder(const std::string& listFile) {
    const std::string listFolder = FolderOf(listFile);
    return JoinPath(listFolder.empty() ? platform::WorkingFolder() : listFolder, kDefaultOutputFolderName);
}

std::string ResolvedFormName(const ListSettings& settings, const std::string& listFile) {
    return Resolved(settings.formName, DefaultFormName(listFile));
}

std::string ResolvedOutputFolder(const ListSettings& settings, const std::string& listFile) {
    return Resolved(settings.outputFolder, DefaultOutputFolder(listFile));
}

std::string FileNamesPattern(const ListSettings& settings) { return Resolved(settings.fileNames, kDefaultFileNames); }

// `outputFolder` must already be resolved, since a blank one is not replaced here. A pattern is
// joined as written, not filled in.
std::string PrintFileName(const ListSettings& settings, const std::string& outputFolder) {
    return JoinPath(outputFolder, Resolved(settings.printName, kPrintFileName));
}

// The defaults are those ListSettings starts with, not repeated here. A new choice needs a line
// both here and in SaveSettings, under the same key.
ListSettings LoadSettings(const SettingsStore& store) {
    ListSettings settings;
    settings.formName = store.ReadText(kFormNameKey).value_or(settings.formName);
    settings.outputFolder = store.ReadText(kOutputFolderKey).value_or(settings.outputFolder);
    settings.merged = store.ReadFlag(kMergedKey).value_or(settings.merged);
    settings.dateText = store.ReadText(kDateTextKey).value_or(settings.dateText);
    settings.editable = store.ReadFlag(kEditableKey).value_or(settings.editable);
    settings.fileNames = store.ReadText(kFileNamesKey).value_or(settings.fileNames);
    settings.printName = store.ReadText(kPrintNameKey).value_or(settings.printName);
    settings.numberPattern = store.ReadText(kNumberPatternKey).value_or(settings.numberPattern);
    settings.codes = store.ReadFlag(kCodesKey).value_or(settings.codes);
    return settings;
}

void SaveSettings(SettingsStore& store, const ListSettings& settings) {
    store.WriteText(kFormNameKey, settings.formName);
    store.WriteText(kOutputFolderKey, settings.outputFolder);
    store.WriteFlag(kMergedKey, settings.merged);
    store.WriteText(kDateTextKey, settings.dateText);
    store.WriteFlag(kEditableKey, settings.editable);
    store.WriteText(kFileNamesKey, settings.fileNames);
    store.WriteText(kPrintNameKey, settings.printName);
    store.WriteText(kNumberPatternKey, settings.numberPattern);
    store.WriteFlag(kCodesKey, settings.codes);
}

std::vector<std::string> LoadRecentLists(const SettingsStore& store) {
    std::vector<std::string> lists;
    const std::string kept = store.ReadText(kRecentListsKey).value_or("");
    for (std::size_t start = 0; start < kept.size();) {
        // The last line has no break after it: `find` then gives npos, cut down to the size, and
        // the next start lies past the end. In "a\n\nb" the ends are 1, 2 and 4; the empty line is
        // skipped.
        const std::size_t end = std::min(kept.find('\n', start), kept.size());
        if (end > start && lists.size() < kRecentLists) lists.push_back(kept.substr(start, end - start));
        start = end + 1;
    }
    return lists;
}

void SaveRecentLists(SettingsStore& store, const std::vector<std::string>& lists) {
    std::string kept;
    for (const std::string& list : lists) kept += (kept.empty() ? "" : "\n") + list;
    store.WriteText(kRecentListsKey, kept);
}

// Erasing first moves a list opened again to the front: {a, b, c} with c gives {c, a, b}. A sixth
// list pushes out the oldest.
std::vector<std::string> WithRecentList(std::vector<std::string> lists, const std::string& opened) {
    std::erase(lists, opened);
    lists.insert(lists.begin(), opened);
    if (lists.size() > kRecentLists) lists.resize(kRecentLists);
    return lists;
}

NameIsUnavailable UnavailableNames(const ListSettings& settings, const std::string& listFile,
                                   const std::vector<std::string>& subfolders) {
    try {
        return Unavailable(std::make_shared<const TakenNames>(
            ResolvedOutputFolder(settings, listFile), ResolvedFormName(settings, listFile), listFile, subfolders));
    } catch (const platform::FileError&) {
        // Only a file error is turned into an empty result; any other exception reaches the
        // caller.
        return {};
    }
}

Result<PreparedRun> PrepareRun(const std::vector<TableRow>& rows, const ListSettings& settings,
                               const std::string& listFile, const ProgramFinder& findProgram, unsigned jobs) {
    // The number of table rows as the limit amounts to no limit.
    Result<PreparedRun> prepared = Prepare(rows, settings, listFile, findProgram, rows.size());
    if (prepared.ok()) prepared->job.jobs = jobs;
    return prepared;
}

Result<PreparedRun> PreparePreview(const std::vector<TableRow>& rows, const ListSettings& settings,
                                   const std::string& listFile, const ProgramFinder& findProgram,
                                   const std::string& folder) {
    Result<PreparedRun> prepared = Prepare(rows, settings, listFile, findProgram, 1);
    if (prepared.ok()) {
        // Changed after ReadyJob, which therefore saw the user's own folder and print file, not
        // the preview's. The file names, date text, numbers and codes stay as chosen.
        ListJob& job = prepared->job;
        job.outputFolder = folder;
        job.printFileName.reset();
        job.editable = false;
        job.jobs = 1;
    }
    return prepared;
}

}  // namespace tamsel
