#pragma once

// The list engine's runner over the platform's: how a run of the real form
// filler reads to the list.

#include "list/list_job.h"
#include "platform/platform.h"

namespace tamsel {

// The dialog's rule: a fill succeeded when the tool started, wrote nothing
// and ended with exit status 0. What it wrote is kept readable and short
// enough for a summary, and whole as the answer of a query.
ToolResult ReadToolOutcome(const platform::ToolOutcome& outcome);

// Runs the words with platform::RunProgram, each passed intact.
ToolRunner FormFillerRunner();

// What a run that wrote no file is said to have done.
inline constexpr const char* kNothingWritten = "l’outil de remplissage n’a écrit aucun fichier";

// Runs the tool and checks that it wrote `output`; the problem, or empty.
// `cancelled` tells whether it was ended by `cancel`.
std::string RunExpecting(const ToolRunner& run, const std::vector<std::string>& words, const std::string& output,
                         const std::atomic<bool>& cancel, bool& cancelled);

}  // namespace tamsel
