/*
 * Times the way of a report from raw bytes to a drawn ReportBox and prints one median per shape of
 * text. The texts are built before any clock starts, so a measure covers the conversion, the
 * making of the box and its painting. Each round makes a new box, which has to lay out its text
 * afresh.
 */
#include "bench/report_box.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/offscreen_application.h"
#include "generation/message_text.h"
#include "ui/qt/report_box.h"

namespace {

std::string Lines(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "Erreur à la ligne " + std::to_string(i) + " du formulaire\n";
    return text;
}

std::string Words(std::size_t bytes) {
    // Whole words are added until the size is reached: 65,536 bytes asked for give 5,958 words of
    // 11 bytes, 65,538 in all.
    std::string text;
    while (text.size() < bytes) text += "formulaire ";
    return text;
}

// Median seconds from the bytes to the box drawn, its text area laid out.
double MedianSeconds(const std::string& bytes, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ReportBox box(nullptr, QString::fromStdString(tamsel::ReportText(bytes)));
        box.show();
        // Paints into a pixmap at once, so the drawing falls inside the timed span without the
        // event loop running.
        box.grab();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Needs at least one round.
    return times[times.size() / 2];
}

}  // namespace

void BenchReportBoxes(int rounds) {
    const OffscreenApplication application;
    const struct {
        const char* shape;
        std::string bytes;
    } reports[] = {{"one short line", "Erreur lors de la génération automatique du PDF"},
                   {"64 KiB of short lines", Lines(64 * 1024)},
                   {"64 KiB on one line", std::string(64 * 1024, 'x')},
                   {"64 KiB of words on one line", Words(64 * 1024)},
                   {"1 MB on one line", std::string(1000000, 'x')},
                   {"1 MB of short lines", Lines(1000000)},
                   {"8 MB on one line", std::string(8000000, 'x')}};
    for (const auto& report : reports) {
        char what[64];
        std::snprintf(what, sizeof what, "report box, %s", report.shape);
        std::printf("%-46s %9.3f ms median\n", what, MedianSeconds(report.bytes, std::max(3, rounds)) * 1e3);
    }
}
