#pragma once

// The command line of tamsel-liste.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "list/list_job.h"

namespace tamsel {

inline constexpr unsigned kMostJobsByDefault = 8;
inline constexpr unsigned kMostJobs = 64;

// Fills at once unless told: one per processor, at most kMostJobsByDefault.
unsigned DefaultJobs(unsigned processors);

struct ParsedCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, OpenGuide, Verify };
    Action action = Action::Run;
    JobChoices options;
    bool print = false;  // the print files, once made, sent to the default printer
    // Verify: the certificate to check, and the register named (empty: the
    // one beside it).
    std::string certificate;
    std::string registerName;
};

// `arguments` without the program's name, in UTF-8. `processors` sets the
// default number of fills at once. Or the problem why they are refused.
Result<ParsedCommandLine> ParseListCommandLine(const std::vector<std::string>& arguments, unsigned processors);

// The French usage text, ending with a line end.
std::string ListUsage();

}  // namespace tamsel
