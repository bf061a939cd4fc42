/*
 * Assembles one pdftk fill as a list of words, joins them into a command line, runs it and reduces
 * the outcome to true or false. RunFormFiller takes its words from FillCommand and its verdict
 * from FillSucceeded. On the way it shows the tool's text, or the not-found message, over the
 * dialog.
 */
#include "generation/form_filler.h"

#include "platform/platform.h"

namespace tamsel {

std::vector<std::string> FillCommand(const std::string& formFiller, const std::string& form,
                                     const std::string& formData, const std::string& output, Flattening flattening) {
    std::vector<std::string> words = {formFiller, form, "fill_form", formData, "output", output};
    // pdftk reads this word as an option of its output, so it has to follow the output name.
    if (flattening == Flattening::Flatten) words.push_back("flatten");
    return words;
}

bool FillSucceeded(const platform::ToolOutcome& outcome) {
    if (!outcome.ok()) return false;
    const platform::ToolRun& run = outcome.value();
    return !run.cancelled && !run.crashed && run.exitCode == 0 && run.output.empty();
}

bool RunFormFiller(DialogWindow& owner, std::string templateName, std::string formDataName, std::string outputName) {
    // The words go in unquoted, joined by blanks: a blank inside a name splits
    // it into two words, as it always has for this command line.
    std::string commandLine;
    for (const std::string& word :
         FillCommand(kFormFiller, templateName, formDataName, outputName, Flattening::KeepFields)) {
        // The first word gets no blank before it; the dialog's fill becomes: pdftk.exe diplome.pdf
        // fill_form tempFDF.fdf output output.pdf
        commandLine += (commandLine.empty() ? "" : " ") + word;
    }
    const platform::ToolOutcome outcome = platform::RunCommandLine(commandLine);
    if (!outcome.ok()) {
        if (outcome.problem() == platform::StartFailure::NotFound)
            owner.ShowMessage(ProgramNotFoundMessage(kFormFiller));
        return false;
    }
    if (!outcome->output.empty()) owner.ShowMessage(outcome->output);
    return FillSucceeded(outcome);
}

std::string ProgramNotFoundMessage(const std::string& programName) {
    return "Le programme « " + programName + " » est introuvable. Il a été cherché dans le dossier du programme (" +
           platform::ProgramFolder() + "), dans le dossier de travail (" + platform::WorkingFolder() +
           ") puis dans les dossiers de la variable PATH.\n\n" + platform::FormFillerAdvice();
}

}  // namespace tamsel
