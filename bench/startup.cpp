/*
 * Measures a program's startup as an X client sees it: a private Xvfb server is started, its root
 * window is watched, and the clock runs from the spawn to a map event. The server must give its
 * display number before the connection is made, and the watch must be in place before the first
 * program starts. Each program is stopped and reaped before the next one, and the server goes
 * last.
 */
#include "bench/startup.h"

#include "bench/spawn.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Starts Xvfb on a free display; its number, or -1.
int StartDisplay(pid_t& server) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    server =
        Spawn({"Xvfb", "-displayfd", std::to_string(channel[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    // With the parent's copy closed, a server that dies hangs up the pipe, which ends the poll
    // early instead of after 10 s.
    close(channel[1]);
    char text[16] = {};
    pollfd ready{channel[0], POLLIN, 0};
    const bool answered = server > 0 && poll(&ready, 1, 10000) == 1 && read(channel[0], text, 15) > 0;
    close(channel[0]);
    return answered ? std::atoi(text) : -1;
}

// Waits up to 10 s for a top-level window to be mapped.
bool WaitForMap(xcb_connection_t* connection) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) return true;
        }
        pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&ready, 1, 100);
    }
    return false;
}

}  // namespace

double MedianStartupSeconds(const std::string& program, int rounds) {
    pid_t server = -1;
    const int display = StartDisplay(server);
    if (display < 0) {
        if (server > 0) Stop(server);
        return -1;
    }
    const std::string name = ":" + std::to_string(display);
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    std::vector<double> seconds;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        // Requests are buffered; without the flush the program could map its window before the
        // server knows to report it.
        xcb_flush(connection);
        setenv("DISPLAY", name.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("WAYLAND_DISPLAY");
        // Makes one start more than asked: 5 rounds give 6 starts and 5 kept times.
        for (int i = 0; i <= rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const pid_t pid = Spawn({program});
            const bool shown = pid > 0 && WaitForMap(connection);
            const auto end = std::chrono::steady_clock::now();
            if (pid > 0) Stop(pid);
            if (!shown) break;
            if (i > 0) seconds.push_back(std::chrono::duration<double>(end - start).count());  // first one warms up
        }
    }
    xcb_disconnect(connection);
    Stop(server);
    return seconds.empty() ? -1 : Median(seconds);
}
