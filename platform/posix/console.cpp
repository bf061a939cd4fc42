#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace tamsel::platform {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void NoteInterrupt(int) { interrupted.store(true); }

int FileDescriptor(Stream stream) { return stream == Stream::Output ? STDOUT_FILENO : STDERR_FILENO; }

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

bool IsTerminal(Stream stream) { return isatty(FileDescriptor(stream)) == 1; }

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
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A reader that went away (`| head`) must not end the program before it has cleaned up.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    return interrupted;
}

void InterruptHandled() {}

}  // namespace tamsel::platform
