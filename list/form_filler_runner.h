#pragma once

// The list engine's runner over the platform's: how a run of the real form
// filler reads to the list.

#include "list/list_job.h"
#include "platform/platform.h"

namespace tamsel {

// The dialog's rule, and a crash is a failure too: a fill succeeded when the
// tool started, wrote nothing and was not ended by a crash. What it wrote is
// kept readable and short enough for a summary.
ToolResult ReadToolOutcome(const platform::ToolOutcome& outcome);

// Runs the words with platform::RunProgram, each passed intact.
ToolRunner FormFillerRunner();

}  // namespace tamsel
