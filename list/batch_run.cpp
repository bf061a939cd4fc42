#include "list/batch_run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "filler/batch_form_data.h"
#include "filler/batch_pages.h"
#include "filler/form_filler_runner.h"
#include "folders/paths.h"
#include "generation/form_filler.h"
#include "list/certificate_fields.h"
#include "list/certificate_names.h"
#include "list/date_text.h"
#include "pdf/batch_form.h"
#include "pdf/pdf_file.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace tamsel {
namespace {

using State = RowOutcome::State;

// What every batch is made from.
struct BatchSource {
    std::string formBytes;               // the form, rewritten when it had another shape
    std::vector<std::string> topFields;  // its top fields' own names, which each page renames
    FormMetadata metadata;               // what each certificate takes back from the form
};

void WriteNewFile(const std::string& name, const std::string& bytes) {
    platform::NewFile file(name);
    file.Write(bytes);
    file.Close();
}

// The form as batches can use it: as it is, or as the form filler rewrites
// it in the shape batch_form.h reads. None when neither will do.
std::optional<BatchSource> ReadSource(const BatchJob& batchJob, TemporaryNames& temporaries) {
    const ListJob& job = batchJob.job;
    std::optional<std::string> form = pdf::ReadWholePdf(job.formName);
    if (!form) return std::nullopt;
    Result<FormMetadata> metadata = ReadFormMetadata(*form);
    BatchSource source{*form, {}, {}};
    if (!MakeBatchForm(source.formBytes, 2).ok()) {
        if (batchJob.rewrittenForm != nullptr) {
            form = *batchJob.rewrittenForm;
        } else {
            const Temporary normal(temporaries.Next(job.outputFolder, ".pdf"));
            if (!RunExpecting(batchJob.run, NormalisedFormWords(job.formFiller, job.formName, normal.name()),
                              normal.name(), batchJob.cancel)
                     .ok()) {
                return std::nullopt;
            }
            form = pdf::ReadWholePdf(normal.name());
        }
        if (!form || !MakeBatchForm(*form, 2).ok()) return std::nullopt;
        source.formBytes = std::move(*form);
        // A form the program cannot read gives what its rewriting keeps.
        if (!metadata.ok()) metadata = ReadFormMetadata(source.formBytes);
    }
    if (!metadata.ok()) return std::nullopt;
    source.metadata = std::move(metadata.value());
    Result<std::vector<std::string>> topFields = TopFieldNames(source.formBytes);
    if (!topFields.ok()) return std::nullopt;
    source.topFields = std::move(topFields.value());
    return source;
}

class BatchRun {
public:
    BatchRun(const BatchJob& batchJob, BatchSource source, unsigned atOnce)
        : batchJob_(batchJob), job_(batchJob.job), source_(std::move(source)), atOnce_(atOnce) {
        std::size_t first = 0;
        for (const std::size_t size : BatchSizes(batchJob.rows.size(), atOnce)) {
            batches_.push_back({first, size, std::nullopt});
            first += size;
        }
    }

    BatchedRows Run() {
        const unsigned workers =
            std::max(1u, std::min<unsigned>(job_.jobs, static_cast<unsigned>(batchJob_.rows.size())));
        platform::RunOnThreads(workers, [this] { Work(); });

        BatchedRows batched;
        for (const Batch& batch : batches_) batched.firstRows.push_back(batch.first);
        for (Batch& batch : batches_) {
            if (!batch.filled) batched.firstRows.clear();
            if (batch.filled) {
                batched.mergeParts.push_back(batch.filled->name());
                batched.filled.push_back(std::move(*batch.filled));
                continue;
            }
            for (std::size_t i = batch.first; i < batch.first + batch.size; ++i) {
                const RowOutcome& outcome = batchJob_.outcomes[i];
                if (outcome.state == State::Made) batched.mergeParts.push_back(Target(outcome));
            }
        }
        return batched;
    }

private:
    struct Batch {
        std::size_t first;
        std::size_t size;
        std::optional<Temporary> filled;  // kept for the merged file
    };

    // Takes batches, at most atOnce_ running, and the rows of failed
    // batches, until none are left and none run.
    void Work() {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(
                lock, [this] { return !alone_.empty() || running_ == 0 || (MayStartBatch() && running_ < atOnce_); });
            if (!alone_.empty()) {
                const std::size_t row = alone_.front();
                alone_.pop_front();
                lock.unlock();
                MakeAlone(row);
                continue;
            }
            if (!MayStartBatch()) {
                if (running_ == 0) return;
                continue;
            }
            Batch& batch = batches_[nextBatch_++];
            ++running_;
            lock.unlock();
            std::vector<std::size_t> failed = MakeBatch(batch);
            lock.lock();
            --running_;
            alone_.insert(alone_.end(), failed.begin(), failed.end());
            changed_.notify_all();
        }
    }

