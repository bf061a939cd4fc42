#pragma once

// What is checked once before the rows of a list are made, by the command
// line and the window alike: each says why the run cannot start, in French.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "list/list_job.h"
#include "list/list_reader.h"

namespace tamsel {

// The form can be read and is a PDF file.
Status CheckForm(const std::string& formName);

// Where a program is found, as platform::FindProgram finds it.
using ProgramFinder = std::function<std::optional<std::string>(const std::string&)>;

// The job of `choices`, with the form filler `findProgram` finds, once the
// form passes CheckForm; otherwise why the run cannot start.
Result<ListJob> ReadyJob(const JobChoices& choices, const ProgramFinder& findProgram);

// The print file `merged` is a file's name, not that of a folder, a device,
// a named pipe or one of Tamsel's own files, and would not replace the
// form, the list or one of the run's certificates (`fileNames`, those of
// `rows`, under the output folder).
Status CheckMergedName(const ListJob& job, const std::string& merged, const std::vector<ListRow>& rows,
                       const std::vector<std::string>& fileNames);

}  // namespace tamsel
