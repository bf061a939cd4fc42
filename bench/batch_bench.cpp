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
#include <tuple>
#include <vector>

#include "bench/spawn.h"
#include "generation/form_data.h"
#include "list/batch_form.h"
#include "list/batch_form_data.h"
#include "list/certificate_names.h"
#include "list/batch_pages.h"
#include "platform/platform.h"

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

void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string FamilyName(std::size_t row) { return "Dupont-Châtelain" + std::to_string(row); }

// Runs the form filler; stops the benchmark when it fails or says anything,
// which the program would take for a failure.
void RunTool(const std::vector<std::string>& words) {
    const tamsel::platform::ToolOutcome outcome = tamsel::platform::RunProgram(words);
    if (!outcome.run || outcome.run->exitCode != 0 || !outcome.run->output.empty()) {
        std::fprintf(stderr, "%s %s failed: %s\n", words[0].c_str(), words[2].c_str(),
                     outcome.run ? outcome.run->output.c_str() : "not started");
        std::exit(1);
    }
}

// One batch as the engine would make it: the batch form, its form data and
// check, one fill, one burst, and each page with the form's metadata under
// its row's name.
void MakeBatch(const std::string& form, const tamsel::FormMetadata& metadata, std::size_t first, std::size_t rows,
               const fs::path& folder, const fs::path& out) {
    fs::create_directories(folder / "pages");
    WriteAll(folder / "batch.pdf", tamsel::MakeBatchForm(form, rows).bytes);
    tamsel::BatchFields copies;
    for (std::size_t row = first; row < first + rows; ++row) {
        copies.push_back(
            tamsel::CertificateFields(tamsel::FullName({0, FamilyName(row), "Hélène"}), "5/3/2024 - 9:7:3"));
    }
    const std::string formData = tamsel::BuildBatchFormData("batch.pdf", copies);
    if (!tamsel::BatchFormDataProblem(formData, copies).empty()) std::exit(1);
    WriteAll(folder / "batch.fdf", formData);
    RunTool({"pdftk.exe", folder / "batch.pdf", "fill_form", folder / "batch.fdf", "output", folder / "filled.pdf",
             "flatten"});
    const tamsel::BurstStep burst = tamsel::PlanBurst("pdftk.exe", folder / "filled.pdf", folder / "pages", rows);
    RunTool(burst.words);
    for (std::size_t i = 0; i < rows; ++i) {
        const tamsel::FinishedPage page = tamsel::WithFormMetadata(ReadAll(burst.pages[i]), metadata);
        if (!page.problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", burst.pages[i].c_str(), page.problem.c_str());
            std::exit(1);
        }
        WriteAll(out / (FamilyName(first + i) + " Hélène.pdf"), page.bytes);
    }
    fs::remove_all(folder);
}

