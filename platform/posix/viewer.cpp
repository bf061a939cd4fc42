#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace tamsel::platform {

void OpenWithDefaultViewer(const std::string& document) {
    std::string program = "xdg-open";
    std::string argument = document;
    char* argv[] = {program.data(), argument.data(), nullptr};

    // Started through a short-lived intermediate child that is reaped here, so
    // the viewer belongs to init: no waiting for it, and no zombie left behind
    // while the program lives on.
    const pid_t intermediate = fork();
    if (intermediate < 0) return;
    if (intermediate == 0) {
        if (fork() == 0) {
            setsid();
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace tamsel::platform
