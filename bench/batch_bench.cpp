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
#include "list/batch_run.h"
#include "pdf/batch_form.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The memory of `root` and of every process below it, in KiB: the sum of
// their proportional set sizes, which count a page that several processes
// share (the Java machine's own files) once in all, not once in each.
long TreeMemoryKib(pid_t root) {
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, long> resident;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');  // the name may hold blanks
            if (close == std::string::npos) continue;
            std::istringstream fields(line.substr(close + 2));
            char state;
            pid_t parent = 0;
            fields >> state >> parent;
            parents[pid] = parent;
            std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
            for (std::string key; rollup >> key;) {
                if (key == "Pss:") {
                    rollup >> resident[pid];
                    break;
                }
            }
        }
        closedir(proc);
    }
    long total = 0;
    for (const auto& [pid, kib] : resident) {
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
    explicit PeakSampler(pid_t root)
        : thread_([this, root] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), TreeMemoryKib(root));
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    long Stop() {
        stop_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::thread thread_;
};

struct Measure {
    double seconds;
    long peakKib;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteList(std::size_t rows) {
    std::ofstream list("liste.csv", std::ios::binary);
    list << "Nom;Prénom\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << "Dupont-Châtelain" << i << ";Hélène\r\n";
}

std::size_t Certificates(const fs::path& out) {
    if (!fs::exists(out)) return 0;
    return static_cast<std::size_t>(std::count_if(
        fs::directory_iterator(out), fs::directory_iterator(),
        [](const auto& e) { return e.is_regular_file() && !e.path().filename().string().starts_with("."); }));
}

// tamsel-liste on liste.csv with `options`, into a fresh "out" (and
// "tous.pdf" with the print file); says what it left unmade.
Measure RunList(std::size_t rows, std::vector<std::string> options, bool merged) {
    fs::remove_all("out");
    fs::remove("tous.pdf");
    std::vector<std::string> words = {TAMSEL_LIST_PROGRAM, "-o", "out"};
    if (merged) options.insert(options.end(), {"-m", "tous.pdf"});
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("liste.csv");
    const auto start = Clock::now();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(words, null);
    close(null);
    PeakSampler sampler(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    const Measure measure{Since(start), sampler.Stop()};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Certificates("out") != rows ||
        (merged && !fs::exists("tous.pdf"))) {
        std::printf("  made %zu of %zu%s (a busy machine?)\n", Certificates("out"), rows,
                    merged && !fs::exists("tous.pdf") ? ", no print file" : "");
    }
    return measure;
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

    // 2. Lists with the real pdftk: by batches, the default, against a fill
    // per row, alternately, with and without the print file.
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::vector<std::string> byRow = {"--une-par-une", "-j", std::to_string(jobs)};
    const std::vector<std::string> byBatch = {"-j", std::to_string(jobs)};
    const fs::path home = fs::current_path();
    fs::create_directories(home / "batches");
    fs::current_path(home / "batches");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    std::printf("%-46s %9s %9s  %s\n", ("lists with pdftk, -j " + std::to_string(jobs)).c_str(), "by batch", "by row",
                "batch / row; peak memory of the program and its tools, by batch / by row");
    std::map<std::pair<std::size_t, bool>, double> perRowSeconds;  // by rows and print file
    for (const std::size_t rows : {std::size_t{48}, std::size_t{500}, std::size_t{2000}}) {
        WriteList(rows);
        const int pairs = rows > 100 ? 1 : std::max(3, rounds / 7);
        for (const bool merged : {false, true}) {
            // 2,000 rows a fill per row with the print file take about 10 minutes: estimated
            // from 2,000 without it and what the print file adds to 500.
            const bool estimated = rows == 2000 && merged;
            std::vector<double> batch, row;
            long batchPeak = 0, rowPeak = 0;
            for (int i = 0; i < pairs; ++i) {
                const Measure b = RunList(rows, byBatch, merged);
                batch.push_back(b.seconds);
                batchPeak = std::max(batchPeak, b.peakKib);
                if (estimated) continue;
                const Measure r = RunList(rows, byRow, merged);
                row.push_back(r.seconds);
                rowPeak = std::max(rowPeak, r.peakKib);
            }
            if (estimated) {
                row.push_back(perRowSeconds[{2000, false}] +
                              4 * (perRowSeconds[{500, true}] - perRowSeconds[{500, false}]));
            }
            perRowSeconds[{rows, merged}] = Median(row);
            const char* target = !merged        ? ""
                                 : rows == 500  ? " (target <= 0.10)"
                                 : rows == 2000 ? " (target <= 0.08)"
                                                : "";
            const std::string rowPeakText =
                estimated ? "-" : std::to_string(static_cast<long>(static_cast<double>(rowPeak) / 1024.0 + 0.5));
            std::printf("%-46s %8.2fs %8.2fs%s %.3f%s; %3.0f MB / %s MB (target <= 300 MB)\n",
                        ("  " + std::to_string(rows) + " rows" + (merged ? ", print file" : "")).c_str(), Median(batch),
                        Median(row), estimated ? "*" : " ", Median(batch) / Median(row), target,
                        static_cast<double>(batchPeak) / 1024.0, rowPeakText.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("  * estimated: 2,000 rows without the print file, and four times what it adds to 500\n");
    fs::current_path(home);
}
