#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/platform.h"

namespace tamsel::platform {
namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> interrupted{false};

extern "C" void NoteInterrupt(int) { interrupted.store(true); }

int FileDescriptor(Stream stream) { return stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO; }

// Holds the interruptions back while it lives: they come only where a wait
// lets them in.
class InterruptionsHeld {
public:
    InterruptionsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kInterruptions) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
    ~InterruptionsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    const sigset_t& before() const { return before_; }

private:
    sigset_t before_;
};

// The standard input, read without ever blocking when it is a terminal.
// Ctrl+C empties a terminal's pending line: a read begun after ppoll saw that
// line would then wait for the next one, with the interruption held back
// (ppoll lets it in only when it ends the wait itself). A description of the
// terminal of our own is made non-blocking without touching the one the
// shell shares with us.
class InputReader {
public:
    InputReader() {
        if (isatty(STDIN_FILENO) != 1) return;
        char name[256];
        if (ttyname_r(STDIN_FILENO, name, sizeof name) != 0) return;
        own_ = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;
    ~InputReader() {
        if (own_ >= 0) close(own_);
    }
    int descriptor() const { return own_ >= 0 ? own_ : STDIN_FILENO; }

private:
    int own_ = -1;
};

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

bool IsTerminal(Stream stream) { return isatty(FileDescriptor(stream)) == 1; }

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::string_view EndOfInputKeys() { return "Ctrl+D"; }

std::optional<FileStart> ReadStandardInput(std::size_t limit) {
    // An interruption that came after the flag was looked at and before the
    // wait began would not end the wait: it waits to be let in by ppoll,
    // which lets it in and waits in one step.
    const InterruptionsHeld held;
    const InputReader reader;
    FileStart start;
    char buffer[1 << 16];
    for (;;) {
        if (interrupted.load()) return std::nullopt;
        pollfd input{reader.descriptor(), POLLIN, 0};
        if (ppoll(&input, 1, nullptr, &held.before()) < 0) {
            if (errno == EINTR) continue;
            throw FileError(DescribeSystemError(errno));
        }
        const ssize_t count = read(reader.descriptor(), buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (count < 0) throw FileError(DescribeSystemError(errno));
        if (count == 0 || !TakeBytes(start, std::string_view(buffer, static_cast<std::size_t>(count)), limit)) {
            return start;
        }
    }
}

void WriteText(Stream stream, std::string_view utf8) {
    while (!utf8.empty()) {
        const ssize_t written = write(FileDescriptor(stream), utf8.data(), utf8.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nobody reads any more: the work goes on all the same
        utf8.remove_prefix(static_cast<std::size_t>(written));
    }
}

const std::atomic<bool>& CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterruptions) sigaction(signal, &action, nullptr);
    // A reader that went away (`| head`) must not end the program before it has cleaned up.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    return interrupted;
}

void InterruptHandled() {}

}  // namespace tamsel::platform
