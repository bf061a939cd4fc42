#pragma once

// The list engine on a thread of its own, so that a window stays responsive:
// the engine's news wait in a queue that the window empties on its own
// thread when woken.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "generation/background_task.h"
#include "list/list_job.h"
#include "list/list_settings.h"
#include "pdf/form_fonts.h"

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
    void Cancel() { task_.Cancel(); }
    bool cancelling() const { return task_.cancelling(); }

    // The news since the last call, oldest first; also what ProgressText
    // counts. The last one is Finished.
    std::vector<RunEvent> TakeEvents();

    const PreparedRun& prepared() const { return prepared_; }
    std::size_t done() const { return done_; }
    bool finished() const { return finished_; }
    // Once Finished was taken: what the run did, or why it could not go on
    // (no memory or no thread left), and then the rows it did not tell of
    // were not made.
    Result<ListResult>& result() { return task_.result(); }

    // "12 / 30 — Dupont Marie — 20 s restantes", as of the news taken.
    std::string ProgressText() const;

private:
    void Post(RunEvent event);

    PreparedRun prepared_;
    std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<RunEvent> waiting_;  // under mutex_

    // The window's side.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t done_ = 0;
    std::vector<std::size_t> running_;  // started, not finished, oldest first
    bool merging_ = false;
    bool finished_ = false;

    BackgroundTask<ListResult> task_;  // last: it starts once the rest is there
};

// What the check of a form that will do found: its text fields, none when
// the form filler was not found (a run then says why) or the check was
// cancelled; and its fonts, none when neither the program nor the form
// filler could read them (the form filler then says what is wrong).
struct FormFields {
    std::optional<std::vector<std::string>> textFields;
    std::shared_ptr<const FormFonts> fonts;
};

// The work of a form checked on a thread of its own as soon as it is chosen
// (CheckForm, then ReadFormFields with the form filler `findProgram` finds,
// and its fonts): the window says at once that a form will not do, and why,
// which columns fill its fields and which rows it cannot print, and stays
// responsive while the form filler reads it.
BackgroundTask<FormFields>::Work FormCheck(ToolRunner runner, ProgramFinder findProgram, std::string formName);

// The progress line from its parts: "12 / 30 — Dupont Marie — 20 s
// restantes"; the name and the time left only while they are known.
std::string ProgressLine(std::size_t done, std::size_t total, const std::string& name, double elapsedSeconds);

// What a list window says at the end of a run; `failed` when a row or a
// print file could not be made, which the window makes stand out.
struct RunSummaryText {
    std::string text;
    bool failed = false;
};

// The window's closing lines: what could not be made first, then "28
// diplômes créés dans « … », 2 en erreur.", the print file and an
// interruption when there are.
RunSummaryText RunSummary(const ListResult& result, const PreparedRun& run);

}  // namespace tamsel
