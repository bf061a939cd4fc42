#pragma once

#include <string>

#include "generation/dialog_window.h"

namespace tamsel {

// The form filler's program, by its Windows name on every system.
inline constexpr const char* kFormFiller = "pdftk.exe";

// Runs the form filler pdftk.exe once to merge `formDataName` into
// `templateName`, writing `outputName`, and waits for its end. True exactly
// when the tool started, wrote nothing and ended with exit status 0: a crash
// or a failure status means the certificate may be truncated, even from a
// silent tool. When it wrote anything, the beginning of its text has been
// shown over `owner` before false is returned; when it could not be found, a
// message saying where it was looked for; when the system refused to start
// it, or it failed without a word, nothing is shown.
bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName);

// Says in French that no program `programName` was found, and where it was
// looked for.
std::string ProgramNotFoundMessage(const std::string& programName);

}  // namespace tamsel
