#pragma once

// What is checked once before the rows of a list are made, by the command
// line and the window alike: each says why the run cannot start, in French.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "list/list_job.h"
#include "list/list_reader.h"
#include "platform/folders.h"

namespace tamsel {

// A list longer than this is surely not a list of names.
inline constexpr std::size_t kLargestList = std::size_t{16} << 20;

// The rows of the list file `name`, or why it cannot be read: unreadable,
// too long, not a list (ReadList), no name. A spreadsheet's workbook gives
// its sheet `sheet` (ReadSpreadsheet).
ListReading ReadListFile(const std::string& name, std::string_view sheet = {});

// The sheets of the workbook `name`; none for a file that is not one, or a
// workbook ReadListFile will refuse.
std::vector<std::string> WorkbookSheets(const std::string& name);

// The rows of a list's bytes, `label` naming the list in the reasons
// ("« classe.csv »", "l’entrée standard").
ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label, std::string_view sheet = {});

// What a window says of cells pasted that ReadPastedCells refused.
std::string PasteRefusal(const std::string& reason);

// The form can be read and is a PDF file.
Status CheckForm(const std::string& formName);

// Where a program is found, as platform::FindProgram finds it.
using ProgramFinder = std::function<std::optional<std::string>(const std::string&)>;

// The job of `choices`, with the form filler `findProgram` finds, once the
// form passes CheckForm; otherwise why the run cannot start.
Result<ListJob> ReadyJob(const JobChoices& choices, const ProgramFinder& findProgram);

// The names of the form's text fields, in the form's order, as the form
// filler `formFiller` reads them (one run of its dump_data_fields_utf8); none
// when interrupted. A form without the two fields the certificates are
// filled through is refused: one whose fields were renamed, or a flattened
// copy, would give blank certificates without a word.
Result<std::vector<std::string>> ReadFormFields(const ToolRunner& run, const std::string& formFiller,
                                                const std::string& formName, const std::atomic<bool>& cancel);

// The print file `merged` is a file's name, not that of a folder, a device,
// a named pipe or one of Tamsel's own files, and would not replace the
// form, the list or one of the run's certificates (`fileNames`, those of
// `rows`, under the output folder).
Status CheckMergedName(const ListJob& job, const std::string& merged, const std::vector<ListRow>& rows,
                       const std::vector<std::string>& fileNames);

// No folder on the way to the `subfolders` of the output folder ("3B",
// "3B/Latin") is a link: a certificate never leaves the output folder.
Status CheckSubfolders(const std::string& outputFolder, const std::vector<std::string>& subfolders);

// Creates the output folder, its `subfolders` and the print files' folders.
Status MakeOutputFolders(const std::string& outputFolder, const std::vector<std::string>& subfolders,
                         const std::vector<std::string>& printFolders);

}  // namespace tamsel
