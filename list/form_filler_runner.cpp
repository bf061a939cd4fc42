/*
 * Turns what the platform reports of a form filler's run into the list's ToolResult, with a French
 * text for a run that could not start or that crashed in silence.
 */
#include "list/form_filler_runner.h"

#include "generation/message_text.h"
#include "generation/utf8.h"

namespace tamsel {

ToolResult ReadToolOutcome(const platform::ToolOutcome& outcome) {
    ToolResult result;
    if (!outcome.run) {
        // A failure without a stated cause reads as a refusal by the system.
        switch (outcome.failure.value_or(platform::StartFailure::Refused)) {
            case platform::StartFailure::NoChannel:
                result.text = "le canal de sortie de l’outil de remplissage n’a pas pu être créé";
                break;
            case platform::StartFailure::NotFound: result.text = "l’outil de remplissage est introuvable"; break;
            case platform::StartFailure::Refused:
                result.text = "le système a refusé de lancer l’outil de remplissage";
                break;
        }
        return result;
    }
    const platform::ToolRun& run = *outcome.run;
    result.cancelled = run.cancelled;
    const std::string said = ToDisplayUtf8(run.output);
    result.text = LongMessageBeginning(said).value_or(said);
    // What the tool wrote says more than an exit code, so the code is given only when there is no
    // text.
    if (run.crashed && result.text.empty()) {
        result.text = "l’outil de remplissage s’est arrêté brutalement (code " + std::to_string(run.exitCode) + ")";
    }
    // The raw output is tested, not the shortened text: a single byte written makes the run a
    // failure.
    result.succeeded = !run.cancelled && !run.crashed && run.output.empty();
    return result;
}

ToolRunner FormFillerRunner() {
    // Nothing is captured, so the runner keeps no state from one run to the next; the caller's
    // flag is passed by address, for a cancellation during the run to be seen.
    return [](const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
        return ReadToolOutcome(platform::RunProgram(words, &cancel));
    };
}

}  // namespace tamsel
