#pragma once

// Slow work -- a list run, a form read, a design's step -- on a thread of
// its own, so that a window goes on answering meanwhile. However the work
// ends, the window learns it on its own thread: the value, the Problem the
// work met, what it threw, or that no thread could be started for it.

#include <atomic>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "base/result.h"
#include "platform/threads.h"

namespace tamsel {

// The Problem told for what a task's work threw, which must not be null.
Problem ThrownProblem(const std::exception_ptr& thrown);

template <typename T>
class BackgroundTask {
public:
    using Work = std::function<Result<T>(const std::atomic<bool>& cancel)>;

    // Runs `work` at once on a thread of its own, then calls `wake` from
    // that thread: the window then takes the outcome on its own thread (a
    // queued call, a posted message). When no thread can be started, the
    // task is finished at once with the reason, and `wake` is called from
    // this thread. `wake` must neither block nor throw.
    BackgroundTask(Work work, std::function<void()> wake) : work_(std::move(work)), wake_(std::move(wake)) {
        try {
            thread_ = platform::StartThread([this] { Run(); });
        } catch (const std::system_error&) {
            End(Problem{platform::kNoThreadLeftReason});
        } catch (const std::bad_alloc&) {
            End(Problem{"la mémoire est insuffisante"});
        }
    }
    // Asks the work to stop, and waits for its end.
    ~BackgroundTask() {
        Cancel();
        if (thread_.joinable()) thread_.join();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // The work sees it in its `cancel`.
    void Cancel() { cancel_.store(true); }
    bool cancelling() const { return cancel_.load(); }

    bool finished() const { return finished_.load(); }
    // Once finished, on the window's thread: the work's value or Problem;
    // what it threw, as a Problem.
    Result<T>& result() {
        if (thrown_) outcome_.emplace(ThrownProblem(std::exchange(thrown_, nullptr)));
        return *outcome_;
    }

private:
    void Run() {
        try {
            outcome_.emplace(work_(cancel_));
        } catch (...) {
            thrown_ = std::current_exception();
        }
        finished_.store(true);
        if (wake_) wake_();
    }

    void End(Problem problem) {
        outcome_.emplace(std::move(problem));
        finished_.store(true);
        if (wake_) wake_();
    }

    Work work_;
    std::function<void()> wake_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::optional<Result<T>> outcome_;  // written by the work's thread before finished_
    std::exception_ptr thrown_;         // the same
    std::jthread thread_;               // last: it starts once the rest is there
};

}  // namespace tamsel
