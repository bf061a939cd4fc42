/*
 * Times the list program from outside, as a child process on a wall clock, and calls its naming
 * and register code in-process where only that part is wanted. The steps share state and must run
 * in order: the first sets the PATH that later ones inherit, and the second moves into a folder
 * holding the form and the instant tool, where the rest stay. The second step also leaves its time
 * per row for 500 rows, which the last one prints beside its own. Results are printed with their
 * targets, not checked against them.
 */
#include "bench/list_bench.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/spawn.h"
#include "generation/form_data.h"
#include "list/certificate_names.h"
#include "list/certificate_register.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs `argv` with its output thrown away; the wall-clock seconds.
double Seconds(const std::vector<std::string>& argv) {
    // The clock starts before the spawn, so creating the process counts as well as running it.
    const auto start = Clock::now();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(argv, null);
    close(null);
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0].c_str());
        // A time without its program would mean nothing, so the whole benchmark ends here.
        std::exit(1);
    }
    waitpid(pid, nullptr, 0);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peak memory of `argv` in KiB, measured by /usr/bin/time: a child
// spawned straight from this large process would count its memory too.
long PeakKib(std::vector<std::string> argv) {
    // The words go in front, so the original program becomes an argument of time. The -o file
    // keeps the figure apart from the output, which Seconds throws away.
    argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", "peak.txt"});
    Seconds(argv);
    // Stays 0 when peak.txt cannot be opened or does not begin with a number.
    long kib = 0;
    std::ifstream("peak.txt") >> kib;
    return kib;
}

// The row's index ends the family name, so no two rows share a name and none needs telling apart
// from another.
void WriteList(const fs::path& file, std::size_t rows) {
    std::ofstream list(file, std::ios::binary);
    list << "Nom;Prénom\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << "Dupont-Châtelain" << i << ";Hélène\r\n";
}

// Seconds to name the certificates of `rows`, the median of `rounds` runs.
double NamingSeconds(const std::vector<tamsel::ListRow>& rows, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        // A new object each round: names assigned in an earlier round would otherwise count as
        // taken. Its destruction falls after the clock is read.
        tamsel::CertificateNames names;
        for (const tamsel::ListRow& row : rows) names.Assign(row);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return Median(times);
}

}  // namespace

