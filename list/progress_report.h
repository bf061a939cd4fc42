#pragma once

// What tamsel-liste tells while it works and when it is done, in French.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "list/list_job.h"
#include "list/list_reader.h"

namespace tamsel {

// On a terminal, one line that is redrawn: the count done, the current name
// and the time left. Elsewhere no redraws, only one line per failure. Either
// way a failure gets its own line the moment it happens.
class ProgressReport : public ListProgress {
public:
    ProgressReport(TextSink write, bool terminal, std::size_t total,
                   std::chrono::milliseconds redrawPause = std::chrono::milliseconds(100));

    // A row of the list that could not be read: told once the rows begin.
    void BadRow(const BadRow& row);
    void Notice(const std::string& sentence) override;
    void RowsBegin() override;
    void RowStarted(const ListRow& row, const std::string& fileName) override;
    void RowFinished(const ListRow& row, const RowOutcome& outcome) override;
    void MergeStarted(std::size_t certificates) override;
    // Clears the progress line, so that the summary starts on a clean line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    void Redraw(bool now);
    void ShowLine(const std::string& line);  // above the progress line

    TextSink write_;
    bool terminal_;
    std::size_t total_;
    std::chrono::milliseconds redrawPause_;
    std::size_t done_ = 0;
    std::string current_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastRedraw_{};
    std::size_t shownWidth_ = 0;        // of the progress line on the terminal
    std::vector<std::string> badRows_;  // their lines, until the rows begin
};

// "20 s", "2 min 05 s", "1 h 05 min": a time left, rounded to the second.
std::string DurationText(double seconds);

// " (12 pages)" as counted, or nothing when they were not.
std::string PagesText(const std::optional<std::size_t>& pages);

// "3 diplômes", "1 diplôme".
std::string Counted(std::size_t count, const char* singular, const char* plural);

// "Dupont Jean", as the summary names a row.
std::string RowName(const ListRow& row);

// A sentence for each print file that took another name than its own, so as
// to keep a file that no list run made.
std::vector<std::string> KeptPrintFiles(const ListResult& result);
// Which sheet of a workbook the list is, as a sentence; empty for a list
// that is no workbook.
std::string SheetReadText(const ListContent& list);

// The closing account: how many were made and where, the file to print, and
// each failed row with its line, its name and what went wrong.
std::string ListSummary(const ListContent& list, const ListResult& result, const std::string& outputFolder,
                        const std::optional<std::string>& printFileName);

}  // namespace tamsel
