#pragma once

// Every thread of the program's work is started here, so that a system that
// has no thread left to give is met in one place: the work goes on with the
// threads that started, or is told why it cannot be done.

#include <functional>
#include <system_error>
#include <thread>

namespace tamsel::platform {

// Starts `work` on a thread of its own; throws std::system_error when the
// system cannot start one.
std::jthread StartThread(std::function<void()> work);

// What StartThread calls to start a thread; the default is std::jthread's
// own. Replaced, it makes the system's refusals happen at will: a program's
// tests only, while no thread is being started. Returns the one replaced.
using ThreadStarter = std::jthread (*)(std::function<void()> work);
ThreadStarter ReplaceThreadStarter(ThreadStarter starter);

// Runs `work` on up to `count` threads at once, this one among them, and
// returns once it has ended on all. `work` takes shares of the work until
// none are left: a thread that cannot be started leaves its shares to those
// that did, this one at least. What `work` throws, on any of them, is thrown
// here once all have ended.
void RunOnThreads(unsigned count, const std::function<void()>& work);

// The processors this program may run on: those the system lets it use (a
// machine shared out, a command started under taskset), at least one.
unsigned UsableProcessors();

// Why work could not be started on a thread of its own, as a French phrase
// that reads after a colon.
inline constexpr const char* kNoThreadLeftReason =
    "le système ne peut pas lancer une tâche de plus (trop de tâches en cours, ou la mémoire est insuffisante)";

}  // namespace tamsel::platform