void MeasureListProgram(int rounds) {
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 job; 16 threads
    // become 8.
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const fs::path home = fs::current_path();

    // 1. 48 rows with the real pdftk, against the same 48 fills run bare by xargs, as many at once.
    fs::create_directories(home / "list-real/bare");
    fs::current_path(home / "list-real");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    WriteList("classe.csv", 48);
    // The form data is written before any timing, so the bare runs pay for the fills alone.
    for (int i = 0; i < 48; ++i) {
        std::ofstream("bare/" + std::to_string(i) + ".fdf", std::ios::binary) << tamsel::BuildFormData(
            "diplome.pdf", "Dupont-Châtelain" + std::to_string(i), "Hélène", "5/3/2024 - 9:7:3");
    }
    // Replaces the PATH instead of extending it, with the launcher's folder searched first. Both
    // sides of the comparison inherit it.
    setenv("PATH", (std::string(TAMSEL_LAUNCHER_DIR) + ":/usr/bin:/bin").c_str(), 1);
    const std::string j = std::to_string(jobs);
    const std::vector<std::string> list = {TAMSEL_LIST_PROGRAM, "--une-par-une", "-j", j, "-o", "out", "classe.csv"};
    const std::vector<std::string> bare = {
        "sh", "-c",
        "seq 0 47 | xargs -P " + j + " -I{} pdftk diplome.pdf fill_form bare/{}.fdf output bare/{}.pdf flatten"};
    std::vector<double> measured, baseline;
    // A fifth of the rounds, as each run makes 48 fills: 21 rounds give 4 pairs, and 10 give the
    // minimum of 3.
    const int pairs = std::max(3, rounds / 5);
    Seconds(list);  // warm the caches
    // The two sides alternate, so a change in the machine's load falls on both rather than on one.
    for (int i = 0; i < pairs; ++i) {
        measured.push_back(Seconds(list));
        baseline.push_back(Seconds(bare));
    }
    const double ratio = Median(measured) / Median(baseline);
    const double fastest =
        *std::min_element(measured.begin(), measured.end()) / *std::min_element(baseline.begin(), baseline.end());
    std::printf("%-46s %9.3f ms %9.3f ms   ratio %.3f, fastest %.3f  (target <= 1.2)\n",
                ("list of 48 a fill per row, -j " + j + " / xargs -P " + j).c_str(), Median(measured) * 1e3,
                Median(baseline) * 1e3, ratio, fastest);

    // 2. Long lists with a tool that takes no time: the program's own cost.
    fs::create_directories(home / "list-instant");
    fs::current_path(home / "list-instant");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);
    fs::copy_file(TAMSEL_INSTANT_TOOL, "pdftk.exe",
                  fs::copy_options::overwrite_existing);  // found in the working folder
    double perRow500 = 0;
    // 500 must come first: the 2,000-row pass divides by its time per row.
    for (const std::size_t rows : {std::size_t{500}, std::size_t{2000}}) {
        WriteList("liste.csv", rows);
        const std::vector<std::string> run = {TAMSEL_LIST_PROGRAM, "--une-par-une", "-o", "out", "-m",
                                              "tous.pdf",          "liste.csv"};
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            // Each run starts without the certificates of the one before, so all of them do the
            // same work.
            fs::remove_all("out");
            times.push_back(Seconds(run));
        }
        fs::remove_all("out");
        const long peak = PeakKib(run);
        const double perRow = Median(times) / static_cast<double>(rows);
        if (rows == 500) perRow500 = perRow;
        // The growth is 1 when the time is linear: 0.50 ms a row at 500 and 0.55 at 2,000 give
        // "1.100000", cut to "1.10". The temporary strings behind c_str() live until the printf
        // call ends.
        std::printf("%-46s %9.3f ms  %6.3f ms/row  peak %5.1f MB  (target <= 64 MB%s)\n",
                    ("list of " + std::to_string(rows) + " with an instant tool, merged").c_str(), Median(times) * 1e3,
                    perRow * 1e3, static_cast<double>(peak) / 1024.0,
                    rows == 2000 ? (", time per row x" + std::to_string(perRow / perRow500).substr(0, 4) +
                                    " of 500's, target linear")
                                       .c_str()
                                 : "");
    }

    // 3. Naming long lists: one name 20,000 times, as a column of "#N/A" gives, and 20,000 names.
    const std::vector<tamsel::ListRow> same(20000, tamsel::ListRow{2, "#N/A", ""});
    std::vector<tamsel::ListRow> different;
    for (std::size_t i = 0; i < 20000; ++i)
        different.push_back({i + 2, "Dupont-Châtelain" + std::to_string(i), "Hélène"});
    const int namings = std::max(5, rounds);
    std::printf("%-46s %9.3f ms median              (target well under 1 s)\n", "naming 20,000 rows of one name",
                NamingSeconds(same, namings) * 1e3);
    std::printf("%-46s %9.3f ms median\n", "naming 20,000 rows of different names",
                NamingSeconds(different, namings) * 1e3);

    // 4. Ctrl+C on 20,000 rows of one name, with the instant tool: how soon the program ends.
    {
        // The block closes the stream, so the whole column is on disk before the program reads it.
        std::ofstream column("na.csv", std::ios::binary);
        for (int i = 0; i < 20000; ++i) column << "#N/A\r\n";
    }
    std::vector<double> stops;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all("out");
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Spawned directly rather than through Seconds, which waits for the end and gives no pid
        // to signal.
        const pid_t pid = Spawn({TAMSEL_LIST_PROGRAM, "--une-par-une", "-o", "out", "na.csv"}, null);
        close(null);
        // Gives the program time to start and get into its rows before the signal. The clock
        // starts after this sleep, so only the stop is timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        stops.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    fs::remove_all("out");
    std::printf("%-46s %9.3f ms median\n", "Ctrl+C on 20,000 rows of one name, to the end", Median(stops) * 1e3);

    // 5. 500 rows numbered and coded, into a folder whose register holds 20,000 lines already: what the
    // register costs over a plain run (line 2's list of 500).
    WriteList("liste.csv", 500);
    std::vector<tamsel::RegisterLine> earlier(20000);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        // The earlier lines run from 2026-1 to 2026-20000, while the new numbers begin with 2027,
        // so the two sets cannot meet.
        earlier[i] = {"2026-" + std::to_string(i + 1),
                      "0123-4567-89AB-CDEE",
                      "Dupont",
                      "Hélène",
                      "Classe : 3B",
                      "le 1er juin 2026",
                      "ancien " + std::to_string(i) + ".pdf",
                      std::string(64, 'a'),
                      "2026-06-01T12:00:00",
                      tamsel::kMadeState};
    }
    const std::vector<std::string> numbered = {TAMSEL_LIST_PROGRAM, "--une-par-une", "-o",     "out",
                                               "--numero",          "2027-{n:4}",    "--code", "liste.csv"};
    std::vector<double> registered;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all("out");
        fs::create_directory("out");
        // Removing the folder took the register with it, so it is written again for each run,
        // before the clock starts.
        static_cast<void>(tamsel::WriteRegister("out", earlier, "out/.tamsel-1-1.csv"));
        registered.push_back(Seconds(numbered));
    }
    fs::remove_all("out");
    std::printf("%-46s %9.3f ms  %6.3f ms/row  (plain: %.3f ms/row)\n", "list of 500 numbered, register of 20,000",
                Median(registered) * 1e3, Median(registered) / 500 * 1e3, perRow500 * 1e3);
    // Back to the starting folder, as the caller's later steps may use relative paths.
    fs::current_path(home);
}
