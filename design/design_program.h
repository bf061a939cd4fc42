#pragma once

// tamsel-modele from its arguments to its exit status, over the services it
// is given: the real ones in the program, fakes in the tests.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "filler/tool_runner.h"

namespace tamsel::design {

inline constexpr int kFormMade = 0;
inline constexpr int kFormMadeWithWarnings = 1;
inline constexpr int kNothingMade = 2;

struct DesignServices {
    TextSink output;
    TextSink errors;
    std::function<std::optional<std::string>(const std::string&)> findProgram;
    ToolRunner run;
    const std::atomic<bool>* cancel = nullptr;
};

int RunDesignProgram(const std::vector<std::string>& arguments, const DesignServices& services);

}  // namespace tamsel::design
