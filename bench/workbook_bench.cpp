#include "bench/workbook_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "list/list_checks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The class written by openpyxl as Excel lays it out: shared strings, a
// date and a number in each row.
constexpr const char* kMakeWorkbook = R"(/usr/bin/python3 -c '
import datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["Classe", "Nom", "Prénom", "Né le", "Moyenne"])
for i in range(2000):
    sheet.append(["3e " + "ABCDEF"[i % 6], "Dupont-Châtelain%d" % i, "Hélène", datetime.date(2011, 3, 5), 12.5 + i % 7])
    sheet.cell(i + 2, 4).number_format = "dd/mm/yyyy"
book.save("classe-2000.xlsx")
')";

double MedianMs(const std::string& file, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        const tamsel::ListReading read = tamsel::ReadListFile(file);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!read.ok() || read->rows.size() != 2000) {
            std::fprintf(stderr, "%s not read: %s\n", file.c_str(), read.ok() ? "rows missing" : read.reason().c_str());
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long PeakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

void MeasureWorkbookReading(int rounds) {
    if (std::system(kMakeWorkbook) != 0) {
        std::fprintf(stderr, "openpyxl could not write the workbook\n");
        std::exit(1);
    }
    {
        std::ofstream csv("classe-2000.csv", std::ios::binary);
        csv << "Classe;Nom;Prénom;Né le;Moyenne\r\n";
        for (int i = 0; i < 2000; ++i) {
            csv << "3e "
                << "ABCDEF"[i % 6] << ";Dupont-Châtelain" << i << ";Hélène;05/03/2011;" << 12 + i % 7 << ",5\r\n";
        }
    }
    const long before = PeakKib();
    const double workbook = MedianMs("classe-2000.xlsx", rounds);
    const long grown = PeakKib() - before;
    const double csv = MedianMs("classe-2000.csv", rounds);
    std::printf("%-46s %9.3f ms %9.3f ms  ratio %.1f (target well under 1 s); peak grew %ld KiB\n",
                "workbook of 2,000 rows read / same list as CSV", workbook, csv, workbook / csv, grown);
}
