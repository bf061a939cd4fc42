#include "list/list_job.h"

#include <mutex>
#include <new>
#include <thread>

#include "list/certificate_names.h"
#include "list/temporary_files.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

const char* const kNothingWritten = "l’outil de remplissage n’a écrit aucun fichier";

// Runs the tool and checks that it wrote `output`; the problem, or empty.
std::string RunExpecting(const ToolRunner& run, const std::vector<std::string>& words, const std::string& output,
                         const std::atomic<bool>& cancel, bool& cancelled) {
    const ToolResult result = run(words, cancel);
    cancelled = result.cancelled || (!result.succeeded && cancel.load());
    if (!result.succeeded) return result.text.empty() ? std::string(kNothingWritten) : result.text;
    if (!platform::IsNonEmptyFile(output)) return kNothingWritten;
    return {};
}

class Engine {
public:
    Engine(const ListJob& job, const std::vector<ListRow>& rows, const ToolRunner& run, const std::atomic<bool>& cancel,
           ListProgress& progress, TimeSource now)
        : job_(job), rows_(rows), run_(run), cancel_(cancel), progress_(progress), now_(now) {}

    ListResult Run() {
        ListResult result;
        result.rows.resize(rows_.size());
        CertificateNames names;
        for (std::size_t i = 0; i < rows_.size(); ++i) result.rows[i].fileName = names.Assign(rows_[i]);
        outcomes_ = &result.rows;

        const unsigned workers = std::max(1u, std::min<unsigned>(job_.jobs, static_cast<unsigned>(rows_.size())));
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < workers; ++i) threads.emplace_back([this] { Work(); });
        Work();
        for (std::thread& thread : threads) thread.join();

        std::vector<std::string> made;
        for (const RowOutcome& outcome : result.rows) {
            if (outcome.state == RowOutcome::State::Made) made.push_back(InFolder(job_.outputFolder, outcome.fileName));
            if (outcome.state == RowOutcome::State::Cancelled || outcome.state == RowOutcome::State::NotStarted) {
                result.interrupted = true;
            }
        }
        result.made = made.size();
        result.interrupted = result.interrupted || cancel_.load();
        if (job_.mergedName && !result.interrupted) {
            if (made.empty()) {
                result.mergeProblem = "aucun diplôme n’a été fait";
            } else {
                progress_.MergeStarted(made.size());
                std::string problem = Merge(made);
                result.interrupted = cancel_.load();
                if (problem.empty())
                    result.merged = true;
                else
                    result.mergeProblem = std::move(problem);
            }
        }
        return result;
    }

