/*
 * Runs the list program for the tests, either to its end through a shell, with its output and exit
 * code handed back, or in the background as a child process. A background run's pid belongs in a
 * StartedRun, which reaps it once, by Wait or else by its destructor.
 */
#include "tests/posix/list_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "tests/posix/pdftk_support.h"
#include "tests/test_support.h"

extern char** environ;

namespace tamsel::test {

int RunListProgram(const std::vector<std::string>& arguments, std::string& output, const std::string& input) {
    std::string command = TAMSEL_LIST_PROGRAM;
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    // 2>&1 must follow >run.log for errors to reach the file too.
    command += (input.empty() ? " </dev/null" : " <" + ShellQuoted(input)) + " >run.log 2>&1";
    const int status = std::system(command.c_str());
    output = ReadFile("run.log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

StartedRun::~StartedRun() {
    // kill with 0 would signal the test's own process group.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int StartedRun::Wait() {
    int status = 0;
    // Zeroing pid leaves the destructor nothing to kill, so call this once.
    waitpid(std::exchange(pid, 0), &status, 0);
    return status;
}

pid_t StartListProgram(std::vector<std::string> arguments, const char* log) {
    arguments.insert(arguments.begin(), TAMSEL_LIST_PROGRAM);
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must not change from here on.
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

}  // namespace tamsel::test
