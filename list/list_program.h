#pragma once

// tamsel-liste from its arguments to its exit status, over the services it
// is given: the real ones in the program, fakes in the tests.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "generation/form_data.h"
#include "list/list_checks.h"
#include "list/list_job.h"
#include "list/printing.h"
#include "list/progress_report.h"
#include "platform/folders.h"

namespace tamsel {

inline constexpr int kAllMade = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kNothingMade = 2;

struct ListServices {
    TextSink output;
    TextSink errors;
    bool outputIsTerminal = false;
    // The list "-": the standard input, no value once interrupted
    // (platform::ReadStandardInput), and whether someone types it.
    std::function<std::optional<platform::FileStart>(std::size_t limit)> readInput;
    bool inputIsTerminal = false;
    unsigned processors = 1;
    ProgramFinder findProgram;
    ToolRunner run;
    const std::atomic<bool>* cancel = nullptr;
    TimeSource now = platform::CurrentTime;
    Printer print;                                         // --imprimer
    std::function<void(const std::string&)> openDocument;  // --guide, in the desktop's viewer
};

int RunListProgram(const std::vector<std::string>& arguments, const ListServices& services);

}  // namespace tamsel
