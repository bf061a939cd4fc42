// Slow work on a thread of its own, as a window waits for it: however the
// work ends -- a value, a Problem, a throw, no thread to run on -- the
// waiting side is woken and takes it as a value or a Problem.

#include "generation/background_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

// The window's side: woken from any thread, it waits on its own.
class Window {
public:
    std::function<void()> Wake() {
        return [this] {
            // The count and the notification share one hold of the lock, so the waiting side
            // cannot see the wake, return and destroy the window while notify_one is still using
            // it.
            const std::lock_guard<std::mutex> lock(mutex_);
            ++wakes_;
            wakened_.notify_one();
        };
    }
    // The wakes once woken, or 0 when none came in 20 s.
    int WaitForWake() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is tested before any sleep, so a wake that came before this call is not
        // lost. It also sends a spurious wakening back to waiting.
        wakened_.wait_for(lock, std::chrono::seconds(20), [this] { return wakes_ > 0; });
        return wakes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wakened_;
    int wakes_ = 0;
};

TEST(BackgroundTask, TheValueOrTheProblemOfTheWorkArrivesAndTheWindowIsWoken) {
    // Declared before the task and so destroyed after it: the function from Wake() holds a bare
    // pointer to the window.
    Window window;
    BackgroundTask<std::string> made(
        [](const std::atomic<bool>&) -> Result<std::string> { return std::string("fait"); }, window.Wake());
    // A result of 0 would mean that the 20 s ran out, and 2 that the task had woken the window
    // twice by then. The result is looked at only after this wait.
    ASSERT_EQ(window.WaitForWake(), 1);
    ASSERT_TRUE(made.finished());
    ASSERT_TRUE(made.result().ok());
    EXPECT_EQ(made.result().value(), "fait");

    Window other;
    BackgroundTask<std::string> refused(
        [](const std::atomic<bool>&) -> Result<std::string> { return Problem{"le formulaire est abîmé"}; },
        other.Wake());
    ASSERT_EQ(other.WaitForWake(), 1);
    EXPECT_EQ(test::ReasonOf(refused.result()), "le formulaire est abîmé");
}

// The throw is kept as a function because the cases throw unrelated types, one of them a plain int
// that no handler for std::exception catches.
struct Thrown {
    const char* name;
    std::function<void()> raise;
    const char* reason;
};

class ThrownByTheWork : public testing::TestWithParam<Thrown> {};

TEST_P(ThrownByTheWork, ArrivesAsAProblemOnTheWaitingSide) {
    Window window;
    BackgroundTask<int> task(
        [raise = GetParam().raise](const std::atomic<bool>&) -> Result<int> {
            raise();
            // Reached only if `raise` returned; the task would then hold a value and the
            // comparisons of the reason below would fail.
            return 1;
        },
        window.Wake());
    ASSERT_EQ(window.WaitForWake(), 1);
    EXPECT_EQ(test::ReasonOf(task.result()), GetParam().reason);
    EXPECT_EQ(test::ReasonOf(task.result()), GetParam().reason) << "taken twice, it says the same";
}

INSTANTIATE_TEST_SUITE_P(
    Throws, ThrownByTheWork,
    testing::Values(Thrown{"NoMemory", [] { throw std::bad_alloc(); }, "la mémoire est insuffisante"},
                    Thrown{"AFileRefused", [] { throw platform::FileError("le disque est plein"); },
                           "le disque est plein"},
                    Thrown{"AFaultOfTheProgram", [] { throw std::logic_error("template mismatch"); },
                           "erreur interne du programme (template mismatch)"},
                    Thrown{"SomethingElse", [] { throw 42; }, "erreur interne du programme"}),
    [](const testing::TestParamInfo<Thrown>& thrown) { return thrown.param.name; });

TEST(BackgroundTask, WithoutAThreadItIsFinishedAtOnceWithTheReason) {
    // Has to stand before the task, whose constructor is where the refusal must be met.
    const test::ThreadsRefused refused;
    Window window;
    bool ran = false;
    BackgroundTask<int> task(
        [&ran](const std::atomic<bool>&) -> Result<int> {
            ran = true;
            return 1;
        },
        window.Wake());
    // Asked before any waiting: the task must already be finished when its constructor returns.
    // The wake may have come by then too, and WaitForWake still counts it.
    EXPECT_TRUE(task.finished());
    EXPECT_EQ(window.WaitForWake(), 1);
    EXPECT_EQ(test::ReasonOf(task.result()), platform::kNoThreadLeftReason);
    EXPECT_FALSE(ran);
}

TEST(BackgroundTask, DroppedItStopsTheWorkAndWaitsForItsEnd) {
    // Both flags live outside the inner block, because the work writes to them while the task is
    // being destroyed.
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    {
        // The closing brace of this block is what drops the task. The loop before it holds the
        // drop back until the work is running, so that a running work is what gets cancelled.
        BackgroundTask<int> task(
            [&](const std::atomic<bool>& cancel) -> Result<int> {
                started.store(true);
                while (!cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Set after the cancellation is seen. A destructor that asked for the stop without
                // waiting for the thread could let the check below the block read false.
                ended.store(true);
                return Problem{"interrompu", ProblemCode::Cancelled};
            },
            nullptr);
        while (!started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended.load());
}

}  // namespace
}  // namespace tamsel
