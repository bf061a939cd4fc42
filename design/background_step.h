#pragma once

// A placement window's slow step -- reading the design, the preview, the
// save -- on a thread of its own: each starts the form filler, a Java
// machine, and the window must go on answering meanwhile.

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace tamsel::design {

template <typename Result>
class BackgroundStep {
public:
    // Runs `work` at once on a thread of its own, then calls `wake` from
    // that thread: the window then takes the result on its own thread (a
    // queued call, a posted message). `wake` must not block.
    BackgroundStep(std::function<Result(const std::atomic<bool>& cancel)> work, std::function<void()> wake)
        : thread_([this, work = std::move(work), wake = std::move(wake)] {
              result_.emplace(work(cancel_));
              finished_.store(true);
              wake();
          }) {}
    // Stops the form filler and waits for the step's end.
    ~BackgroundStep() {
        cancel_.store(true);
        thread_.join();
    }
    BackgroundStep(const BackgroundStep&) = delete;
    BackgroundStep& operator=(const BackgroundStep&) = delete;

    bool finished() const { return finished_.load(); }
    // Once finished.
    Result& result() { return *result_; }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::optional<Result> result_;
    std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace tamsel::design
