/*
 * Turns a run of the form filler into what the list engine can report. FormFillerRunner starts the
 * program and passes the outcome to ReadToolOutcome, which separates a short text for messages
 * from the full output for queries. RunExpecting takes such a runner and also demands an output
 * file that is not empty.
 */
#include "filler/form_filler_runner.h"

#include "generation/form_filler.h"
#include "generation/message_text.h"
#include "generation/utf8.h"
#include "platform/folders.h"

namespace tamsel {
namespace {

// A report's beginning that a summary line can hold: at most what a plain
// message box shows, followed by "…" when there was more. Kept short because
// a long list may have every row fail.
std::string SummaryText(std::string_view bytes) {
    const std::string text = ReportText(bytes);
    if (FitsPlainMessageBox(text)) return text;
    std::string beginning;
    std::size_t lines = 0;
    std::size_t characters = 0;
    // Counts characters, not bytes, so no UTF-8 sequence is cut. The rest of an overlong line is
    // skipped up to its line feed, and the line feed that completes line number kPlainBoxLines
    // stops the loop.
    for (const char32_t c : DecodeUtf8(text)) {
        if (c == U'\n') {
            if (++lines == kPlainBoxLines) break;
            characters = 0;
        } else if (++characters > kPlainBoxLineCharacters) {
            continue;
        }
        AppendUtf8(beginning, c);
    }
    return beginning + "\n…";
}

}  // namespace

ToolResult ReadToolOutcome(const platform::ToolOutcome& outcome) {
    ToolResult result;
    if (!outcome.ok()) {
        switch (outcome.problem()) {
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
    const platform::ToolRun& run = outcome.value();
    result.cancelled = run.cancelled;
    result.text = SummaryText(run.output);
    const bool ended = !run.cancelled && !run.crashed && run.exitCode == 0;
    // The tool's own words win: a message with the code is made only when it said nothing. A
    // cancelled run that neither crashed nor said anything keeps an empty text, for which
    // RunExpecting puts kNothingWritten.
    if (run.crashed && result.text.empty()) {
        result.text = "l’outil de remplissage s’est arrêté brutalement (code " + std::to_string(run.exitCode) + ")";
    } else if (!run.cancelled && !ended && result.text.empty()) {
        // It may have written half a certificate: silence is no success then.
        result.text =
            "l’outil de remplissage a échoué sans rien dire (code de sortie " + std::to_string(run.exitCode) + ")";
    }
    result.succeeded = FillSucceeded(outcome);
    // The whole output, not the shortened text, and only after a normal end with code 0. A caller
    // that needs a report must test whether the answer is there.
    if (ended) result.answer = run.output;
    return result;
}

Status RunExpecting(const ToolRunner& run, const std::vector<std::string>& words, const std::string& output,
                    const std::atomic<bool>& cancel) {
    const ToolResult result = run(words, cancel);
    if (!result.succeeded) {
        // The flag is read as well, because the run may have failed in another way after a cancel
        // was asked for.
        const bool cancelled = result.cancelled || cancel.load();
        return Problem{result.text.empty() ? std::string(kNothingWritten) : result.text,
                       cancelled ? ProblemCode::Cancelled : ProblemCode::Failed};
    }
    if (!platform::IsNonEmptyFile(output)) return Problem{kNothingWritten};
    return {};
}

ToolRunner FormFillerRunner() {
    return [](const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
        return ReadToolOutcome(platform::RunProgram(words, &cancel));
    };
}

std::vector<std::string> NormalisedFormWords(const std::string& formFiller, const std::string& form,
                                             const std::string& normal) {
    return {formFiller, form, "output", normal};
}

}  // namespace tamsel
