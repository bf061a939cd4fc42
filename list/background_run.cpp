/*
 * Runs a list's certificates as a background task and reports their progress to the window through
 * a queue of events. MakeCertificates calls the EventPoster, which hands each event to Post; Post
 * queues it under the mutex and wakes the window. TakeEvents empties the queue and brings up to
 * date the counters that ProgressText reads. Those counters are not under the mutex, so TakeEvents
 * and ProgressText belong on one thread. The remaining functions prepare the check of a form and
 * word the progress line and the final summary.
 */
#include "list/background_run.h"

#include "base/french_text.h"
#include "filler/pdftk_reports.h"
#include "filler/print_check.h"
#include "generation/form_filler.h"
#include "list/list_checks.h"
#include "list/progress_report.h"

namespace tamsel {
namespace {

// Turns the engine's calls into events for the window's thread.
class EventPoster : public ListProgress {
public:
    // The rows are held by reference, so the vector must outlive the poster and must not be
    // reallocated meanwhile.
    EventPoster(const std::vector<ListRow>& rows, std::function<void(RunEvent)> post)
        : rows_(rows), post_(std::move(post)) {}

    void RowStarted(const ListRow& row, const std::string&) override {
        post_({RunEvent::Kind::RowStarted, IndexOf(row), {}});
    }
    void RowFinished(const ListRow& row, const RowOutcome& outcome) override {
        post_({RunEvent::Kind::RowFinished, IndexOf(row), outcome});
    }
    void MergeStarted(std::size_t) override { post_({RunEvent::Kind::MergeStarted, 0, {}}); }

private:
    // The index is the distance from the first element, so `row` must be an element of `rows_`
    // itself: a copy with equal contents would give a meaningless number.
    std::size_t IndexOf(const ListRow& row) const { return static_cast<std::size_t>(&row - rows_.data()); }

    const std::vector<ListRow>& rows_;
    std::function<void(RunEvent)> post_;
};

}  // namespace

// The task works on `prepared_` and posts through `this`, so the object must stay in place, with
// its queue and `wake_` ready, for as long as the task runs.
BackgroundRun::BackgroundRun(PreparedRun run, ToolRunner runner, std::function<void()> wake, TimeSource now)
    : prepared_(std::move(run)),
      wake_(std::move(wake)),
      task_(
          [this, runner = std::move(runner), now](const std::atomic<bool>& cancel) -> Result<ListResult> {
              EventPoster poster(prepared_.rows, [this](RunEvent event) { Post(std::move(event)); });
              return MakeCertificates(prepared_.job, prepared_.rows, runner, cancel, poster, now);
          },
          [this] {
              Post({RunEvent::Kind::Finished, 0, {}});
          }) {}

BackgroundRun::~BackgroundRun() = default;

void BackgroundRun::Post(RunEvent event) {
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wasEmpty = waiting_.empty();
        waiting_.push_back(std::move(event));
    }
    // Only the event that finds the queue empty wakes the window: three events posted before the
    // next TakeEvents cause one wake. The call is made after the mutex is released, so a `wake_`
    // that itself takes the events does not deadlock.
    if (wasEmpty && wake_) wake_();
}

std::vector<RunEvent> BackgroundRun::TakeEvents() {
    std::vector<RunEvent> events;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Taking everything at once matters: an event left behind would keep the queue non-empty,
        // and later posts would wake nobody.
        events.swap(waiting_);
    }
    for (const RunEvent& event : events) {
        switch (event.kind) {
            case RunEvent::Kind::RowStarted: running_.push_back(event.row); break;
            case RunEvent::Kind::RowFinished:
                ++done_;
                // Rows running side by side may finish in another order than they started, so the
                // row is removed by its index and not from the end.
                std::erase(running_, event.row);
                break;
            case RunEvent::Kind::MergeStarted: merging_ = true; break;
            case RunEvent::Kind::Finished: finished_ = true; break;
        }
    }
    return events;
}

std::string BackgroundRun::ProgressText() const {
    // `merging_` stays set once the merge has begun; testing `finished_` lets the count line
    // return at the end.
    if (merging_ && !finished_) return "Assemblage du fichier à imprimer…";
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // The row started last among those still running: with several fills at
    // once, the name changes as often as the count.
    const std::string current = running_.empty() ? std::string() : RowName(prepared_.rows[running_.back()]);
    return ProgressLine(done_, prepared_.rows.size(), current, elapsed);
}

