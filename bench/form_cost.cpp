/*
 * Compares the form in use with an earlier one taken from the git history: how long pdftk needs to
 * fill each, and how big the certificates are. Both forms get the same data file, for a Latin and
 * a Vietnamese name, with the fields flattened and kept. If the earlier form cannot be had, the
 * measure says so and stops before anything is timed.
 */
#include "bench/form_cost.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "generation/form_data.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The form before the date field had one widget per script and the name a
// fourth script (with the date's own small font), from the history of the
// sources.
constexpr const char* kFormBefore = "57601bc:res/diplome.pdf";

// True only if the process started, was waited for and ended by itself with 0. The pid is tested
// first because waitpid with -1 would wait for any child.
bool Run(const std::vector<std::string>& words) {
    const pid_t pid = Spawn(words);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Includes starting the process, which weighs equally on both forms.
double Seconds(const std::vector<std::string>& words) {
    const auto start = Clock::now();
    Run(words);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Without the last word pdftk leaves the fields in the output, where they can still be edited.
std::vector<std::string> Fill(const std::string& form, const std::string& fdf, const std::string& output,
                              bool flatten) {
    std::vector<std::string> words = {"pdftk", form, "fill_form", fdf, "output", output};
    if (flatten) words.push_back("flatten");
    return words;
}

}  // namespace

void MeasureFormCost(int rounds) {
    const std::string before = "diplome-avant.pdf";
    // The shell is needed for the redirection. The size is looked at only when the command
    // succeeded, as file_size throws on a file that is not there; an empty file counts as no form.
    if (!Run({"sh", "-c", std::string("git -C ") + TAMSEL_SOURCE_DIR + " show " + kFormBefore + " > " + before}) ||
        fs::file_size(before) == 0) {
        std::printf("%-46s cannot be measured here (no history of the sources)\n",
                    "fill of the form / the form before");
        return;
    }
    fs::copy_file(TAMSEL_TEMPLATE, "diplome-maintenant.pdf", fs::copy_options::overwrite_existing);
    const struct {
        const char* label;
        const char* family;
        const char* first;
        const char* date;
    } cases[] = {
        {"Latin name, date stamp", "Dupont-Châtelain", "Hélène", "5/3/2024 - 9:7:3"},
        {"Vietnamese name, worded date", "Nguyễn", "Thị Ánh", "Saint-Étienne, le 4 janvier 2027"},
    };
    for (const auto& c : cases) {
        // Written once per case, before the timing: each command names its form itself, so one
        // data file does for both.
        std::ofstream("cost.fdf", std::ios::binary) << tamsel::BuildFormData("diplome.pdf", c.family, c.first, c.date);
        for (const bool flatten : {false, true}) {
            const auto now = Fill("diplome-maintenant.pdf", "cost.fdf", "maintenant.pdf", flatten);
            const auto then = Fill(before, "cost.fdf", "avant.pdf", flatten);
            // These two times are thrown away.
            Seconds(now);  // warm the caches
            Seconds(then);
            std::vector<double> a, b;
            // The forms take turns within a round, so that a change in the machine's load touches
            // both medians alike.
            for (int i = 0; i < rounds; ++i) {
                a.push_back(Seconds(now));
                b.push_back(Seconds(then));
            }
            const double measured = Median(a), baseline = Median(b);
            // The difference is today's form less the earlier one: 120 ms against 100 ms prints
            // +20.0 ms.
            std::printf("fill, %-28s %-11s %9.1f ms %9.1f ms   +%.1f ms  (target: -)\n", c.label,
                        flatten ? "flattened" : "kept", measured * 1e3, baseline * 1e3, (measured - baseline) * 1e3);
            // Sizes of the files the last round left, since each run writes over the one before.
            // Both were made with the same flatten setting, and a KB here is 1000 bytes.
            std::printf("certificate size, %-16s %-11s %9.1f KB %9.1f KB   +%.1f KB\n", "",
                        flatten ? "flattened" : "kept", static_cast<double>(fs::file_size("maintenant.pdf")) / 1000,
                        static_cast<double>(fs::file_size("avant.pdf")) / 1000,
                        (static_cast<double>(fs::file_size("maintenant.pdf")) -
                         static_cast<double>(fs::file_size("avant.pdf"))) /
                            1000);
            std::fflush(stdout);
        }
    }
}