// `rows` in batches of `size` rows at most, `jobs` batches at a time.
Measure BatchPath(const std::string& form, std::size_t rows, unsigned jobs, std::size_t size, const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    const auto start = Clock::now();
    PeakSampler sampler(getpid());
    const tamsel::FormMetadata metadata = tamsel::ReadFormMetadata(form);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < jobs; ++w) {
        workers.emplace_back([&] {
            for (std::size_t first; (first = next.fetch_add(size)) < rows;) {
                MakeBatch(form, metadata, first, std::min(size, rows - first),
                          out / (".batch-" + std::to_string(first)), out);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return {Since(start), sampler.Stop()};
}

// Today's path: tamsel-liste, one fill per row.
Measure PerRowPath(std::size_t rows, unsigned jobs, const fs::path& out) {
    fs::remove_all(out);
    std::ofstream list("liste.csv", std::ios::binary);
    list << "Nom;Prénom\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << FamilyName(i) << ";Hélène\r\n";
    list.close();
    const auto start = Clock::now();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn({TAMSEL_LIST_PROGRAM, "-j", std::to_string(jobs), "-o", out.string(), "liste.csv"}, null);
    close(null);
    PeakSampler sampler(pid);
    waitpid(pid, nullptr, 0);
    return {Since(start), sampler.Stop()};
}

std::size_t Certificates(const fs::path& out) {
    return static_cast<std::size_t>(std::count_if(fs::directory_iterator(out), fs::directory_iterator(),
                                                  [](const fs::directory_entry& e) { return e.is_regular_file(); }));
}

}  // namespace

void MeasureBatches(int rounds) {
    const std::string form = ReadAll(TAMSEL_TEMPLATE);

    // 1. The batch form alone.
    for (const std::size_t copies : {std::size_t{250}, std::size_t{2000}}) {
        std::vector<double> times;
        std::size_t bytes = 0;
        for (int i = 0; i < rounds; ++i) {
            const auto start = Clock::now();
            bytes = tamsel::MakeBatchForm(form, copies).bytes.size();
            times.push_back(Since(start));
        }
        std::printf("%-46s %9.3f ms median, %zu KB\n", ("batch form of " + std::to_string(copies) + " copies").c_str(),
                    Median(times) * 1e3, bytes / 1000);
    }
    std::fflush(stdout);

    // 2. Lists with the real pdftk: batches against a fill per row, alternately.
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const fs::path home = fs::current_path();
    fs::create_directories(home / "batches");
    fs::current_path(home / "batches");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    // Batches as many at once as the fills per row, each a share of the list
    // (at least 12 rows); and fewer, smaller batches, for memory: a Java
    // machine's memory grows with the pages it fills.
    const unsigned fewer = std::min(jobs, 3u);
    constexpr std::size_t kSmallBatch = 64;
    for (const std::size_t rows : {std::size_t{48}, std::size_t{500}}) {
        const int pairs = rows > 100 ? 1 : std::max(3, rounds / 7);
        const std::size_t share = std::max<std::size_t>(12, (rows + jobs - 1) / jobs);
        std::vector<double> many, few, perRow;
        long manyPeak = 0, fewPeak = 0, perRowPeak = 0;
        for (int i = 0; i < pairs; ++i) {
            const Measure m = BatchPath(form, rows, jobs, share, "by-batch");
            const std::size_t madeByBatches = Certificates("by-batch");
            const Measure f = BatchPath(form, rows, fewer, kSmallBatch, "by-batch");
            const Measure p = PerRowPath(rows, jobs, "by-row");
            if (madeByBatches != rows || Certificates("by-batch") != rows || Certificates("by-row") != rows) {
                std::printf("  made %zu and %zu by batches, %zu a row at a time, of %zu (a busy machine?)\n",
                            madeByBatches, Certificates("by-batch"), Certificates("by-row"), rows);
            }
            many.push_back(m.seconds);
            few.push_back(f.seconds);
            perRow.push_back(p.seconds);
            manyPeak = std::max(manyPeak, m.peakKib);
            fewPeak = std::max(fewPeak, f.peakKib);
            perRowPeak = std::max(perRowPeak, p.peakKib);
        }
        const std::string list = "list of " + std::to_string(rows) + ", pdftk, ";
        std::printf("%-46s %9.3f s  peak %4.0f MB (%d run%s)\n",
                    (list + "a fill a row, -j " + std::to_string(jobs)).c_str(), Median(perRow),
                    static_cast<double>(perRowPeak) / 1024.0, pairs, pairs > 1 ? "s, medians" : "");
        const auto how = [](std::size_t size, unsigned at) {
            return "  by batches of " + std::to_string(size) + ", " + std::to_string(at) + " at once";
        };
        const std::string shares = how(share, jobs);
        const std::string small = how(std::min(kSmallBatch, rows), fewer);
        for (const auto& [label, times, peak] : {std::tuple{shares, many, manyPeak}, std::tuple{small, few, fewPeak}}) {
            std::printf("%-46s %9.3f s  peak %4.0f MB  ratio %.3f  (targets: <= 0.10 at 500, <= 300 MB)\n",
                        label.c_str(), Median(times), static_cast<double>(peak) / 1024.0,
                        Median(times) / Median(perRow));
        }
        std::fflush(stdout);
    }
    fs::current_path(home);
}
