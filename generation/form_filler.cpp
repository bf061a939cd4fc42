#include "generation/form_filler.h"

#include <optional>

#include "platform/platform.h"

namespace tamsel {

bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName) {
    // The names go in unquoted: a blank inside one splits it into two words.
    const std::string commandLine =
        "pdftk.exe " + templateName + " fill_form " + formDataName + " output " + outputName;
    const std::optional<std::string> output = platform::RunCollectingOutput(commandLine);
    if (!output) return false;
    if (output->empty()) return true;
    owner.ShowMessage(*output);
    return false;
}

}  // namespace tamsel
