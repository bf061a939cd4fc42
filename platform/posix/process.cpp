#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // F_SETPIPE_SZ
#endif
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/platform.h"
#include "platform/threads.h"
#include "platform/posix/descriptor.h"
#include "platform/program_search.h"
#include "platform/tool_output.h"

extern char** environ;

namespace tamsel::platform {
namespace {

constexpr std::size_t kReadSize = 1 << 18;

// How long the runner sleeps at most between two looks at the tool's end and
// at the cancel flag, when the channel stays quiet.
constexpr int kWatchMilliseconds = 20;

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

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The child's side of StartChild, between vfork and exec: it shares the
// program's memory and may only make system calls, its outcome noted in
// `failure`. Caught signals go back to their default first, so that none
// runs the program's handler here once the signals are let through.
[[noreturn]] void BecomeTool(const char* program, char* const* argv, int writeEnd, pid_t parent, long mostDescriptors,
                             const sigset_t& mask, volatile int& failure) {
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN || current.sa_handler == SIG_DFL) continue;
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(number, &byDefault, nullptr);
    }
    // The parent may have died before the death signal was asked for.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    setpgid(0, 0);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(writeEnd, STDOUT_FILENO) < 0 ||
        dup2(writeEnd, STDERR_FILENO) < 0) {
        failure = errno;
        _exit(127);
    }
    if (syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (long descriptor = STDERR_FILENO + 1; descriptor < mostDescriptors; ++descriptor) {
            fcntl(static_cast<int>(descriptor), F_SETFD, FD_CLOEXEC);
        }
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    execve(program, argv, environ);
    failure = errno;
    _exit(127);
}

// Starts `program` with `argv` in a child of its own process group, so
// that a cancelled run ends whatever the tool started too: standard input
// from /dev/null, standard output and standard error both onto `writeEnd`,
// no other descriptor of the program's, even one someone forgot to mark
// close-on-exec. The child is ended with SIGKILL when the thread that
// started it ends, so that no fill outlives a program that was killed.
// vfork, as posix_spawn does, copies none of the program's memory: a copy
// would stall every other thread, the window's too. 0 with the child's id,
// or the errno of the failed start.
int StartChild(const char* program, char* const* argv, int writeEnd, pid_t& child) {
    const pid_t parent = getpid();
    const long mostDescriptors = sysconf(_SC_OPEN_MAX);
    sigset_t all;
    sigset_t mask;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &mask);
    volatile int failure = 0;
    child = vfork();
    if (child == 0) BecomeTool(program, argv, writeEnd, parent, mostDescriptors, mask, failure);
    const int started = child < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (started != 0) return started;
    // The parent goes on once the child has called exec or ended.
    if (failure == 0) return 0;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    return failure;
}

// Reads the channel into a run.
class OutputCollector {
public:
    explicit OutputCollector(ToolRun& run) : run_(run), buffer_(std::make_unique_for_overwrite<char[]>(kReadSize)) {}

    // One read of what the channel holds; false once the channel has ended
    // (every writer let go) or failed.
    bool ReadOnce(int readEnd) {
        for (;;) {
            const ssize_t count = read(readEnd, buffer_.get(), kReadSize);
            if (count > 0) {
                Keep(static_cast<std::size_t>(count));
                return true;
            }
            if (count < 0 && errno == EINTR) continue;
            return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // Reads the bytes that are in the channel now, and no more: a process
    // left behind by the tool may go on writing for ever.
    void ReadWaiting(int readEnd) {
        int waiting = 0;
        if (ioctl(readEnd, FIONREAD, &waiting) != 0) return;
        std::size_t left = static_cast<std::size_t>(waiting);
        while (left > 0) {
            const ssize_t count = read(readEnd, buffer_.get(), std::min(left, kReadSize));
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return;
            Keep(static_cast<std::size_t>(count));
            left -= static_cast<std::size_t>(count);
        }
    }

private:
    void Keep(std::size_t count) { KeepToolOutput(run_, buffer_.get(), count); }

    ToolRun& run_;
    std::unique_ptr<char[]> buffer_;
};

void NoteEnd(ToolRun& run, int status) {
    if (WIFSIGNALED(status)) {
        run.crashed = true;
        run.exitCode = static_cast<std::uint32_t>(WTERMSIG(status));
    } else if (WIFEXITED(status)) {
        run.exitCode = static_cast<std::uint32_t>(WEXITSTATUS(status));
    }
}

// True once the child has ended; its status is then in `status`.
bool HasEnded(pid_t child, int& status) {
    for (;;) {
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == child) return true;
        if (result < 0 && errno == EINTR) continue;
        return result < 0;  // ECHILD: reaped elsewhere, nothing more to wait for
    }
}

void WaitForEnd(pid_t child, int& status) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

ToolOutcome RunResolved(const std::string& program, std::vector<std::string> words, const std::atomic<bool>* cancel) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Both ends close on exec, so no other tool, started at the same time by
    // another thread, keeps a copy that would hold the channel open. The read
    // end does not block: after the tool's end it is only emptied.
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return StartFailure::NoChannel;
    const OwnedHandle readEnd(channel[0]);
    OwnedHandle writeEnd(channel[1]);
    if (fcntl(DescriptorOf(readEnd), F_SETFL, O_NONBLOCK) != 0) return StartFailure::NoChannel;
    // A larger channel means fewer wake-ups when the tool talks a lot; the
    // default size is kept when the system refuses.
    static_cast<void>(fcntl(DescriptorOf(writeEnd), F_SETPIPE_SZ, 1 << 20));