private:
    void Work() {
        for (;;) {
            if (cancel_.load()) return;
            const std::size_t i = next_.fetch_add(1);
            if (i >= rows_.size()) return;
            RowOutcome& outcome = (*outcomes_)[i];
            Tell([&] { progress_.RowStarted(rows_[i], outcome.fileName); });
            try {
                MakeOne(rows_[i], outcome);
            } catch (const std::bad_alloc&) {
                outcome.state = RowOutcome::State::Failed;
                outcome.problem = "la mémoire est insuffisante";
            } catch (const std::exception& error) {  // one row's trouble must not end the others
                outcome.state = RowOutcome::State::Failed;
                outcome.problem = error.what();
            }
            Tell([&] { progress_.RowFinished(rows_[i], outcome); });
        }
    }

    void MakeOne(const ListRow& row, RowOutcome& outcome) {
        outcome.state = RowOutcome::State::Failed;
        Temporary formData(temporaries_.Next(job_.outputFolder, ".fdf"));
        try {
            const std::string stamp = job_.dateText ? *job_.dateText : FormatDateStamp(now_());
            WriteFormDataFile(formData.name(), BuildFormData(job_.formName, row.familyName, row.firstName, stamp));
        } catch (const FormDataError& error) {
            outcome.problem = error.what();
            return;
        }
        Temporary certificate(temporaries_.Next(job_.outputFolder, ".pdf"));
        std::vector<std::string> words = {job_.formFiller, job_.formName, "fill_form",
                                          formData.name(), "output",      certificate.name()};
        if (!job_.editable) words.push_back("flatten");
        bool cancelled = false;
        outcome.problem = RunExpecting(run_, words, certificate.name(), cancel_, cancelled);
        if (cancelled) {
            outcome.state = RowOutcome::State::Cancelled;
            outcome.problem.clear();
            return;
        }
        if (outcome.problem.empty())
            outcome.problem = certificate.MoveTo(InFolder(job_.outputFolder, outcome.fileName));
        if (outcome.problem.empty()) outcome.state = RowOutcome::State::Made;
    }

    // The merged file, from `files` in this order: merged in batches whose
    // command lines fit, the batches merged again, as often as needed.
    std::string Merge(std::vector<std::string> files) {
        const std::string& target = *job_.mergedName;
        const std::size_t slash = target.find_last_of("/\\");
        const std::string targetFolder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        std::vector<Temporary> level;  // the batches of the last round
        for (;;) {
            std::vector<std::vector<std::string>> batches = Batches(files);
            const bool last = batches.size() == 1;
            std::vector<Temporary> next;
            for (std::vector<std::string>& batch : batches) {
                next.emplace_back(temporaries_.Next(last ? targetFolder : job_.outputFolder, ".pdf"));
                batch.insert(batch.begin(), job_.formFiller);
                batch.insert(batch.end(), {"cat", "output", next.back().name()});
                bool cancelled = false;
                const std::string problem = RunExpecting(run_, batch, next.back().name(), cancel_, cancelled);
                if (cancelled) return "interrompu";
                if (!problem.empty()) return problem;
            }
            level = std::move(next);
            if (last) break;
            files.clear();
            for (const Temporary& batch : level) files.push_back(batch.name());
        }
        if (job_.editable) {  // the fields of the certificates are still there: printed as they read
            Temporary flat(temporaries_.Next(targetFolder, ".pdf"));
            bool cancelled = false;
            const std::string problem =
                RunExpecting(run_, {job_.formFiller, level.front().name(), "output", flat.name(), "flatten"},
                             flat.name(), cancel_, cancelled);
            if (cancelled) return "interrompu";
            if (!problem.empty()) return problem;
            return flat.MoveTo(target);
        }
        return level.front().MoveTo(target);
    }

    static std::vector<std::vector<std::string>> Batches(const std::vector<std::string>& files) {
        // Room for the program, "cat output" and the output, quoted at worst.
        constexpr std::size_t kFixed = 2 * 260 + 32 + 2 * 260;
        std::vector<std::vector<std::string>> batches(1);
        std::size_t length = kFixed;
        for (const std::string& file : files) {
            const std::size_t quoted = 2 * file.size() + 3;  // every character escaped, quotes and a blank
            if (!batches.back().empty() &&
                (length + quoted > kLongestMergeCommand || batches.back().size() == kMostFilesPerMerge)) {
                batches.emplace_back();
                length = kFixed;
            }
            batches.back().push_back(file);
            length += quoted;
        }
        return batches;
    }

    template <typename Call>
    void Tell(const Call& call) {
        const std::lock_guard<std::mutex> lock(progressMutex_);
        call();
    }

    const ListJob& job_;
    const std::vector<ListRow>& rows_;
    const ToolRunner& run_;
    const std::atomic<bool>& cancel_;
    ListProgress& progress_;
    TimeSource now_;
    std::vector<RowOutcome>* outcomes_ = nullptr;
    std::atomic<std::size_t> next_{0};
    std::mutex progressMutex_;
    TemporaryNames temporaries_;
};

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

ListResult MakeCertificates(const ListJob& job, const std::vector<ListRow>& rows, const ToolRunner& run,
                            const std::atomic<bool>& cancel, ListProgress& progress, TimeSource now) {
    return Engine(job, rows, run, cancel, progress, now).Run();
}

}  // namespace tamsel
