// The list engine on its own thread, as a window drives it: woken, it takes
// the news on its own thread; it cancels, and it can be dropped mid-run.

#include "list/background_run.h"

#include <gtest/gtest.h>

#include <condition_variable>

#include "platform/folders.h"
#include "tests/filler/fake_form_filler.h"
#include "tests/test_support.h"

namespace tamsel {
namespace {

using test::FakeFormFiller;
using test::FilesIn;
using Kind = RunEvent::Kind;

// Handed to each BackgroundRun as its clock, so nothing that depends on the date differs from one
// test run to the next.
std::int64_t FixedTime() { return 1717236000; }

// The window's side: woken from the run's thread, takes the news on its own.
class Window {
public:
    // The callback keeps a bare pointer to this Window and is called from the run's thread, so the
    // Window must outlive the run. The tests hold to this by making the run a local, destroyed
    // before the fixture's members.
    std::function<void()> Wake() {
        return [this] {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++wakes;
            woken_ = true;
            wakened_.notify_one();
        };
    }

    // Takes news until the run is finished, or until `stop` says so.
    void TakeUntilFinished(
        BackgroundRun& run, const std::function<bool()>& stop = [] { return false; }) {
        // Nothing is taken after the loop ends. A test that expects Finished as the last event
        // therefore needs finished() to stay false until that event has been taken.
        while (!run.finished() && !stop()) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate catches a wake that came before the wait began. The 5 ms limit is
                // there for `stop`: the filler raises its flag without waking anyone, so an
                // unbounded wait could miss it.
                wakened_.wait_for(lock, std::chrono::milliseconds(5), [this] { return woken_; });
                // Cleared before the events are taken, not after: a wake that arrives during
                // TakeEvents sets it again, and the next wait returns at once.
                woken_ = false;
            }
            // Runs with mutex_ released, so the run's thread can deliver another wake meanwhile.
            for (const RunEvent& event : run.TakeEvents()) events.push_back(event);
        }
    }

    std::vector<RunEvent> events;
    // Written under mutex_ from the waking thread. It counts wakes, not events: one wake may
    // announce several.
    int wakes = 0;

private:
    std::mutex mutex_;
    std::condition_variable wakened_;
    bool woken_ = false;
};

class ListInBackground : public testing::Test {
protected:
    void SetUp() override {
        platform::MakeFolders(folder);
        prepared.job.formFiller = "pdftk.exe";
        prepared.job.formName = "diplome.pdf";
        prepared.job.outputFolder = folder;
        prepared.job.printFileName = folder + "/tous.pdf";
        prepared.job.jobs = 3;
        for (std::size_t i = 0; i < 6; ++i) {
            prepared.rows.push_back({i + 2, "Nom" + std::to_string(i), "Marie"});
            // Table rows 0, 2, 4 to 10 differ on purpose from the indexes 0 to 5. Events must
            // carry the index: the failing Nom3 is expected as row 3, though its table row is 6.
            prepared.tableRows.push_back(2 * i);
        }
    }

    // Declared first, so the folder exists before the other members are built and goes away after
    // them.
    test::ScratchDirectory scratch;
    const std::string folder = "Diplômes";
    PreparedRun prepared;
    FakeFormFiller filler;
    Window window;
};

TEST_F(ListInBackground, TellsEachRowsStartAndEndThenFinishes) {
    filler.saysInstead["Nom3 Marie"] = "Error: Failed to open form data file";
    BackgroundRun run(prepared, filler.Runner(), window.Wake(), FixedTime);
    // Read before any TakeEvents, when the run's thread may already be at work: the text still
    // shows no finished row and no name.
    EXPECT_EQ(run.ProgressText(), "0 / 6");
    window.TakeUntilFinished(run);

    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.events.back().kind, Kind::Finished);
    // Three jobs may interleave their rows, so order is checked per row only. Each check compares
    // the old state and then advances it, so a second start finds 1 instead of 0 and fails.
    std::vector<int> state(6, 0);  // 0 waiting, 1 started, 2 finished
    for (const RunEvent& event : window.events) {
        if (event.kind == Kind::RowStarted) {
            EXPECT_EQ(state[event.row]++, 0) << event.row;
        }
        if (event.kind == Kind::RowFinished) {
            EXPECT_EQ(state[event.row]++, 1) << event.row;
            EXPECT_EQ(event.outcome.state, event.row == 3 ? RowOutcome::State::Failed : RowOutcome::State::Made);
        }
    }
    // Catches a row that was never told of, which the loop above would pass over.
    EXPECT_EQ(state, std::vector<int>(6, 2));
    // Only a lower bound, since the number of wakes depends on how the threads are scheduled.
    EXPECT_GE(window.wakes, 1);
    // A failed row counts as done: 6 done, of which 5 made and 1 in error.
    EXPECT_EQ(run.done(), 6u);
    EXPECT_EQ(run.ProgressText(), "6 / 6");
    ASSERT_TRUE(run.result().ok()) << run.result().reason();
    EXPECT_EQ(run.result()->made, 5u);
    EXPECT_EQ(run.result()->rows[3].problem, "Error: Failed to open form data file");
    EXPECT_EQ(RunSummary(run.result().value(), run.prepared()).text,
              "5 diplômes créés dans « Diplômes », 1 en erreur.\nÀ imprimer : « Diplômes/tous.pdf » (5 pages).");
}

