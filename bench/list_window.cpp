#include "bench/list_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/offscreen_application.h"
#include "bench/spawn.h"
#include "ui/qt/list_table_model.h"
#include "ui/qt/list_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void WriteList(const fs::path& file, std::size_t rows) {
    std::ofstream list(file, std::ios::binary);
    list << "Nom;Prénom\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << "Dupont-Châtelain" << i << ";Hélène\r\n";
}

// A school's list: twelve classes of names.
void WriteClassList(const fs::path& file, std::size_t rows) {
    std::ofstream list(file, std::ios::binary);
    list << "Nom;Prénom;Classe\r\n";
    for (std::size_t i = 0; i < rows; ++i) list << "Dupont-Châtelain" << i << ";Hélène;3e " << i % 12 << "\r\n";
}

// Seconds from the list's file to the window drawn with its rows.
double OpenedAndShown(const fs::path& list) {
    ListWindow window;
    window.show();
    QApplication::processEvents();
    const auto start = Clock::now();
    window.OpenList(QString::fromStdString(list.string()));
    window.grab();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The largest gap, in seconds, between the ticks of a 5 ms timer while the
// window runs the rows of `list` with the instant tool.
double LongestPause(const fs::path& list, const std::string& tool) {
    tamsel::ListSessionServices services = tamsel::SystemSessionServices();
    services.findProgram = [tool](const std::string&) { return std::optional<std::string>(tool); };
    ListWindow window(services);
    window.show();
    window.OpenList(QString::fromStdString(list.string()));
    QApplication::processEvents();
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    window.findChild<QPushButton*>(QStringLiteral("generate"))->click();
    sinceTick.start();
    ticks.start(5);
    while (window.session().running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(longest) / 1e9;
}

// Seconds from a row's check box clicked to the window drawn again, the
// median of `rounds` clicks on the first row of `list`: in view, and before
// all the others, whose names it may change.
double TickSeconds(const fs::path& list, int rounds, const QString& fileNames = {}) {
    ListWindow window;
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("fileNames"))->setText(fileNames);
    window.OpenList(QString::fromStdString(list.string()));
    QApplication::processEvents();
    QAbstractItemModel* model = window.findChild<QTableView*>(QStringLiteral("rows"))->model();
    const QModelIndex tick = model->index(0, static_cast<int>(window.session().ColumnOf(tamsel::RowColumn::Line)));
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        model->setData(tick, i % 2 == 0 ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return Median(times);
}

// Seconds from a letter typed in the field `field` to the window drawn
// again, the median of `rounds` letters typed and taken back, with the
// patterns of names `fileNames` and `printName`: every keystroke names the
// rows again around the output folder's files.
double KeystrokeSeconds(const fs::path& list, const char* field, const QString& fileNames, const QString& printName,
                        int rounds) {
    ListWindow window;
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("fileNames"))->setText(fileNames);
    window.findChild<QLineEdit*>(QStringLiteral("printName"))->setText(printName);
    window.OpenList(QString::fromStdString(list.string()));
    QApplication::processEvents();
    auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(field));
    const QString typed = edit->text();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        edit->setText(i % 2 == 0 ? typed + QStringLiteral("x") : typed);
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return Median(times);
}

// Seconds from cells pasted to the window drawn with them: `rows` cells of
// one name, as a column of "#N/A" copied from a spreadsheet.
double PasteSeconds(std::size_t rows) {
    ListWindow window;
    window.show();
    QApplication::processEvents();
    std::string cells;
    for (std::size_t i = 0; i < rows; ++i) cells += "#N/A\r\n";
    const auto start = Clock::now();
    window.session().Paste(cells);
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void BenchListWindow(int rounds) {
    const OffscreenApplication application;
    const fs::path home = fs::current_path();
    fs::create_directories(home / "list-window");
    fs::current_path(home / "list-window");
    fs::copy_file(TAMSEL_TEMPLATE, "diplome.pdf", fs::copy_options::overwrite_existing);

    WriteList("classe-2000.csv", 2000);
    std::vector<double> times;
    for (int i = 0; i < std::max(5, rounds); ++i) times.push_back(OpenedAndShown("classe-2000.csv"));
    std::printf("%-46s %9.3f ms median              (target <= 200 ms)\n", "list window, 2,000 rows opened and drawn",
                Median(times) * 1e3);

    WriteList("classe-20000.csv", 20000);
    std::ofstream("na-20000.csv", std::ios::binary) << [] {
        std::string rows;
        for (int i = 0; i < 20000; ++i) rows += "#N/A\r\n";
        return rows;
    }();
    const int ticks = std::max(11, rounds);
    std::printf("%-46s %9.3f ms median              (target <= 50 ms)\n", "list window, a tick in 20,000 rows",
                TickSeconds("classe-20000.csv", ticks) * 1e3);
    std::printf("%-46s %9.3f ms median              (target <= 50 ms)\n",
                "list window, a tick in 20,000 rows of one name", TickSeconds("na-20000.csv", ticks) * 1e3);
    std::printf("%-46s %9.3f ms\n", "list window, 6,000 cells of one name pasted", PasteSeconds(6000) * 1e3);

    WriteClassList("classes-20000.csv", 20000);
    const QString byClass = QStringLiteral("{Classe}/{Nom} {Prénom}");
    const QString printByClass = QStringLiteral("{Classe}.pdf");
    std::printf("%-46s %9.3f ms median              (target <= 200 ms)\n",
                "list window, 20,000 rows, output folder typed",
                KeystrokeSeconds("classes-20000.csv", "outputFolder", "", "", ticks) * 1e3);
    std::printf("%-46s %9.3f ms median              (target <= 200 ms)\n", "  the same, by class, print file per class",
                KeystrokeSeconds("classes-20000.csv", "outputFolder", byClass, printByClass, ticks) * 1e3);
    std::printf("%-46s %9.3f ms median              (target <= 400 ms)\n",
                "list window, 20,000 rows, file-name pattern typed",
                KeystrokeSeconds("classes-20000.csv", "fileNames", byClass, printByClass, ticks) * 1e3);
    std::printf("%-46s %9.3f ms median              (target <= 50 ms)\n", "list window, a tick in 20,000 rows by class",
                TickSeconds("classes-20000.csv", ticks, byClass) * 1e3);

    WriteList("classe-200.csv", 200);
    std::vector<double> pauses;
    for (int i = 0; i < 3; ++i) {
        fs::remove_all("Diplômes");
        pauses.push_back(LongestPause("classe-200.csv", TAMSEL_INSTANT_TOOL));
    }
    std::printf("%-46s %9.3f ms worst of 3          (target <= 50 ms)\n", "list window, longest pause in a 200-row run",
                *std::max_element(pauses.begin(), pauses.end()) * 1e3);
    fs::current_path(home);
}
