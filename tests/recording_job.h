#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "generation/dialog_window.h"

namespace tamsel::test {

// A stand-in for the generation in the dialog tests: notes the two texts it
// reads, then does what `then` says (by default, ends the dialog with OK).
struct RecordingJob {
    using Job = std::function<void(DialogWindow&)>;

    std::vector<std::pair<std::string, std::string>> runs;
    Job then = [](DialogWindow& window) { window.EndWithOk(); };

    Job AsJob() {
        return [this](DialogWindow& window) {
            runs.emplace_back(window.FamilyName(), window.FirstName());
            then(window);
        };
    }
};

}  // namespace tamsel::test
