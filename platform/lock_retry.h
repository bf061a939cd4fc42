#pragma once

// A lock tried again until it is taken or the patience is spent, alike on
// every system.

#include <chrono>
#include <thread>

namespace tamsel::platform {

// How often a waiting lock is tried again.
inline constexpr std::chrono::milliseconds kLockRetry{25};

// Calls `attempt` -- true once the lock is taken, false while another holds
// it; it throws on any other failure -- until it is taken or `patience` has
// passed. False when it was not taken.
template <typename Attempt>
bool TryFor(std::chrono::milliseconds patience, const Attempt& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (attempt()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace tamsel::platform
