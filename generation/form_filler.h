#pragma once

#include <string>
#include <vector>

#include "generation/dialog_window.h"
#include "platform/platform.h"

namespace tamsel {

// The form filler's program, by its Windows name on every system.
inline constexpr const char* kFormFiller = "pdftk.exe";

// The certificate form, in the working folder for the dialog; the list
// programs' form when none is chosen.
inline constexpr const char* kTemplateName = "diplome.pdf";

// Whether a filled certificate keeps its fields or has them drawn into the page.
enum class Flattening { KeepFields, Flatten };

// The words of one fill: `formFiller` merges `formData` into `form`, writing
// `output`.
std::vector<std::string> FillCommand(const std::string& formFiller, const std::string& form,
                                     const std::string& formData, const std::string& output, Flattening flattening);

// A run of the form filler succeeded when the tool started, ran to its end,
// wrote nothing and ended with exit status 0: a crash or a failure status
// means the file it wrote may be truncated, even from a silent tool.
bool FillSucceeded(const platform::ToolOutcome& outcome);

// Runs the form filler pdftk.exe once to merge `formDataName` into
// `templateName`, writing `outputName`, and waits for its end. True exactly
// when FillSucceeded. When it wrote anything, the beginning of its text has been
// shown over `owner` before false is returned; when it could not be found, a
// message saying where it was looked for; when the system refused to start
// it, or it failed without a word, nothing is shown.
bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName);

// Says in French that no program `programName` was found, where it was
// looked for, and where the form filler is to be had.
std::string ProgramNotFoundMessage(const std::string& programName);

}  // namespace tamsel
