// Measures the generation against the bare operations it is made of, side by
// side in one run, and prints the ratios:
//   1. the job with the real pdftk     / a bare "pdftk ... fill_form ..."
//   2. the job with a no-op tool       / spawning that tool directly
//   3. the runner draining a tool that prints without end: its memory, flat
//   4. the runner collecting N MiB     / cat of the same bytes through a pipe
//   5. the Linux program's start-up until its dialog is shown
//   6. the Linux report box, from a report's bytes to the box drawn
//   7. tamsel-liste a fill per row with the real pdftk / the same fills run bare by xargs, and
//      its own time and memory on long lists with a tool that takes no time, numbered too
//      into a long register (alone with "list")
//   8. the list window: its start-up, a long list shown, its pauses in a run
//   9. a school's design made into a form / the bare pdftk step under it, and
//      the size of a certificate of a scan
//  10. the batch form built, and lists filled by batches / a fill per row
//      (alone with "tamsel_bench ROUNDS batches")
//  11. a list that fills a design's extra boxes (alone with "fields")
//  12. a fill of the certificate form / of the form before the date had the
//      name's scripts, and the certificates' sizes (alone with "form")
//  13. a 2,000-row workbook read as a list / the same list as CSV (alone
//      with "workbook")
// Each pair is run alternately and compared by medians and by fastest runs.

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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/batch_bench.h"
#include "bench/design_bench.h"
#include "bench/fields_bench.h"
#include "bench/form_cost.h"
#include "bench/list_bench.h"
#include "bench/list_window.h"
#include "bench/report_box.h"
#include "bench/spawn.h"
#include "bench/startup.h"
#include "bench/workbook_bench.h"
#include "filler/print_check.h"
#include "generation/form_data.h"
#include "generation/form_filler.h"
#include "generation/generation_job.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchWindow : public tamsel::DialogWindow {
public:
    std::string FamilyName() override { return "Dupont-Châtelain"; }
    std::string FirstName() override { return "Hélène"; }
    void ShowMessage(const std::string& text) override { shown += text.size(); }
    void EndWithOk() override {}
    std::size_t shown = 0;
};

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

void WriteScript(const fs::path& file, const std::string& body) {
    WriteFile(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Starts `argv`; a benchmark without its baseline means nothing, so stop.
pid_t SpawnOrExit(const std::vector<std::string>& argv, int outFd = -1) {
    const pid_t pid = Spawn(argv, outFd);
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0].c_str());
        std::exit(1);
    }
    return pid;
}

void SpawnAndWait(const std::vector<std::string>& argv) {
    const pid_t pid = SpawnOrExit(argv);
    waitpid(pid, nullptr, 0);
}

// `cat` of the payload into a pipe, drained as fast as the system allows.
void CatThroughPipe(const std::vector<std::string>& argv) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) std::exit(1);
    const pid_t pid = SpawnOrExit(argv, channel[1]);
    close(channel[1]);
    static char buffer[1 << 16];
    while (read(channel[0], buffer, sizeof buffer) > 0) {}
    close(channel[0]);
    waitpid(pid, nullptr, 0);
}

double Seconds(const std::function<void()>& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Pair {
    double measured;  // medians
    double baseline;
    double fastestRatio;  // of the fastest runs, steadier on a busy machine
};

Pair Compare(int rounds, const std::function<void()>& measured, const std::function<void()>& baseline) {
    measured();  // warm the caches and the page cache
    baseline();
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(Seconds(measured));
        b.push_back(Seconds(baseline));
    }
    return {Median(a), Median(b), *std::min_element(a.begin(), a.end()) / *std::min_element(b.begin(), b.end())};
}

void Report(const char* what, Pair pair, const char* target) {
    std::printf("%-46s %9.3f ms %9.3f ms   ratio %.3f, fastest %.3f  (target %s)\n", what, pair.measured * 1e3,
                pair.baseline * 1e3, pair.measured / pair.baseline, pair.fastestRatio, target);
    std::fflush(stdout);
}

// The program's resident memory now, in KiB.
long ResidentKibibytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `yes` for `seconds`, then cancels it; prints how much it read and how
// far the resident memory rose above what it was before, sampled meanwhile.
void ReportStartup(const char* what, const std::string& program, int rounds) {
    const double startup = MedianStartupSeconds(program, std::max(15, rounds));
    if (startup < 0) {
        std::printf("%-46s cannot be measured here (needs Xvfb)\n", what);
    } else {
        std::printf("%-46s %9.3f ms median              (target <= 150 ms)\n", what, startup * 1e3);
    }
}