TEST_F(ListInBackground, CancelLeavesOnlyCompleteCertificates) {
    // Declared before the run because the filler writes to it from the run's side; it must still
    // exist when the run is destroyed.
    std::atomic<bool> reachedSlowRow{false};
    filler.interruptAt = "Nom1 Marie";
    filler.interrupt = &reachedSlowRow;
    // With a single job, Nom0 is complete before Nom1 is reached, which fixes the count of one
    // made below.
    prepared.job.jobs = 1;
    BackgroundRun run(prepared, filler.Runner(), window.Wake(), FixedTime);
    window.TakeUntilFinished(run, [&] { return reachedSlowRow.load(); });
    EXPECT_FALSE(run.finished());
    // The flag may have gone up after the loop's last take, leaving the start of Nom1 untaken. One
    // more take brings the progress text up to date.
    run.TakeEvents();
    const std::string progress = run.ProgressText();  // the row still running, not the one made last
    // Cuts the last part, the time left, which varies from run to run. Without such a part the
    // name would be cut instead and the comparison would fail.
    EXPECT_EQ(progress.substr(0, progress.rfind(" — ")), "1 / 6 — Nom1 Marie") << progress;
    run.Cancel();
    EXPECT_TRUE(run.cancelling());
    // Cancel only asks: the run is still ending its fill, and its result is read once it has
    // finished.
    window.TakeUntilFinished(run);

    ASSERT_TRUE(run.result().ok()) << run.result().reason();
    EXPECT_TRUE(run.result()->interrupted);
    EXPECT_EQ(run.result()->made, 1u);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Nom0 Marie.pdf"});
    EXPECT_EQ(RunSummary(run.result().value(), run.prepared()).text,
              "1 diplôme créé dans « Diplômes ». Interrompu : 5 lignes n’ont pas été faites.");
}

TEST_F(ListInBackground, DroppedMidRunItStopsAndCleansUp) {
    std::atomic<bool> reachedSlowRow{false};
    filler.interruptAt = "Nom0 Marie";
    filler.interrupt = &reachedSlowRow;
    {
        // The inner scope destroys the run in mid-fill. The folder is read right after it, so the
        // destructor must have stopped the work and removed the temporaries before it returns.
        BackgroundRun run(
            prepared, filler.Runner(), [] {}, FixedTime);
        while (!reachedSlowRow.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Other rows may have been completed by the other jobs, so the exact list of files is not
    // fixed; only what must not be there is checked.
    for (const std::string& name : FilesIn(folder)) {
        EXPECT_EQ(name.find(".tamsel-"), std::string::npos) << name;
        EXPECT_NE(name, "Nom0 Marie.pdf");  // its fill was ended half-way
    }
}

TEST_F(ListInBackground, WithoutAThreadTheRunFinishesAtOnceAndSaysWhy) {
    // Must be in place before the run is built, and lasts to the end of the test.
    const test::ThreadsRefused refused;
    BackgroundRun run(prepared, filler.Runner(), window.Wake(), FixedTime);
    window.TakeUntilFinished(run);

    // Even this failure arrives as an ordinary Finished event with its wake, so a window needs no
    // separate path for it. No row is told as started.
    ASSERT_EQ(window.events.size(), 1u);
    EXPECT_EQ(window.events.back().kind, Kind::Finished);
    EXPECT_EQ(window.wakes, 1);
    EXPECT_EQ(test::ReasonOf(run.result()), platform::kNoThreadLeftReason);
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST(ListProgressLine, SaysCountNameAndTimeLeft) {
    struct Case {
        std::size_t done, total;
        const char* name;
        double elapsed;
        const char* line;
    };
    // The time left is the mean time per finished row times the rows remaining: 13.3 s / 12 × 18
    // is about 20 s, and 2 s × 199 is 398 s, or 6 min 38 s. With no row finished there is no mean,
    // so no time is shown; at 30 of 30 the name goes too.
    for (const Case& c :
         {Case{0, 30, "Dupont Marie", 0.4, "0 / 30 — Dupont Marie"},
          Case{12, 30, "Dupont Marie", 13.3, "12 / 30 — Dupont Marie — 20 s restantes"},
          Case{1, 200, "", 2.0, "1 / 200 — 6 min 38 s restantes"}, Case{30, 30, "Dupont Marie", 40.0, "30 / 30"}}) {
        EXPECT_EQ(ProgressLine(c.done, c.total, c.name, c.elapsed), c.line);
    }
}

TEST(ListRunSummary, SaysWhatWasMadeAndWhatWasNot) {
    PreparedRun run;
    run.job.outputFolder = "D";
    ListResult result;
    result.rows.resize(3);
    result.rows[0].state = RowOutcome::State::Made;
    result.made = 1;
    result.rows[1].state = RowOutcome::State::Failed;
    result.rows[2].state = RowOutcome::State::Failed;
    EXPECT_EQ(RunSummary(result, run).text, "1 diplôme créé dans « D », 2 en erreur.");
    EXPECT_TRUE(RunSummary(result, run).failed);
    // What was not made comes first, where the window shows it whatever its size.
    run.job.printFileName = "D/tous.pdf";
    result.merge = Problem{"Error: unable to write"};
    EXPECT_EQ(
        RunSummary(result, run).text,
        "Le fichier à imprimer n’a pas été fait : Error: unable to write\n1 diplôme créé dans « D », 2 en erreur.");
    // Drops both failed rows and keeps the made one, so the failure expected next can come only
    // from the merge.
    result.rows.resize(1);
    EXPECT_TRUE(RunSummary(result, run).failed);
    result.merge = {};
    result.printFilesMade = true;
    result.printFiles = {PrintFile{"D/tous.pdf", 1, {}}};
    EXPECT_FALSE(RunSummary(result, run).failed);
}

}  // namespace
}  // namespace tamsel