// The work owns its runner, finder and form name, so it can run after this call has returned. A
// missing form filler or a cancellation gives empty fields, not a problem.
BackgroundTask<FormFields>::Work FormCheck(ToolRunner runner, ProgramFinder findProgram, std::string formName) {
    return [runner = std::move(runner), findProgram = std::move(findProgram),
            formName = std::move(formName)](const std::atomic<bool>& cancel) -> Result<FormFields> {
        if (Status checked = CheckForm(formName); !checked.ok()) return checked.problem();
        const std::optional<std::string> formFiller = findProgram(kFormFiller);
        if (!formFiller) return FormFields();
        Result<std::vector<std::string>> read = ReadFormFields(runner, *formFiller, formName, cancel);
        if (!read.ok()) return read.problem();
        if (cancel.load()) return FormFields();
        std::optional<FormReading> fonts = ReadFormFontsOf(formName, runner, *formFiller, cancel);
        // Unread fonts do not spoil the check: the fields are still returned, with a null font
        // pointer that the receiver must test for.
        if (!fonts) return FormFields{std::move(read.value()), nullptr};
        return FormFields{std::move(read.value()), std::make_shared<const FormFonts>(std::move(fonts->fonts))};
    };
}

std::string ProgressLine(std::size_t done, std::size_t total, const std::string& name, double elapsedSeconds) {
    std::string line = std::to_string(done) + " / " + std::to_string(total);
    if (!name.empty() && done < total) line += " — " + name;
    if (done > 0 && done < total) {
        // Assumes the remaining rows take as long on average as those done: 10 of 40 after 30
        // seconds gives 30 * 30 / 10 = 90 seconds. The test of `done` keeps the division from
        // zero.
        const double left = elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
        line += " — " + DurationText(left) + " restantes";
    }
    return line;
}

RunSummaryText RunSummary(const ListResult& result, const PreparedRun& run) {
    std::size_t failed = 0;
    for (const RowOutcome& row : result.rows) failed += row.state == RowOutcome::State::Failed;
    // Why a print file is missing comes first: the lines below may be cut.
    std::string failure;
    // With several print files a failed merge is reported even after an interruption; with one,
    // only when it was asked for, was not made and the run was not interrupted.
    if (result.printFiles.size() > 1 && !result.merge.ok()) {
        failure = "Un fichier à imprimer n’a pas été fait : " + result.merge.reason() + "\n";
    } else if (result.printFiles.size() <= 1 && run.job.printFileName && !result.printFilesMade && !result.merge.ok() &&
               !result.interrupted) {
        failure = "Le fichier à imprimer n’a pas été fait : " + result.merge.reason() + "\n";
    }
    std::string text =
        failure + Counted(result.made, "diplôme créé", "diplômes créés") + " dans " + Quoted(run.job.outputFolder);
    if (failed > 0) text += ", " + std::to_string(failed) + " en erreur";
    text += ".";
    if (result.interrupted) {
        // Rows neither made nor failed: 10 rows with 6 made and 1 failed leave 3.
        const std::size_t notMade = result.rows.size() - result.made - failed;
        text += " Interrompu : " + Counted(notMade, "ligne n’a", "lignes n’ont") + " pas été faite" +
                (notMade > 1 ? "s." : ".");
    }
    for (const std::string& notice : result.notices) text += "\n" + notice;
    if (result.printFiles.size() > 1) {
        std::size_t merged = 0;
        // Each file's own merge counts here, so two good files out of three are announced even
        // when the failure line stands above.
        for (const PrintFile& print : result.printFiles) merged += print.merge.ok();
        text += "\nÀ imprimer : " + Counted(merged, "fichier", "fichiers") + " dans " +
                Quoted(FolderOf(result.printFiles.front().name)) + ".";
    } else if (run.job.printFileName && result.printFilesMade) {
        text +=
            "\nÀ imprimer : " + Quoted(result.printFiles.front().name) + PagesText(result.SinglePrintFilePages()) + ".";
    }
    for (const std::string& sentence : KeptPrintFiles(result)) text += "\n" + sentence;
    // The flag marks a failed row or a missing print file; an interruption alone does not set it.
    return {text, failed > 0 || !failure.empty()};
}

}  // namespace tamsel
