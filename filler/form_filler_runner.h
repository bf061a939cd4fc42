#pragma once

// The list engine's runner over the platform's: how a run of the real form
// filler reads to the list.

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "filler/tool_runner.h"
#include "platform/platform.h"

namespace tamsel {

// The dialog's rule, FillSucceeded, tells success. What it wrote is kept readable and short
// enough for a summary, and whole as the answer of a query.
ToolResult ReadToolOutcome(const platform::ToolOutcome& outcome);

// Runs the words with platform::RunProgram, each passed intact.
ToolRunner FormFillerRunner();

// What a run that wrote no file is said to have done.
inline constexpr const char* kNothingWritten = "l’outil de remplissage n’a écrit aucun fichier";

// Runs the tool and checks that it wrote `output`. A run ended by `cancel`
// is a problem of the code Cancelled.
Status RunExpecting(const ToolRunner& run, const std::vector<std::string>& words, const std::string& output,
                    const std::atomic<bool>& cancel);

// The form filler's words that rewrite `form` as `normal`: a classic
// cross-reference table and plain objects, what MakeBatchForm (pdf/batch_form.h) reads. A form
// of more than one page stays refused.
std::vector<std::string> NormalisedFormWords(const std::string& formFiller, const std::string& form,
                                             const std::string& normal);

}  // namespace tamsel
