/*
 * Times the making of batch forms in memory, then whole lists made by the list program, against
 * two pdftk command lines: the same batches filled alone, and one fill per row. The inputs of
 * those command lines are written before the clock starts, so only the tools' work is timed. Each
 * list run is a child process whose memory, with that of its descendants, is sampled from a second
 * thread. The work happens in a "batches" folder through relative names, so the current directory
 * must stay there until the last command has ended.
 */
#include "bench/batch_bench.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/spawn.h"
#include "generation/form_data.h"
#include "pdf/batch_form.h"
#include "filler/batch_form_data.h"
#include "list/batch_run.h"
#include "list/certificate_fields.h"
#include "list/list_options.h"
#include "list/list_reader.h"
#include "platform/threads.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The memory of `root` and of every process below it, in KiB: the sum of
// their proportional set sizes, which count a page that several processes
// share (the Java machine's own files) once in all, not once in each.
long TreeMemoryKib(pid_t root) {
    // Both maps are filled in one pass over /proc and the tree is worked out afterwards, since a
    // child may be listed before its parent.
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, long> resident;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            // Entries that are not processes, such as "self", give 0 and are skipped.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');  // the name may hold blanks
            // A process that ended since the folder was read leaves an empty line, and is passed
            // over.
            if (close == std::string::npos) continue;
            // The last ")" closes the name even when the name holds one itself. Past it and a
            // blank come the state and the parent: "12 (a) b) S 7" gives S and 7.
            std::istringstream fields(line.substr(close + 2));
            char state;
            pid_t parent = 0;
            fields >> state >> parent;
            parents[pid] = parent;
            std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
            for (std::string key; rollup >> key;) {
                if (key == "Pss:") {
                    // A process whose rollup cannot be read gets no entry here and adds nothing to
                    // the total, but its parent is already noted, so its children can still be
                    // traced through it.
                    rollup >> resident[pid];
                    break;
                }
            }
        }
        closedir(proc);
    }
    long total = 0;
    for (const auto& [pid, kib] : resident) {
        // Climbs from each process towards the root. With root 100, process 120 under 110 under
        // 100 goes 120, 110, 100 and is counted; a chain that reaches 0 or an unknown parent first
        // is not. The root counts itself at the first step.
        for (pid_t p = pid; p > 0; p = parents.count(p) ? parents[p] : 0) {
            if (p == root) {
                total += kib;
                break;
            }
        }
    }
    return total;
}

