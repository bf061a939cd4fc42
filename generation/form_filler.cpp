#include "generation/form_filler.h"

#include "platform/platform.h"

namespace tamsel {

bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName) {
    const std::string program = kFormFiller;
    // The names go in unquoted: a blank inside one splits it into two words.
    const std::string commandLine =
        program + " " + templateName + " fill_form " + formDataName + " output " + outputName;
    const platform::ToolOutcome outcome = platform::RunCommandLine(commandLine);
    if (!outcome.run) {
        if (outcome.failure == platform::StartFailure::NotFound) owner.ShowMessage(ProgramNotFoundMessage(program));
        return false;
    }
    // A tool that crashed or failed without a word may have left a truncated
    // certificate behind.
    const platform::ToolRun& run = *outcome.run;
    if (!run.output.empty()) owner.ShowMessage(run.output);
    return run.output.empty() && !run.crashed && run.exitCode == 0;
}

std::string ProgramNotFoundMessage(const std::string& programName) {
    return "Le programme « " + programName + " » est introuvable. Il a été cherché dans le dossier du programme (" +
           platform::ProgramFolder() + "), dans le dossier de travail (" + platform::WorkingFolder() +
           ") puis dans les dossiers de la variable PATH.";
}

}  // namespace tamsel