    pid_t child = 0;
    const int spawnError = StartChild(program.c_str(), argv.data(), DescriptorOf(writeEnd), child);
    writeEnd.Close();
    if (spawnError != 0) return spawnError == ENOENT ? StartFailure::NotFound : StartFailure::Refused;

    // Read while the tool runs, so that it never blocks on a full channel.
    // The channel's end is not the tool's: a process the tool left behind may
    // hold it for ever, so the tool's end is watched beside it.
    ToolRun run;
    OutputCollector collector(run);
    int status = 0;
    bool channelOpen = true;
    int quietWait = 1;
    for (;;) {
        if (HasEnded(child, status)) break;
        if (cancel != nullptr && cancel->load()) {
            // The group takes what the tool started; the tool itself is
            // named too, should it have left the group.
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            WaitForEnd(child, status);
            run.cancelled = true;
            break;
        }
        if (channelOpen) {
            pollfd ready{DescriptorOf(readEnd), POLLIN, 0};
            if (poll(&ready, 1, kWatchMilliseconds) > 0) channelOpen = collector.ReadOnce(DescriptorOf(readEnd));
        } else if (cancel == nullptr) {
            // Every writer let go: the tool ends now, or has closed its
            // output and goes on, which nothing but its end can follow.
            WaitForEnd(child, status);
            break;
        } else {
            // A tool that has closed its channel is usually ending: look
            // again soon, then less and less often.
            poll(nullptr, 0, quietWait);
            quietWait = std::min(2 * quietWait, kWatchMilliseconds);
        }
    }
    // What the tool wrote before it ended is in the channel by now.
    if (channelOpen) collector.ReadWaiting(DescriptorOf(readEnd));
    if (!run.cancelled) NoteEnd(run, status);
    return run;
}

}  // namespace

ToolOutcome RunProgram(const std::vector<std::string>& words, const std::atomic<bool>* cancel) {
    if (words.empty()) return StartFailure::NotFound;
    const bool hasFolder = words[0].find('/') != std::string::npos;
    const std::optional<std::string> program = hasFolder ? words[0] : FindProgram(words[0]);
    if (!program) return StartFailure::NotFound;
    return RunResolved(*program, words, cancel);
}

ToolOutcome RunCommandLine(const std::string& commandLine) { return RunProgram(SplitOnBlanks(commandLine)); }

std::vector<std::string> PathFolders() {
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return folders;
    std::string folder;
    for (const char* c = path;; ++c) {
        if (*c == ':' || *c == '\0') {
            if (!folder.empty()) folders.push_back(folder);
            folder.clear();
            if (*c == '\0') break;
        } else {
            folder += *c;
        }
    }
    return folders;
}

std::optional<std::string> ProgramIn(const std::string& folder, const std::string& name) {
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    return std::nullopt;
}

std::string ProgramFolder() {
    std::string self(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) return "";
    self.resize(static_cast<std::size_t>(length));
    return self.substr(0, self.find_last_of('/'));
}

std::string WorkingFolder() {
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder ? std::string(folder.get()) : std::string();
}

unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace tamsel::platform