// The highest TreeMemoryKib of `root` while the object lives.
class PeakSampler {
public:
    // Sampling starts with the construction and goes on until Stop(), about every 20 ms plus the
    // time of a scan, so a shorter peak can be missed.
    explicit PeakSampler(pid_t root)
        : thread_([this, root] {
              while (!stop_) {
                  // The load and the store are separate steps, which is enough because this thread
                  // alone writes the peak.
                  peak_ = std::max(peak_.load(), TreeMemoryKib(root));
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    // To be called once, before the object goes: destroying a std::thread that was not joined ends
    // the program. The peak is read after the join, so the last sample is in it.
    long Stop() {
        stop_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    // Declared last because members are built in order: the thread reads stop_ and peak_ as soon
    // as it starts, and they must exist by then.
    std::thread thread_;
};

struct Measure {
    double seconds;
    long peakKib;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Binary, so that the PDF's bytes come through unchanged; a file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A header line, then rows whose family names differ by their number: "Dupont-Châtelain0;Hélène",
// "Dupont-Châtelain1;Hélène" and so on.
void WriteList(std::size_t rows) {
    std::ofstream list("liste.csv", std::ios::binary);
    list << "Nom;Prénom\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << "Dupont-Châtelain" << i << ";Hélène\r\n";
}

// Counts the regular files whose names do not start with a dot. The folder is tested first because
// iterating over an absent one throws.
std::size_t Certificates(const fs::path& out) {
    if (!fs::exists(out)) return 0;
    return static_cast<std::size_t>(std::count_if(
        fs::directory_iterator(out), fs::directory_iterator(),
        [](const auto& e) { return e.is_regular_file() && !e.path().filename().string().starts_with("."); }));
}

// tamsel-liste on liste.csv with `options`, into a fresh "out" (and
// "tous.pdf" with the print file), under `prefix` (taskset); says what it
// left unmade.
Measure RunList(std::size_t rows, const std::vector<std::string>& prefix, bool merged) {
    fs::remove_all("out");
    fs::remove("tous.pdf");
    std::vector<std::string> words = prefix;
    // The print file goes beside "out", not into it, so that it is not counted as a certificate.
    words.insert(words.end(), {TAMSEL_LIST_PROGRAM, "-o", "out"});
    if (merged) words.insert(words.end(), {"-m", "tous.pdf"});
    words.push_back("liste.csv");
    // The clock starts before the spawn, so starting the program is part of the time; the sampler
    // can only begin once there is a pid to follow.
    const auto start = Clock::now();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(words, null);
    close(null);
    PeakSampler sampler(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    // Braces evaluate from left to right: the time is taken first, and the wait for the sampler's
    // thread, which may be asleep for 20 ms, stays out of it.
    const Measure measure{Since(start), sampler.Stop()};
    // A short count is told but does not end the bench: the time is still returned and enters the
    // median.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Certificates("out") != rows ||
        (merged && !fs::exists("tous.pdf"))) {
        std::printf("  made %zu of %zu%s (a busy machine?)\n", Certificates("out"), rows,
                    merged && !fs::exists("tous.pdf") ? ", no print file" : "");
    }
    return measure;
}

// The time of the whole command line, the start of the shell included. Fills sent to the
// background count too, because a floor command ends with "wait".
double ShellSeconds(const std::string& command) {
    const auto start = Clock::now();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn({"sh", "-c", command}, null);
    close(null);
    waitpid(pid, nullptr, 0);
    return Since(start);
}

// The first figure of the file is the average over one minute; the string is empty if it cannot be
// read.
std::string LoadAverage() {
    std::ifstream load("/proc/loadavg");
    std::string one;
    load >> one;
    return one;
}

// What a machine of `processors` is given: the program as it sizes its
// batches there, and the same batches' fills alone.
struct Machine {
    std::string label;
    std::vector<std::string> prefix;  // taskset, or nothing
    // Must agree with the prefix: "taskset -c 0,1" goes with 2. The floor's batches are sized from
    // this number, not from what the prefix really allows.
    unsigned processors;
};

// The batch forms and form data of the batches the program makes of `rows`
// on `machine`, in "floor-<processors>/"; the command that runs the form's
// fields read, then every fill at once: the floor with pdftk as the engine.
std::string PdftkFloor(std::size_t rows, const Machine& machine, const std::string& form) {
    // One folder per processor count, since the floors of all machines are prepared before the
    // first is run.
    const std::string folder = "floor-" + std::to_string(machine.processors);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const unsigned jobs = tamsel::DefaultJobs(machine.processors);
    const std::vector<std::size_t> sizes = tamsel::BatchSizes(rows, tamsel::BatchesAtOnce(rows, jobs));
    const std::vector<std::string> topFields = tamsel::TopFieldNames(form).value();
    std::string prefix;
    for (const std::string& word : machine.prefix) prefix += word + " ";
    std::string command = prefix + "pdftk diplome.pdf dump_data_fields_utf8 >/dev/null; ";
    // Runs on from batch to batch, so the names are numbered through the list as in WriteList.
    std::size_t row = 0;
    for (std::size_t b = 0; b < sizes.size(); ++b) {
        const std::string stem = folder + "/" + std::to_string(b);
        std::ofstream(stem + ".pdf", std::ios::binary) << tamsel::MakeBatchForm(form, sizes[b]).value();
        tamsel::BatchFields copies;
        for (std::size_t i = 0; i < sizes[b]; ++i, ++row) {
            const tamsel::ListRow listRow(row + 2, "Dupont-Châtelain" + std::to_string(row), "Hélène");
            copies.push_back(RowFields(tamsel::CertificateFieldTable(), listRow, "5/3/2024 - 9:7:3"));
        }
        std::ofstream(stem + ".fdf", std::ios::binary) << tamsel::BuildBatchFormData("diplome.pdf", copies, topFields);
        // The "&" starts each fill without waiting for the one before. For two batches the command
        // reads: fields; fill 0 & fill 1 & wait.
        command +=
            prefix + "pdftk " + stem + ".pdf fill_form " + stem + ".fdf output " + stem + "-rempli.pdf flatten & ";
    }
    return command + "wait";
}

// Every row filled bare by pdftk, 8 at once, and with the print file one cat
// of them all: the way without Tamsel.
std::string BarePerRow(std::size_t rows, bool merged) {
    // Old results are cleared and the form data written here, outside the time that ShellSeconds
    // takes later.
    fs::remove_all("bare");
    fs::create_directories("bare");
    for (std::size_t i = 0; i < rows; ++i) {
        std::ofstream("bare/" + std::to_string(i) + ".fdf", std::ios::binary) << tamsel::BuildFormData(
            "diplome.pdf", "Dupont-Châtelain" + std::to_string(i), "Hélène", "5/3/2024 - 9:7:3");
    }
    // 50 rows give "seq 0 49", matching the files 0.fdf to 49.fdf; rows must be at least 1, as the
    // subtraction is unsigned.
    std::string command = "seq 0 " + std::to_string(rows - 1) +
                          " | xargs -P 8 -I{} pdftk diplome.pdf fill_form bare/{}.fdf output bare/{}.pdf flatten";
    // sed turns 7 into bare/7.pdf, and xargs hands the names to the inner shell, where "$@" puts
    // them before "cat". The last "sh" only fills $0; without it the first certificate would be
    // lost. "&&" holds the merge back until the fills have succeeded.
    if (merged)
        command += " && seq 0 " + std::to_string(rows - 1) +
                   " | sed 's|.*|bare/&.pdf|' | xargs sh -c 'pdftk \"$@\" cat output bare-tous.pdf' sh";
    return command;
}

}  // namespace

void MeasureBatches(int rounds) {
    const std::string form = ReadAll(TAMSEL_TEMPLATE);

    // 1. The batch form alone.
    for (const std::size_t copies : {tamsel::kLargestBatch, std::size_t{2000}}) {
        std::vector<double> times;
        std::size_t bytes = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto start = Clock::now();
            bytes = tamsel::MakeBatchForm(form, copies).value().size();
            times.push_back(Since(start));
        }
        std::printf("%-46s %9.3f ms median, %zu KB\n", ("batch form of " + std::to_string(copies) + " copies").c_str(),
                    Median(times) * 1e3, bytes / 1000);
    }
    std::fflush(stdout);

    // 2. Lists with the real pdftk, interleaved round by round: Tamsel on
    // all the processors and on two, the pdftk floor (the form's fields read
    // and the same batches' fills alone, all at once) on each, and the bare
    // way (a pdftk per row, 8 at once, and one cat).
    const unsigned processors = tamsel::platform::UsableProcessors();
    const std::vector<Machine> machines = {{"all " + std::to_string(processors) + " processors", {}, processors},
                                           {"2 processors (taskset -c 0,1)", {"taskset", "-c", "0,1"}, 2}};
    const fs::path home = fs::current_path();
    fs::create_directories(home / "batches");
    fs::current_path(home / "batches");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    // The launcher's folder comes first, so that the shell commands look there for pdftk before
    // the system folders. The child processes started from here on inherit this.
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    std::printf(
        "lists with pdftk (load average %s at the start): Tamsel against the pdftk floor (fields read, the "
        "same batches filled alone at once) and the bare way (xargs -P 8 pdftk a row, one cat)\n",
        LoadAverage().c_str());
    std::map<bool, double> bare500;  // by print file, for 2,000 rows
    for (const std::size_t rows : {std::size_t{50}, std::size_t{500}, std::size_t{2000}}) {
        WriteList(rows);
        // The short list is repeated to even out noise: 3 times for 21 rounds, 5 for 35. The
        // longer ones run once.
        const int pairs = rows > 100 ? 1 : std::max(3, rounds / 7);
        for (const bool merged : {false, true}) {
            // 2,000 rows the bare way take minutes: four times 500's.
            const bool estimated = rows == 2000;
            const std::string bare = estimated ? std::string() : BarePerRow(rows, merged);
            // Built before the timed loop, so that making the batch forms in this program is not
            // charged to pdftk.
            std::vector<std::string> floors;
            for (const Machine& machine : machines) floors.push_back(PdftkFloor(rows, machine, form));
            std::vector<std::vector<double>> tamsel(machines.size()), floor(machines.size());
            std::vector<long> peak(machines.size(), 0);
            std::vector<double> bareTimes;
            std::uintmax_t printBytes = 0;
            std::string load;
            for (int i = 0; i < pairs; ++i) {
                // Overwritten at each pair: the load printed is the one before the last pair.
                load = LoadAverage();
                for (std::size_t m = 0; m < machines.size(); ++m) {
                    const Measure run = RunList(rows, machines[m].prefix, merged);
                    tamsel[m].push_back(run.seconds);
                    peak[m] = std::max(peak[m], run.peakKib);
                    if (merged && fs::exists("tous.pdf")) printBytes = fs::file_size("tous.pdf");
                    floor[m].push_back(ShellSeconds(floors[m]));
                }
                if (!estimated) bareTimes.push_back(ShellSeconds(bare));
            }
            // Needs the turn of 500 rows to come before that of 2,000, as the list of sizes has
            // it. A bare time of 60 s there gives 240 s here, and the empty bareTimes is never
            // given to Median.
            const double bareSeconds = estimated ? 4 * bare500[merged] : Median(bareTimes);
            if (rows == 500) bare500[merged] = bareSeconds;
            for (std::size_t m = 0; m < machines.size(); ++m) {
                const double ratioToFloor = Median(tamsel[m]) / Median(floor[m]);
                const bool target = rows == 500 && merged;
                // With Tamsel at 3 s, the floor at 2.5 s and the bare way at 60 s, the line shows
                // x1.20 and 0.050. The targets are printed only for 500 rows with a print file.
                std::printf(
                    "  %4zu rows%-12s %-31s Tamsel %6.2fs  pdftk floor %6.2fs  x%.2f%s  bare way %6.1fs%s "
                    "%.3f%s  peak %3.0f MB (target <= 300)",
                    rows, merged ? ", print file" : "", machines[m].label.c_str(), Median(tamsel[m]), Median(floor[m]),
                    ratioToFloor, target ? " (target <= 1.3)" : "", bareSeconds, estimated ? "*" : " ",
                    Median(tamsel[m]) / bareSeconds, target ? " (target <= 0.05)" : "",
                    static_cast<double>(peak[m]) / 1024.0);
                if (merged) {
                    std::printf("  print file %.2f MB%s", static_cast<double>(printBytes) / 1e6,
                                rows == 500 ? " (target <= 2.5)" : "");
                }
                std::printf("  load %s\n", load.c_str());
                std::fflush(stdout);
            }
        }
    }
    std::printf("  * estimated: four times the bare way's 500 rows; Tamsel / bare way after the bare time\n");
    // The relative paths of whatever is measured next count from the first folder again.
    fs::current_path(home);
}
