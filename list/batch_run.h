#pragma once

// A list's rows made by batches: one run of the form filler fills the batch
// form (batch_form.h) for a few dozen rows at once, and each page of the
// filled batch is copied into its row's certificate (batch_pages.h), as its
// own fill would have made it. A batch that fails in any
// way is made again row by row, so that a bad row is told apart, with the
// form filler's own words, and the good ones are still made.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "folders/temporary_files.h"
#include "list/list_job.h"

namespace tamsel {

// A Java form filler's memory and time grow with the pages it fills. Measured
// with pdftk-java 3.3.2 on the certificate form (the proportional set sizes
// of several fills at once, rounded up; the time of one alone): about 50 MB and 420 ms a
// fill, and 1 MB and 6.5 ms more a row. Beyond 72 rows a batch saves no more.
inline constexpr std::size_t kLargestBatch = 72;
inline constexpr unsigned kFillMegabytes = 50;
inline constexpr unsigned kFillMegabytesPerRow = 1;
inline constexpr unsigned kFillMicroseconds = 420000;
inline constexpr unsigned kFillMicrosecondsPerRow = 6500;
// What the fills running together may take: the 300 MB of the program and
// its tools, less the program's own and what Java takes beyond the estimate
// on a busy machine (about 20 MB measured).
inline constexpr unsigned kFillsMegabytes = 260;
// Print files made together, each by a form filler when the program cannot
// join their pages.
inline constexpr unsigned kMostPrintFilesAtOnce = 3;
// Below this a batch saves less than its Java start costs.
inline constexpr std::size_t kSmallestBatch = 8;

// The largest batch of which `atOnce` fill together within kFillsMegabytes,
// at most kLargestBatch; none (0) when not even kSmallestBatch rows do.
std::size_t LargestBatch(unsigned atOnce);

// The rows of each batch, in list order: as few batches as LargestBatch
// allows, but enough for `atOnce` of them to run together, none smaller than
// kSmallestBatch unless the list is; sizes differing by one at most.
std::vector<std::size_t> BatchSizes(std::size_t rows, unsigned atOnce);

// How many batches of `rows` to run at once with `jobs` processes allowed:
// the count, at most `jobs`, whose batches, round after round, end soonest by
// the times measured, their memory within kFillsMegabytes.
unsigned BatchesAtOnce(std::size_t rows, unsigned jobs);

// What the engine around the batches does for a row.
class RowMaker {
public:
    virtual ~RowMaker() = default;
    // Tells that the row is under way; once per row.
    virtual void Started(std::size_t row) = 0;
    // Tells the row's outcome, final.
    virtual void Finished(std::size_t row) = 0;
    // Makes the row by a fill of its own, as without batches, and sets its
    // outcome; tells nothing.
    virtual void MakeAlone(std::size_t row) = 0;
};

struct BatchJob {
    const ListJob& job;
    const std::vector<ListRow>& rows;
    const FieldTable& fields;           // what fills each row's certificate
    std::vector<RowOutcome>& outcomes;  // each row's file name set; the states are set here
    const ToolRunner& run;
    const std::atomic<bool>& cancel;
    TimeSource now;
    RowMaker& maker;
    // The form as the form filler already rewrote it in this run, if it did.
    const std::string* rewrittenForm = nullptr;
    // Each row's drawing over its page (its QR code), when the run draws one.
    const std::vector<std::string>* pageDrawings = nullptr;
};

// What the batches leave for the merged file.
struct BatchedRows {
    // In list order: a batch's filled file when every row of it was made and
    // a merged file is asked for, otherwise the certificates made of its rows.
    std::vector<std::string> mergeParts;
    std::vector<Temporary> filled;  // the filled files among them, removed with this
    // When every batch left its filled file (then `mergeParts`, in order):
    // the first row of each; otherwise empty.
    std::vector<std::size_t> firstRows;
};

// True when the job's certificates may be made by batches: flattened, and
// not asked for one by one.
bool WantsBatches(const ListJob& job, std::size_t rows);

// Makes the rows by batches, BatchesAtOnce at once, the rows of a failed batch by as many fills at once as job.jobs.
// A form of another shape is rewritten once by the form filler first,
// unless the run did it already. None,
// and nothing started, when the form cannot be made a batch form or the
// output folder's path cannot hold the split (a '%').
std::optional<BatchedRows> MakeByBatches(const BatchJob& batchJob);

}  // namespace tamsel
