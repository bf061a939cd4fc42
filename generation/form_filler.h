#pragma once

#include <string>

#include "generation/dialog_window.h"

namespace tamsel {

// Runs the form filler pdftk.exe once to merge `formDataName` into
// `templateName`, writing `outputName`, and waits for its end. True exactly
// when the tool started and wrote nothing. When it wrote anything, the whole
// text has been shown over `owner` before false is returned; when it could not
// be started, nothing is shown. The tool's exit status plays no part.
bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName);

}  // namespace tamsel
