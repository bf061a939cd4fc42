#pragma once

// tamsel-liste run by the tests on Linux, waited for or not.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tamsel::test {

// Runs tamsel-liste with `arguments` (each quoted for the shell), its input
// from `input` (nothing when empty); its status, with what it wrote on both
// streams in `output`.
int RunListProgram(const std::vector<std::string>& arguments, std::string& output, const std::string& input = "");

// A run started and not waited for: killed, with its fills, should the test
// stop before it has ended.
struct StartedRun {
    pid_t pid = 0;
    ~StartedRun();
    // Waits for its end; its status.
    int Wait();
};

// Starts tamsel-liste with `arguments` without waiting, its output to `log`.
pid_t StartListProgram(std::vector<std::string> arguments, const char* log);

}  // namespace tamsel::test
