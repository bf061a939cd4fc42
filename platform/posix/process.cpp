#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // F_SETPIPE_SZ
#endif
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace tamsel::platform {
namespace {

constexpr std::size_t kReadSize = 1 << 18;

std::vector<std::string> SplitOnBlanks(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : commandLine) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// File actions of the child: standard input from /dev/null, standard output
// and standard error both onto the channel's write end.
class ChildChannels {
public:
    explicit ChildChannels(int writeEnd) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, writeEnd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, writeEnd, STDERR_FILENO);
    }
    ChildChannels(const ChildChannels&) = delete;
    ChildChannels& operator=(const ChildChannels&) = delete;
    ~ChildChannels() { posix_spawn_file_actions_destroy(&actions_); }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

void WaitForEnd(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace

std::optional<std::string> RunCollectingOutput(const std::string& commandLine) {
    std::vector<std::string> words = SplitOnBlanks(commandLine);
    if (words.empty()) return std::nullopt;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Both ends close on exec, so neither the tool nor any later child keeps
    // a copy that would hold the channel open.
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
    const int readEnd = channel[0];
    const int writeEnd = channel[1];
    // A larger channel means fewer wake-ups when the tool talks a lot; the
    // default size is kept when the system refuses.
    static_cast<void>(fcntl(writeEnd, F_SETPIPE_SZ, 1 << 20));

    pid_t child = 0;
    int spawnError = 0;
    {
        const ChildChannels actions(writeEnd);
        spawnError = posix_spawnp(&child, argv[0], actions.get(), nullptr, argv.data(), environ);
    }
    close(writeEnd);
    if (spawnError != 0) {
        close(readEnd);
        return std::nullopt;
    }

    // Read while the tool runs, so that it never blocks on a full channel;
    // the channel ends when the tool (and anything it started) has let go.
    std::string output;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
    for (;;) {
        const ssize_t count = read(readEnd, buffer.get(), kReadSize);
        if (count > 0) {
            // Growing by four keeps the copying of a long report small.
            if (output.capacity() - output.size() < static_cast<std::size_t>(count)) {
                output.reserve(4 * (output.size() + static_cast<std::size_t>(count)));
            }
            output.append(buffer.get(), static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(readEnd);
    WaitForEnd(child);
    return output;
}

}  // namespace tamsel::platform
