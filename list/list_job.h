#pragma once

// The list engine: one certificate per row, made by the form filler in
// parallel, by batches of rows (batch_run.h) or a fill per row, each under
// its own name only once complete, and optionally one PDF of them all to
// print.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "filler/tool_runner.h"
#include "folders/paths.h"
#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "list/list_reader.h"
#include "list/name_pattern.h"
#include "list/verification_code.h"

namespace tamsel {

// Where the certificates go when no folder is named, and the name of the
// file that gathers them to print in a list window's run.
inline constexpr const char* kDefaultOutputFolderName = "Diplômes";
inline constexpr const char* kPrintFileName = "Diplômes à imprimer.pdf";

// What a run is asked to make, as the command line or a list window gives it.
struct JobChoices {
    std::string formName = kTemplateName;
    std::string listName;                                 // "-" for standard input, "" when the rows were typed
    std::string sheet;                                    // a workbook's, by name or number from 1; "" the first
    std::string outputFolder = kDefaultOutputFolderName;  // made when missing
    std::optional<std::string> printFileName;             // may name columns: a print file for each of their values
    std::string fileNames = kDefaultFileNames;            // the certificates' names, a NamePattern
    std::optional<std::string> dateText;                  // instead of the date stamp
    bool editable = false;
    bool oneByOne = false;  // a fill per certificate, as editable ones always have, instead of batches
    unsigned jobs = 1;
    // Each certificate numbered by this NumberPattern, or given a random
    // code: both fill their fields, may name the files ({numéro}, {code}),
    // and the output folder's register lists what was made.
    std::optional<std::string> numberPattern;
    bool codes = false;
    // A QR code on each certificate, of this address (a QrPattern), in the
    // form's « QR » place.
    std::optional<std::string> qrPattern;
};

// A run ready to start: the choices, with the form filler found for them.
struct ListJob : JobChoices {
    std::string formFiller;            // the program, as found
    std::vector<std::string> columns;  // the list's, besides the names (ListContent::columns)
};

struct RowOutcome {
    enum class State { NotStarted, Made, Failed, Cancelled };
    State state = State::NotStarted;
    std::string fileName;       // in the output folder
    std::string problem;        // when failed
    std::string number = {};    // of a numbered run
    std::string code = {};      // of a coded run
    std::string keptFile = {};  // a file of the folder, kept, that has the name the row's certificate would have had
};

// What the engine tells while it works. Calls come from the worker threads,
// one at a time; `row` is an element of the rows given to MakeCertificates.
class ListProgress {
public:
    virtual ~ListProgress() = default;
    // What the user is told of the list and the form once, before the rows
    // (a column not printed, a field left empty): a French sentence.
    virtual void Notice(const std::string& /*sentence*/) {}
    // What is checked before the rows has passed: they begin.
    virtual void RowsBegin() {}
    virtual void RowStarted(const ListRow& row, const std::string& fileName) = 0;
    virtual void RowFinished(const ListRow& row, const RowOutcome& outcome) = 0;
    virtual void MergeStarted(std::size_t certificates) = 0;
};

// A print file of the run: all of its certificates, or those of one value
// of the columns its name holds.
struct PrintFile {
    std::string name;
    std::optional<std::size_t> pages;  // as counted
    Status merge;                      // or why it is not in place
    std::string keptFile = {};         // a file that no list run made, kept, that has the name it would have had
};

struct ListResult {
    std::vector<RowOutcome> rows;  // in list order
    std::size_t made = 0;
    bool interrupted = false;
    Status start;                      // or why no row was started (no capital, a full stop)
    bool printFilesMade = false;       // the print files are in place
    Status merge;                      // or why a print file is not, when asked for
    std::vector<std::string> notices;  // as told to ListProgress::Notice
    // Each print file, in the order of its first row.
    std::vector<PrintFile> printFiles;

    // The pages of the print file when the run made a single one, as the
    // form filler counted them.
    std::optional<std::size_t> SinglePrintFilePages() const {
        return printFiles.size() == 1 ? printFiles.front().pages : std::nullopt;
    }
};

// Makes the certificates of `rows`. Before the first row, the form's fields
// are read, the rows and the print files named (a file of the output folder
// that no list run made is kept: the certificate takes the next name, and so
// does a print file, wherever it goes), the print files' names checked, and
// the folders made; what stops the run there is its
// refusal, and nothing is made. Once `cancel` is true no fill starts, the
// running ones are ended, and only complete certificates remain: no
// form-data or temporary file is left behind, whatever happens, and a run
// that was killed leaves its temporaries to the next run, which removes
// them. The codes of a coded run are drawn from `random`.
ListResult MakeCertificates(const ListJob& job, const std::vector<ListRow>& rows, const ToolRunner& run,
                            const std::atomic<bool>& cancel, ListProgress& progress,
                            TimeSource now = platform::CurrentTime, const RandomSource& random = SystemRandom);

// The longest command line a group of the merge may need; Windows allows
// 32,767 characters, with room left for the program's path.
inline constexpr std::size_t kLongestMergeCommand = 30000;
// pdftk keeps every input open: a group holds at most this many.
inline constexpr std::size_t kMostFilesPerMerge = 200;

}  // namespace tamsel
