/*
 * Makes two sample designs, a drawn PDF and a synthetic scan, and times turning them into forms
 * against one pdftk "background" command. It then fills the form of the scan and compares the
 * sizes of the certificates with the scan and the template added together. The files live in a
 * "design" folder that becomes the current directory, and each step reads what the one before left
 * there. If the samples cannot be made the measure is skipped, while a design that fails to become
 * a form ends the program.
 */
#include "bench/design_bench.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "design/design_form.h"
#include "filler/form_filler_runner.h"
#include "generation/form_data.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool Shell(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // A command killed by a signal counts as failed, like one with a status other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the body once; its result is not seen here, so a body must deal with its own failures.
double Seconds(const std::function<void()>& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A design opened and made into `form`, as tamsel-modele does, with
// `extraBoxes` boxes of the school's own.
void MakeForm(const std::string& design, const std::string& form, std::size_t extraBoxes = 0) {
    const tamsel::design::DesignTools tools{std::string(TAMSEL_LAUNCHER_DIR) + "/pdftk.exe", tamsel::FormFillerRunner(),
                                            "."};
    const tamsel::Result<tamsel::design::Design> opened = tamsel::design::OpenDesign(design, tools);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s: %s\n", design.c_str(), opened.reason().c_str());
        // Ends the whole bench, so a caller that gets control back has its form.
        std::exit(1);
    }
    const tamsel::design::Design& made = opened.value();
    tamsel::design::Placement placement = DefaultPlacement(made.page());
    for (std::size_t i = 0; i < extraBoxes; ++i) {
        // Each box has its own name, "Colonne 0", "Colonne 1", and its index also picks its
        // default place.
        placement.extras.push_back({"Colonne " + std::to_string(i), DefaultExtraPlacement(made.page(), i)});
    }
    if (const tamsel::Status problem = tamsel::design::MakeForm(made, placement, form, tools); !problem.ok()) {
        std::fprintf(stderr, "%s: %s\n", design.c_str(), problem.reason().c_str());
        std::exit(1);
    }
}

// In units of 1000 bytes. The size of a file that does not exist throws.
double Kilobytes(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / 1000; }

}  // namespace

void MeasureDesigns(int rounds) {
    const fs::path home = fs::current_path();
    fs::create_directories(home / "design");
    fs::current_path(home / "design");
    // A PDF a word processor exports, and a scan of a paper diploma: A4 at
    // 150 dpi, the grain of paper and print.
    if (!Shell("/usr/bin/python3 " TAMSEL_MAKE_DESIGN " dessin.pdf 841.89 595.28") ||
        !Shell("convert -seed 7 -size 1754x1240 plasma:wheat-white -blur 0x1 -fill none -stroke navy "
               "-strokewidth 12 -draw 'rectangle 40,40 1714,1200' -units PixelsPerInch -density 150 -quality 85 "
               "scan.jpg")) {
        std::printf("%-46s cannot be measured here (needs python3 and ImageMagick)\n", "design to form");
        fs::current_path(home);
        return;
    }
    // The bare step under the form: the filled template under the design.
    MakeForm("dessin.pdf", "warm.pdf");
    // Needs the warm.pdf made just above. The same command is the baseline of the three cases, so
    // the scan and the four boxes are also compared with the plain drawn design.
    const std::vector<std::string> bare = {"pdftk", "warm.pdf", "background", "dessin.pdf", "output", "bare.pdf"};
    const struct {
        const char* design;
        std::size_t extraBoxes;
    } cases[] = {{"dessin.pdf", 0}, {"scan.jpg", 0}, {"dessin.pdf", 4}};
    for (const auto& [design, extraBoxes] : cases) {
        std::vector<double> measured, baseline;
        // At least 3 rounds, 7 for 21. The two sides take turns, so that a slow spell of the
        // machine weighs on both.
        for (int i = 0; i < std::max(3, rounds / 3); ++i) {
            // Opening the design is timed along with making the form, as both happen in MakeForm.
            measured.push_back(Seconds([&] { MakeForm(design, "formulaire.pdf", extraBoxes); }));
            baseline.push_back(Seconds([&] { waitpid(Spawn(bare), nullptr, 0); }));
        }
        const std::string label = extraBoxes > 0 ? std::string(design) + " + " + std::to_string(extraBoxes) +
                                                       " boxes to form / bare background"
                                                 : std::string(design) + " to form / bare pdftk background";
        std::printf("%-46s %9.3f ms %9.3f ms   ratio %.3f  (target <= 1500 ms)\n", label.c_str(),
                    Median(measured) * 1e3, Median(baseline) * 1e3, Median(measured) / Median(baseline));
    }

    // A certificate of the scan, flattened as the list makes them, and with
    // its fields kept.
    MakeForm("scan.jpg", "formulaire.pdf");
    // The form was just made again from the scan because the loop's last case left the drawn
    // design with four boxes under that name.
    if (!tamsel::WriteFormDataFile(
             "nom.fdf", tamsel::BuildFormData("formulaire.pdf", "Dupont-Châtelain", "Hélène", "5/3/2024 - 9:7:3"))
             .ok()) {
        std::printf("%-46s cannot be measured here (nom.fdf cannot be written)\n", "certificate of a scanned design");
        fs::current_path(home);
        return;
    }
    // "flatten" draws the values into the page and drops the fields; the next command keeps them,
    // so the two files show what the fields weigh.
    Shell("pdftk formulaire.pdf fill_form nom.fdf output aplati.pdf flatten");
    Shell("pdftk formulaire.pdf fill_form nom.fdf output modifiable.pdf");
    const double allowed = Kilobytes("scan.jpg") + Kilobytes(TAMSEL_TEMPLATE);
    std::printf("%-46s %7.1f kB flattened, %.1f kB editable; scan %.1f kB + form %.1f kB = %.1f kB  (target <= that)\n",
                "certificate of a scanned design", Kilobytes("aplati.pdf"), Kilobytes("modifiable.pdf"),
                Kilobytes("scan.jpg"), Kilobytes(TAMSEL_TEMPLATE), allowed);
    std::fflush(stdout);
    fs::current_path(home);
}
