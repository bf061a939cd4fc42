/*
 * Turns the events of a list run into console text, then builds the closing summary from its
 * result. Messages go out through ShowLine, which clears the progress line, writes the message and
 * has Redraw put the progress back. Redraw and Finish share `shownWidth_`, the width of what
 * stands on the line, so that the next write can blank it. Without a terminal both return at once
 * and only whole lines are written. Finish has to be called before other text goes to the same
 * terminal. The free functions hold no state and work on the list and result they are given.
 */
#include "list/progress_report.h"

#include <algorithm>
#include <map>

#include "generation/utf8.h"

namespace tamsel {
namespace {

constexpr std::size_t kLineWidth = 79;  // a console is 80 wide; the last column would wrap

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but counts
// as 1.
std::size_t Width(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A text that is too long keeps `width` - 1 characters, which leaves the last column for the
// ellipsis: "Dupont" cut to 4 gives "Dup…".
std::string CutToWidth(std::string_view utf8, std::size_t width) {
    if (Width(utf8) <= width) return std::string(utf8);
    std::string out;
    std::size_t count = 0;
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (++count >= width) break;
        AppendUtf8(out, c);
    }
    return out + "…";
}

// The text's lines without their ends, blank ones at the end dropped.
std::vector<std::string> Lines(std::string_view text) {
    // Starts with one empty line, so that characters have a line to go to before the first '\n'. A
    // text that is empty or blank ends up with no line at all: callers must allow for an empty
    // result.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    return lines;
}

std::string FirstLine(std::string_view text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.empty() ? std::string() : lines.front() + (lines.size() > 1 ? " …" : "");
}

// The certificates that took another name than their own, so as to keep a
// file of the folder that no list run made: a few, by line.
std::string KeptFilesText(const ListContent& list, const ListResult& result) {
    // With 12 such certificates, 10 are listed and the last line says "… et 2 autres".
    constexpr std::size_t kMostShown = 10;
    std::vector<std::size_t> renamed;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        if (result.rows[i].state == RowOutcome::State::Made && !result.rows[i].keptFile.empty()) renamed.push_back(i);
    }
    if (renamed.empty()) return {};
    std::string text = Counted(renamed.size(), "diplôme porte", "diplômes portent") +
                       " un autre nom que le sien : un fichier de ce nom, que Tamsel n’a pas fait, est gardé.\n";
    for (std::size_t shown = 0; shown < renamed.size() && shown < kMostShown; ++shown) {
        // The same index serves both lists: `result.rows` must follow the order of `list.rows`.
        const std::size_t i = renamed[shown];
        text += "  ligne " + std::to_string(list.rows[i].line) + ", " + RowName(list.rows[i]) + " : « " +
                result.rows[i].fileName + " » (« " + result.rows[i].keptFile + " » est gardé)\n";
    }
    if (renamed.size() > kMostShown) text += "  … et " + std::to_string(renamed.size() - kMostShown) + " autres\n";
    return text;
}

}  // namespace

std::vector<std::string> KeptPrintFiles(const ListResult& result) {
    std::vector<std::string> sentences;
    for (const PrintFile& print : result.printFiles) {
        // A print file that was not made has no name to explain, even if a kept file stood in its
        // way.
        if (!print.merge.ok() || print.keptFile.empty()) continue;
        sentences.push_back("Le fichier à imprimer porte un autre nom que le sien : « " + print.name + " » (« " +
                            print.keptFile + " », que Tamsel n’a pas fait, est gardé).");
    }
    return sentences;
}

std::string PagesText(const std::optional<std::size_t>& pages) {
    return pages ? " (" + Counted(*pages, "page", "pages") + ")" : "";
}

std::string DurationText(double seconds) {
    // Rounding comes before the unit is chosen, so 59.6 gives "1 min 00 s" and not "60 s".
    const auto total = static_cast<long long>(seconds + 0.5);
    if (total < 60) return std::to_string(total) + " s";
    const std::string twoDigits = std::string(total % 60 < 10 ? "0" : "").append(std::to_string(total % 60));
    if (total < 3600) return std::to_string(total / 60) + " min " + twoDigits + " s";
    // From an hour on the seconds are dropped: 3725 is 62 minutes, shown as "1 h 02 min".
    const long long minutes = total / 60 % 60;
    return std::to_string(total / 3600) + " h " + (minutes < 10 ? "0" : "") + std::to_string(minutes) + " min";
}

