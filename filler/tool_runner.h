#pragma once

// The form filler run as the programs run it: a function, so that the tests
// can put a stand-in in its place.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

// How one run of the form filler ended, as the list and the design see it.
struct ToolResult {
    bool succeeded = false;  // it ran to its end, said nothing and ended with exit status 0
    bool cancelled = false;  // it was ended because the run was interrupted
    std::string text;        // otherwise what went wrong, for the user (UTF-8, short enough to show)
    // What it wrote, as written, when it ran to its end with exit status 0:
    // the answer of a query such as dump_data.
    std::optional<std::string> answer;
};

// Runs the form filler with `words` (words[0] is the program) and waits for
// its end; once `cancel` is true it ends the tool. Called from several threads.
using ToolRunner = std::function<ToolResult(const std::vector<std::string>& words, const std::atomic<bool>& cancel)>;

}  // namespace tamsel