    bool MayStartBatch() const { return !batchJob_.cancel.load() && nextBatch_ < batches_.size(); }

    void MakeAlone(std::size_t row) {
        if (batchJob_.cancel.load()) {
            batchJob_.outcomes[row].state = State::Cancelled;
        } else {
            batchJob_.maker.MakeAlone(row);
        }
        batchJob_.maker.Finished(row);
    }

    std::string Target(const RowOutcome& outcome) const { return InFolder(job_.outputFolder, outcome.fileName); }

    // Makes the batch's certificates; the rows left to make alone.
    std::vector<std::size_t> MakeBatch(Batch& batch) {
        for (std::size_t i = batch.first; i < batch.first + batch.size; ++i) batchJob_.maker.Started(i);
        std::size_t next = batch.first;  // the rows before it are made, or failed on their own
        try {
            FillAndSplit(batch, next);
        } catch (const std::exception&) {  // the disk, the memory: the rows alone will tell
        }
        std::vector<std::size_t> left;
        for (std::size_t i = next; i < batch.first + batch.size; ++i) {
            if (batchJob_.cancel.load()) {
                batchJob_.outcomes[i].state = State::Cancelled;
                batchJob_.maker.Finished(i);
            } else {
                left.push_back(i);
            }
        }
        return left;
    }

    // Fills the batch, splits it and gives each row its page, `next` moving
    // past each row done; it stops at the first thing that goes wrong.
    void FillAndSplit(Batch& batch, std::size_t& next) {
        const TemporaryFolder folder(temporaries_.Next(job_.outputFolder, kTemporaryFolderExtension));
        const std::string form = InFolder(folder.name(), "lot.pdf");
        const std::string formData = InFolder(folder.name(), "lot.fdf");
        const std::string filled = InFolder(folder.name(), "rempli.pdf");
        std::vector<std::string> drawings;
        if (batchJob_.pageDrawings) {
            const auto first = batchJob_.pageDrawings->begin() + static_cast<std::ptrdiff_t>(batch.first);
            drawings.assign(first, first + static_cast<std::ptrdiff_t>(batch.size));
        }
        const Result<std::string> batchForm = MakeBatchForm(source_.formBytes, batch.size, drawings);
        if (!batchForm.ok()) return;
        WriteNewFile(form, batchForm.value());
        const std::string stamp = DateFieldText(job_.dateText, batchJob_.now());
        BatchFields copies;
        for (std::size_t i = batch.first; i < batch.first + batch.size; ++i) {
            copies.push_back(RowFields(batchJob_.fields, batchJob_.rows[i], stamp));
        }
        const std::string bytes = BuildBatchFormData(job_.formName, copies, source_.topFields);
        if (!CheckBatchFormData(bytes, copies, source_.topFields).ok()) return;
        WriteNewFile(formData, bytes);

        const std::vector<std::string> fill = FillCommand(job_.formFiller, form, formData, filled, Flattening::Flatten);
        if (!RunExpecting(batchJob_.run, fill, filled, batchJob_.cancel).ok()) return;
        const std::optional<std::string> filledBytes = pdf::ReadWholePdf(filled);
        const bool split = (filledBytes && SplitByCopy(batch, *filledBytes, folder.name(), next)) ||
                           SplitByBurst(batch, filled, folder.name(), next);
        if (split && job_.printFileName) KeepForMerge(batch, filled);
    }

    // Gives each row of the batch its page of `filledBytes`, copied into a file
    // of its own, `next` moving past each row done. False, and nothing done,
    // when the filled file is not of a shape the copy reads or has another
    // number of pages; true when it stopped for another reason.
    bool SplitByCopy(const Batch& batch, std::string_view filledBytes, const std::string& folder, std::size_t& next) {
        std::optional<pdf::ClassicFile> file;
        std::vector<pdf::Object> pages;
        try {
            file.emplace(filledBytes);
            pages = pdf::PagesOf(*file);
        } catch (const pdf::ShapeError&) {
            return false;
        }
        if (pages.size() != batch.size) return false;
        try {
            for (; next < batch.first + batch.size; ++next) {
                if (batchJob_.cancel.load()) return true;
                Name(next, WithPagesOf(*file, {pages[next - batch.first]}, source_.metadata), folder);
            }
        } catch (const pdf::ShapeError&) {  // the rows left are made alone
        }
        return true;
    }