void MeasureEndlessOutput(double seconds) {
    const long before = ResidentKibibytes();
    std::atomic<bool> cancel = false;
    std::atomic<long> highest = before;
    std::thread sampler([&] {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            highest = std::max(highest.load(), ResidentKibibytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        cancel = true;
    });
    const tamsel::platform::ToolOutcome outcome = tamsel::platform::RunProgram({"yes"}, &cancel);
    sampler.join();
    if (!outcome.ok()) {
        std::printf("%-46s cannot be measured here (no yes)\n", "runner draining yes");
        return;
    }
    const double mib = static_cast<double>(outcome->output.size() + outcome->droppedBytes) / (1 << 20);
    std::printf("%-46s %9.0f MiB read in %.1f s, memory +%ld KiB  (target: flat, <= %zu KiB kept + buffers)\n",
                "runner draining yes, then cancelled", mib, seconds, highest.load() - before,
                tamsel::platform::kKeptToolOutput / 1024);
    std::fflush(stdout);
}

const std::vector<std::string> kToolWords = {"diplome.pdf", "fill_form", "tempFDF.fdf", "output", "output.pdf"};

std::vector<std::string> WithProgram(const std::string& program) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), kToolWords.begin(), kToolWords.end());
    return argv;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const fs::path scratch = fs::temp_directory_path() / ("tamsel-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch / "noop");
    fs::create_directories(scratch / "viewer");
    fs::current_path(scratch);
    // The windows measured keep their choices: in the benchmark's folder, not the user's.
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    WriteScript(scratch / "viewer/xdg-open", "exit 0");
    const std::string basePath = std::string(":") + (scratch / "viewer").string() + ":" + std::getenv("PATH");
    BenchWindow window;

    std::printf("%-46s %12s %12s\n", "", "measured", "baseline");
    if (argc > 2 && std::string(argv[2]) == "fields") {
        MeasureListFields(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "window") {
        BenchListWindow(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "form") {
        setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
        MeasureFormCost(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "workbook") {
        MeasureWorkbookReading(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "list") {
        MeasureListProgram(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }
    if (argc > 2 && std::string(argv[2]) == "batches") {
        MeasureBatches(rounds);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(scratch);
        return 0;
    }

    // 1. The real form filler, through the pdftk.exe launcher.
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    setenv("PATH", (TAMSEL_LAUNCHER_DIR + basePath).c_str(), 1);
    // The bare run fills from the same form data that the job writes.
    WriteFile("bare.fdf",
              tamsel::BuildFormData("diplome.pdf", window.FamilyName(), window.FirstName(), "5/3/2024 - 9:7:3"));
    Report("job with pdftk / bare pdftk fill_form",
           Compare(
               rounds, [&] { tamsel::RunCheckedGenerationJob(window); },
               [] {
                   SpawnAndWait({"pdftk", "diplome.pdf", "fill_form", "bare.fdf", "output", "bare-out.pdf"});
               }),
           "<= 1.03");

    // 2. A tool that does nothing at all.
    fs::create_symlink("/bin/true", scratch / "noop/pdftk.exe");
    setenv("PATH", ((scratch / "noop").string() + basePath).c_str(), 1);
    Report("job with a no-op tool / spawning it directly",
           Compare(
               rounds * 20, [&] { tamsel::RunCheckedGenerationJob(window); },
               [] { SpawnAndWait(WithProgram("pdftk.exe")); }),
           "<= 1.2");

    // 3. A tool that prints without end.
    MeasureEndlessOutput(2.0);

    // 4. A tool that writes N MiB: cat of diplome.pdf, the other words empty files.
    fs::remove(scratch / "noop/pdftk.exe");
    fs::create_symlink("/bin/cat", scratch / "noop/pdftk.exe");
    for (const auto& word : kToolWords) WriteFile(word, "");
    for (const int mib : {1, 4, 16, 64}) {
        std::string payload(static_cast<std::size_t>(mib) << 20, 'x');
        WriteFile("diplome.pdf", payload);
        const Pair pair = Compare(
            std::max(3, rounds / 2), [&] { tamsel::RunFormFiller(window, "diplome.pdf", "tempFDF.fdf", "output.pdf"); },
            [] { CatThroughPipe(WithProgram("pdftk.exe")); });
        char what[64];
        std::snprintf(what, sizeof what, "runner collecting %2d MiB / cat through a pipe", mib);
        Report(what, pair, mib == 64 ? "<= 2.0" : "linear");
        std::printf("%-46s %9.3f ms/MiB\n", "", pair.measured * 1e3 / mib);
    }

    // 5. Start-up of the real program, in a folder with the certificate form.
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
    fs::permissions(scratch, fs::perms::owner_all);
    ReportStartup("start-up to dialog shown", TAMSEL_BIN_DIR "/Tamsel", rounds);

    // 6. Report boxes of every shape.
    BenchReportBoxes(rounds);

    // 7. The list program.
    MeasureListProgram(rounds);

    // 8. The list window, its choices kept in the scratch folder.
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    ReportStartup("start-up to list window shown", TAMSEL_BIN_DIR "/TamselListe", rounds);
    BenchListWindow(rounds);

    // 9. Designs made into forms.
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    MeasureDesigns(rounds);

    // 10. Lists by batches.
    MeasureBatches(rounds);

    // 11. A list that fills a design's extra boxes.
    MeasureListFields(rounds);

    // 12. What the form's fonts cost.
    MeasureFormCost(rounds);

    // 13. A school's workbook read as a list.
    MeasureWorkbookReading(rounds);

    fs::current_path(fs::temp_directory_path());
    fs::remove_all(scratch);
    return 0;
}