// Zero takes the singular, as French has it: "0 diplôme".
std::string Counted(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count > 1 ? plural : singular);
}

std::string RowName(const ListRow& row) {
    const std::string& family = row.familyName();
    const std::string& first = row.firstName();
    // With one name missing, the other stands alone without a stray space.
    if (family.empty() || first.empty()) return family + first;
    return family + " " + first;
}

ProgressReport::ProgressReport(TextSink write, bool terminal, std::size_t total, std::chrono::milliseconds redrawPause)
    : write_(std::move(write)), terminal_(terminal), total_(total), redrawPause_(redrawPause) {}

void ProgressReport::BadRow(const tamsel::BadRow& row) {
    badRows_.push_back("Ligne " + std::to_string(row.line) + " ignorée : " + row.reason + ".");
}

void ProgressReport::Notice(const std::string& sentence) { ShowLine(sentence); }

void ProgressReport::RowsBegin() {
    for (const std::string& line : badRows_) ShowLine(line);
    // Emptied once told, so that another call would not repeat them.
    badRows_.clear();
}

void ProgressReport::RowStarted(const ListRow& row, const std::string&) {
    current_ = RowName(row);
    Redraw(false);
}

void ProgressReport::RowFinished(const ListRow& row, const RowOutcome& outcome) {
    // Counted before the failure is shown, since ShowLine redraws the progress line with this
    // count.
    ++done_;
    if (outcome.state == RowOutcome::State::Failed) {
        ShowLine("Échec à la ligne " + std::to_string(row.line) + " (" + RowName(row) +
                 ") : " + FirstLine(outcome.problem));
    }
    // The last row forces a redraw: within the pause it would be skipped, and the line would stay
    // short of the total.
    Redraw(done_ == total_);
}

void ProgressReport::MergeStarted(std::size_t certificates) {
    if (!terminal_) return;
    current_.clear();
    ShowLine("Assemblage du fichier à imprimer (" + Counted(certificates, "diplôme", "diplômes") + ")…");
}

void ProgressReport::Finish() {
    // A width of 0 means that no progress line is standing, so there is nothing to blank.
    if (!terminal_ || shownWidth_ == 0) return;
    write_(std::string("\r").append(shownWidth_, ' ').append("\r"));
    shownWidth_ = 0;
}

void ProgressReport::Redraw(bool now) {
    if (!terminal_ || total_ == 0) return;
    const Clock::time_point moment = Clock::now();
    // Rows can come faster than a terminal is worth redrawing; a skipped redraw loses nothing, as
    // the next one shows the current count and name.
    if (!now && moment - lastRedraw_ < redrawPause_) return;
    lastRedraw_ = moment;
    std::string line = std::to_string(done_) + "/" + std::to_string(total_);
    if (done_ > 0 && done_ < total_) {
        const double elapsed = std::chrono::duration<double>(moment - start_).count();
        // Assumes the remaining rows take as long on average as those done: 10 of 40 in 5 s leaves
        // 5 × 30 / 10 = 15 s. The test above keeps `done_` from being a zero divisor.
        line += "  encore " + DurationText(elapsed * static_cast<double>(total_ - done_) / static_cast<double>(done_));
    }
    if (!current_.empty() && done_ < total_) {
        // The 2 is for the spaces before the name. std::min keeps the unsigned subtraction from
        // wrapping round when the line is already full.
        const std::size_t room = kLineWidth - std::min(kLineWidth, Width(line) + 2);
        line += "  " + CutToWidth(current_, room);
    }
    const std::size_t width = Width(line);
    // Spaces cover the tail of a longer previous line: after 40 columns, a line of 30 gets 10 of
    // them. `shownWidth_` must still hold the old width here.
    write_("\r" + line + std::string(shownWidth_ > width ? shownWidth_ - width : 0, ' '));
    shownWidth_ = width;
}

