#pragma once

// The list engine on a thread of its own, so that a window stays responsive:
// the engine's news wait in a queue that the window empties on its own
// thread when woken.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "list/list_job.h"
#include "list/list_settings.h"

namespace tamsel {

struct RunEvent {
    enum class Kind { RowStarted, RowFinished, MergeStarted, Finished };
    Kind kind = Kind::Finished;
    std::size_t row = 0;  // RowStarted, RowFinished: the index into the run's rows
    RowOutcome outcome;   // RowFinished
};

class BackgroundRun {
public:
    // Starts the run. `wake` is called from the run's thread when news wait
    // and none were waiting: the window then calls TakeEvents on its own
    // thread (a queued call, a posted message). It must not block.
    BackgroundRun(PreparedRun run, ToolRunner runner, std::function<void()> wake,
                  TimeSource now = platform::CurrentTime);
    // Stops the run and waits for its end: only complete certificates remain.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // As Ctrl+C: no new fill starts, the running ones are ended.
    void Cancel();
    bool cancelling() const { return cancel_.load(); }

    // The news since the last call, oldest first; also what ProgressText
    // counts. The last one is Finished.
    std::vector<RunEvent> TakeEvents();

    const PreparedRun& prepared() const { return prepared_; }
    std::size_t done() const { return done_; }
    bool finished() const { return finished_; }
    // Once Finished was taken.
    const ListResult& result() const { return result_; }

    // "12 / 30 — Dupont Marie — 20 s restantes", as of the news taken.
    std::string ProgressText() const;

private:
    void Post(RunEvent event);

    PreparedRun prepared_;
    std::function<void()> wake_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::vector<RunEvent> waiting_;  // under mutex_
    ListResult finalResult_;         // under mutex_, written before Finished is posted
    std::thread thread_;

    // The window's side.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t done_ = 0;
    std::vector<std::size_t> running_;  // started, not finished, oldest first
    bool merging_ = false;
    bool finished_ = false;
    ListResult result_;
};

// A form checked on a thread of its own as soon as it is chosen (CheckForm,
// then ReadFormFields with the form filler `findProgram` finds): the window
// says at once that a form will not do and which columns fill its fields,
// and stays responsive while the form filler reads it. Without the form
// filler nothing is said: a run says why.
class BackgroundFormCheck {
public:
    // `wake` is called from the check's thread once it is done; it must not block.
    BackgroundFormCheck(ToolRunner runner, ProgramFinder findProgram, std::string formName, std::function<void()> wake);
    // Ends the form filler if it still runs, and waits for it.
    ~BackgroundFormCheck();
    BackgroundFormCheck(const BackgroundFormCheck&) = delete;
    BackgroundFormCheck& operator=(const BackgroundFormCheck&) = delete;

    bool finished() const { return finished_.load(); }
    const std::string& formName() const { return formName_; }
    // Once finished: whether the form will do, and why not; its text
    // fields when it will and they were read.
    const Status& verdict() const { return verdict_; }
    const std::optional<std::vector<std::string>>& fields() const { return fields_; }

private:
    std::string formName_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    Status verdict_;
    std::optional<std::vector<std::string>> fields_;
    std::thread thread_;
};

// The progress line from its parts: "12 / 30 — Dupont Marie — 20 s
// restantes"; the name and the time left only while they are known.
std::string ProgressLine(std::size_t done, std::size_t total, const std::string& name, double elapsedSeconds);

// The window's closing line: "28 diplômes créés dans « … », 2 en erreur.",
// the print file and an interruption when there are.
std::string RunSummary(const ListResult& result, const PreparedRun& run);

}  // namespace tamsel
