/*
 * Makes the same 200 rows three ways, with the names alone, with three more fields, and with those
 * fields and a print file per class, and compares the times. The form filler is wrapped in a
 * runner that counts its calls by operation, which shows how often the form's fields are read
 * during a list. One job object serves all three ways and is changed between them, so the order of
 * the settings in the loop matters. A list that comes out incomplete ends the program.
 */
#include "bench/fields_bench.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "filler/form_filler_runner.h"
#include "list/list_job.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// MakeCertificates wants someone to report to; this one does nothing, so that no output slows the
// timed run.
class Silent : public tamsel::ListProgress {
    void RowStarted(const tamsel::ListRow&, const std::string&) override {}
    void RowFinished(const tamsel::ListRow&, const tamsel::RowOutcome&) override {}
    void MergeStarted(std::size_t) override {}
};

// The real form filler, its runs counted by what they do.
struct CountedRuns {
    // Keyed by the pdftk word for what is done, such as "fill_form" or "cat".
    std::map<std::string, int> byOperation;
    // Guards the map, as the job allows several form fillers at once.
    std::mutex mutex;
};

struct Run {
    double seconds = 0;
    std::map<std::string, int> runs;
};

Run MakeList(const tamsel::ListJob& job, const std::vector<tamsel::ListRow>& rows) {
    // Cleared before the clock starts. The print files go into the same folder, so they disappear
    // with it.
    fs::remove_all(job.outputFolder);
    CountedRuns counted;
    const tamsel::ToolRunner real = tamsel::FormFillerRunner();
    const tamsel::ToolRunner counting = [&](const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
        {
            // Held for the counting only: the block ends before the real run, otherwise the form
            // fillers would wait for one another.
            const std::lock_guard<std::mutex> lock(counted.mutex);
            // A merge is searched for because "cat" comes after any number of inputs: in "pdftk
            // a.pdf b.pdf cat" the third word is a file.
            const bool merge = std::find(words.begin(), words.end(), "cat") != words.end();
            // Otherwise the operation is the third word, after the program and the form: "pdftk
            // diplome.pdf fill_form" counts as "fill_form". Two words or fewer count under an
            // empty key.
            ++counted.byOperation[merge ? "cat" : words.size() > 2 ? words[2] : ""];
        }
        return real(words, cancel);
    };
    std::atomic<bool> cancel{false};
    Silent progress;
    const auto start = Clock::now();
    const tamsel::ListResult result = tamsel::MakeCertificates(job, rows, counting, cancel, progress);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The time of a list with rows missing could not be compared with the others.
    if (result.made != rows.size()) {
        std::fprintf(stderr, "the list of fields made %zu of %zu\n", result.made, rows.size());
        std::exit(1);
    }
    return {seconds, counted.byOperation};
}

}  // namespace

void MeasureListFields(int rounds) {
    const fs::path home = fs::current_path();
    fs::create_directories(home / "list-fields");
    fs::current_path(home / "list-fields");
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    // The three box names must be those of the columns and row values set below.
    const std::string design = "/usr/bin/python3 " + std::string(TAMSEL_MAKE_DESIGN) + " dessin.pdf 841.89 595.28 && " +
                               TAMSEL_BIN_DIR +
                               "/tamsel-modele dessin.pdf -o diplome.pdf --champ Classe=30,120,100,10 " +
                               "--champ Mention=30,140,200,10 --champ Naissance=30,160,100,10 >design.log 2>&1";
    if (std::system(design.c_str()) != 0) {
        std::fprintf(stderr, "the design form could not be made (list-fields/design.log)\n");
        std::exit(1);
    }
    tamsel::ListJob job;
    job.formFiller = std::string(TAMSEL_LAUNCHER_DIR) + "/pdftk.exe";
    job.outputFolder = "out";
    job.jobs = 8;
    std::vector<tamsel::ListRow> plain;
    std::vector<tamsel::ListRow> extra;
    for (std::size_t i = 0; i < 200; ++i) {
        // Six classes in turn: row 0 is "3e A", row 5 "3e F", row 6 "3e A" again. Of 200 rows, A
        // and B get 34 and the others 33.
        const std::string division = "3e " + std::string(1, static_cast<char>('A' + i % 6));
        // Numbered from 2, as in a list whose first line is the header.
        plain.push_back({i + 2, "Dupont-Châtelain" + std::to_string(i), "Hélène"});
        extra.push_back({i + 2,
                         "Dupont-Châtelain" + std::to_string(i),
                         "Hélène",
                         {{"Classe", division}, {"Mention", "Très bien"}, {"Naissance", "01/02/2011"}}});
    }
    // The same rows: their names alone, with the extra fields, then with a print file per class.
    std::vector<double> plainTimes;
    std::vector<double> extraTimes;
    std::vector<double> printTimes;
    Run extraRun;
    Run printRun;
    for (int i = 0; i < std::max(3, rounds / 7); ++i) {
        // The round before left the columns and the print file name set; without this reset the
        // names alone would be measured only in the first round.
        job.columns.clear();
        job.printFileName.reset();
        plainTimes.push_back(MakeList(job, plain).seconds);
        job.columns = {"Classe", "Mention", "Naissance"};
        // Replaced at each round, so the counts printed are those of one list, not of the whole
        // loop.
        extraRun = MakeList(job, extra);
        extraTimes.push_back(extraRun.seconds);
        job.printFileName = "out/{Classe}.pdf";
        printRun = MakeList(job, extra);
        printTimes.push_back(printRun.seconds);
    }
    // Each ratio is against the step before: the extra fields against the names alone, then the
    // print files against the extra fields.
    std::printf("%-46s %9.3f ms %9.3f ms   ratio %.3f\n", "200 rows, 3 extra fields / names alone",
                Median(extraTimes) * 1e3, Median(plainTimes) * 1e3, Median(extraTimes) / Median(plainTimes));
    // An operation that never ran shows as 0, since the map's brackets create the missing entry.
    std::printf("%-46s %9d read of the form's fields, %d fills (target 1 read a list)\n", "",
                extraRun.runs["dump_data_fields_utf8"], extraRun.runs["fill_form"]);
    std::printf("%-46s %9.3f ms %9.3f ms   ratio %.3f\n", "the same, and a print file per class (6)",
                Median(printTimes) * 1e3, Median(extraTimes) * 1e3, Median(printTimes) / Median(extraTimes));
    std::printf("%-46s %9d read of the form's fields, %d fills, %d merges\n", "",
                printRun.runs["dump_data_fields_utf8"], printRun.runs["fill_form"], printRun.runs["cat"]);
    fs::current_path(home);
}