void ProgressReport::ShowLine(const std::string& line) {
    // The progress line is blanked first, or the end of a longer one would show behind the
    // message.
    Finish();
    write_(line + "\n");
    Redraw(true);
}

std::string SheetReadText(const ListContent& list) {
    return list.sheet.empty() ? std::string() : "La liste est la feuille « " + list.sheet + " » du classeur.";
}

std::string ListSummary(const ListContent& list, const ListResult& result, const std::string& outputFolder,
                        const std::optional<std::string>& printFileName) {
    // Unreadable rows count in the total too: 8 made out of 9 rows read and 1 unreadable gives "8
    // diplômes faits sur 10".
    const std::size_t total = list.rows.size() + list.badRows.size();
    std::string text = std::to_string(result.made) + (result.made > 1 ? " diplômes faits" : " diplôme fait") + " sur " +
                       std::to_string(total) + ", dans le dossier « " + outputFolder + " ».\n";
    if (!list.sheet.empty()) text += SheetReadText(list) + "\n";
    // Several print files are told one by one, each with its pages or its own failure. Otherwise
    // one sentence covers the single file, and a failed merge is left out after an interruption,
    // which is told below.
    if (result.printFiles.size() > 1) {
        text += "Les diplômes faits sont dans " + std::to_string(result.printFiles.size()) + " fichiers à imprimer :\n";
        for (const PrintFile& print : result.printFiles) {
            text +=
                "  « " + print.name + " »" +
                (print.merge.ok() ? PagesText(print.pages) : " n’a pas été fait : " + FirstLine(print.merge.reason())) +
                "\n";
        }
    } else if (printFileName && result.printFilesMade) {
        text += "Tous les diplômes faits sont dans « " + result.printFiles.front().name + " », à imprimer" +
                PagesText(result.SinglePrintFilePages()) + ".\n";
    } else if (printFileName && !result.merge.ok() && !result.interrupted) {
        text += "Le fichier à imprimer « " + *printFileName +
                " » n’a pas été fait : " + FirstLine(result.merge.reason()) + "\n";
    }
    if (result.interrupted) {
        std::size_t notMade = 0;
        for (const RowOutcome& row : result.rows) {
            // Failed rows are not counted here, as they are listed with their reasons at the end.
            notMade += row.state == RowOutcome::State::NotStarted || row.state == RowOutcome::State::Cancelled;
        }
        text += "Interrompu : " + Counted(notMade, "ligne n’a", "lignes n’ont") + " pas été faite" +
                (notMade > 1 ? "s" : "") + (printFileName ? ", et le fichier à imprimer non plus" : "") + ".\n";
    }

    for (const std::string& sentence : KeptPrintFiles(result)) text += sentence + "\n";
    text += KeptFilesText(list, result);

    // Unreadable and failed rows come from two lists; keyed by line number, they are told together
    // in the order of the list.
    std::map<std::size_t, std::string> failures;  // by line
    for (const BadRow& row : list.badRows)
        failures[row.line] = "  ligne " + std::to_string(row.line) + " : " + row.reason + "\n";
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (result.rows[i].state != RowOutcome::State::Failed) continue;
        const ListRow& row = list.rows[i];
        std::string entry = "  ligne " + std::to_string(row.line) + ", " + RowName(row) + " :";
        const std::vector<std::string> lines = Lines(result.rows[i].problem);
        // A one-line problem stays beside the name; a longer one goes below it, indented.
        if (lines.size() == 1) {
            entry += " " + lines.front() + "\n";
        } else {
            entry += "\n";
            for (const std::string& line : lines) entry += "      " + line + "\n";
        }
        failures[row.line] = std::move(entry);
    }
    if (!failures.empty()) {
        text += Counted(failures.size(), "ligne en échec :\n", "lignes en échec :\n");
        for (const auto& [line, entry] : failures) text += entry;
    }
    return text;
}

}  // namespace tamsel