    // The same by the form filler's burst, for a filled file the copy does not read.
    bool SplitByBurst(const Batch& batch, const std::string& filled, const std::string& folder, std::size_t& next) {
        const BurstStep burst = PlanBurst(job_.formFiller, filled, folder, batch.size);
        if (!RunExpecting(batchJob_.run, burst.words, burst.pages.back(), batchJob_.cancel).ok()) return false;
        // A page a row, no more: each row's page is where its copy is.
        for (const std::string& page : burst.pages) {
            if (!platform::IsNonEmptyFile(page)) return false;
        }
        if (!platform::FileIsMissing(PlanBurst(job_.formFiller, filled, folder, batch.size + 1).pages.back())) {
            return false;
        }
        for (; next < batch.first + batch.size; ++next) {
            if (batchJob_.cancel.load()) return true;
            const std::optional<std::string> page = pdf::ReadWholePdf(burst.pages[next - batch.first]);
            if (!page) return true;
            const Result<std::string> certificate = WithFormMetadata(*page, source_.metadata);
            if (!certificate.ok()) return true;
            Name(next, certificate.value(), folder);
        }
        return true;
    }

    // Writes the certificate of `row` in `folder`, then gives it its name and
    // tells the row finished.
    void Name(std::size_t row, const std::string& certificate, const std::string& folder) {
        const std::string finished = InFolder(folder, "diplome.pdf");
        WriteNewFile(finished, certificate);
        RowOutcome& outcome = batchJob_.outcomes[row];
        const Status moved = Temporary(finished).MoveTo(Target(outcome));
        outcome.problem = moved.ok() ? std::string() : moved.reason();
        outcome.state = moved.ok() ? State::Made : State::Failed;
        batchJob_.maker.Finished(row);
    }

    // The filled batch is the merged file's part when all its rows were made.
    void KeepForMerge(Batch& batch, const std::string& filled) {
        for (std::size_t i = batch.first; i < batch.first + batch.size; ++i) {
            if (batchJob_.outcomes[i].state != State::Made) return;
        }
        Temporary kept(temporaries_.Next(job_.outputFolder, ".pdf"));
        try {
            platform::RenameReplacing(filled, kept.name());
        } catch (const platform::FileError&) {
            return;  // the certificates stand in for it
        }
        batch.filled.emplace(std::move(kept));
    }

    const BatchJob& batchJob_;
    const ListJob& job_;
    const BatchSource source_;
    const unsigned atOnce_;
    std::vector<Batch> batches_;
    TemporaryNames temporaries_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::size_t> alone_;  // rows of failed batches, to make alone
    std::size_t nextBatch_ = 0;
    unsigned running_ = 0;  // batches
};

}  // namespace

std::size_t LargestBatch(unsigned atOnce) {
    const unsigned each = kFillsMegabytes / std::max(1u, atOnce);
    const std::size_t rows = each > kFillMegabytes ? (each - kFillMegabytes) / kFillMegabytesPerRow : 0;
    return rows < kSmallestBatch ? 0 : std::min(rows, kLargestBatch);
}

std::vector<std::size_t> BatchSizes(std::size_t rows, unsigned atOnce) {
    if (rows == 0) return {};
    const std::size_t largest = std::max(LargestBatch(atOnce), kSmallestBatch);
    const auto divided = [](std::size_t a, std::size_t b) { return (a + b - 1) / b; };
    // Whole rounds of `atOnce` batches, as far as kSmallestBatch allows.
    const std::size_t rounds = divided(divided(rows, largest), atOnce);
    const std::size_t most = std::max<std::size_t>(1, rows / kSmallestBatch);
    const std::size_t count = std::max(divided(rows, largest), std::min<std::size_t>(rounds * atOnce, most));
    std::vector<std::size_t> sizes(count, rows / count);
    for (std::size_t i = 0; i < rows % count; ++i) ++sizes[i];
    return sizes;
}

unsigned BatchesAtOnce(std::size_t rows, unsigned jobs) {
    unsigned best = 1;
    unsigned long long soonest = ~0ull;
    for (unsigned atOnce = 1; atOnce <= std::max(1u, jobs) && LargestBatch(atOnce) > 0; ++atOnce) {
        const std::vector<std::size_t> sizes = BatchSizes(rows, atOnce);
        if (sizes.empty()) return 1;
        if (sizes.size() > 1 && sizes.back() < kSmallestBatch) continue;  // a batch smaller than its start is worth
        const std::size_t rounds = (sizes.size() + atOnce - 1) / atOnce;
        const unsigned long long time = rounds * (kFillMicroseconds + kFillMicrosecondsPerRow * sizes.front());
        if (time < soonest) {
            soonest = time;
            best = atOnce;
        }
    }
    return best;
}

bool WantsBatches(const ListJob& job, std::size_t rows) { return !job.editable && !job.oneByOne && rows > 1; }

std::optional<BatchedRows> MakeByBatches(const BatchJob& batchJob) {
    if (!CheckBurstFolder(batchJob.job.outputFolder).ok()) return std::nullopt;
    TemporaryNames temporaries;
    std::optional<BatchSource> source = ReadSource(batchJob, temporaries);
    if (!source || batchJob.cancel.load()) return std::nullopt;
    const unsigned atOnce = BatchesAtOnce(batchJob.rows.size(), batchJob.job.jobs);
    return BatchRun(batchJob, std::move(*source), atOnce).Run();
}

}  // namespace tamsel
