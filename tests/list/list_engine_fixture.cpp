#include "tests/list/list_engine_fixture.h"

#include <filesystem>

#include "platform/folders.h"

namespace tamsel::test {

void RecordedProgress::Notice(const std::string& sentence) { events.push_back("notice " + sentence); }

void RecordedProgress::RowStarted(const ListRow& row, const std::string& fileName) {
    events.push_back("start " + std::to_string(row.line) + " " + fileName);
}

// The outcome is left out of the event; tests read it from the list's result.
void RecordedProgress::RowFinished(const ListRow& row, const RowOutcome&) {
    events.push_back("end " + std::to_string(row.line));
}

void RecordedProgress::MergeStarted(std::size_t certificates) {
    events.push_back("merge " + std::to_string(certificates));
}

std::int64_t FixedTime() { return 1717236000; }

std::vector<ListRow> Rows(std::size_t count) {
    std::vector<ListRow> rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back({i + 2, "Nom" + std::to_string(i), "Prenom"});
    return rows;
}

void ListEngine::SetUp() {
    platform::MakeFolders(folder);
    job.formFiller = "pdftk.exe";
    job.formName = "diplome.pdf";
    job.outputFolder = folder;
    job.jobs = 4;
    job.oneByOne = true;
}

void ListEngine::UseBatches() {
    job.oneByOne = false;
    // Batches are built from the form itself, so a real one has to stand under the job's form
    // name. With a fill per row, setup leaves that name without a file.
    std::filesystem::copy_file(TAMSEL_TEMPLATE, "diplome.pdf");
}

ListResult ListEngine::Make(const std::vector<ListRow>& rows, TimeSource now) {
    return MakeCertificates(job, rows, filler.Runner(), cancel, progress, now);
}

std::string ListEngine::Certificate(const std::string& name) {
    return FilledLine(ReadFile(Utf8Path(folder + "/" + name)));
}

std::vector<std::vector<std::string>> ListEngine::Calls(const std::string& operation) const {
    std::vector<std::vector<std::string>> found;
    for (const std::vector<std::string>& words : filler.calls) {
        // A merge of several files has "cat" after all its inputs, so it is not found by its third
        // word.
        if (words.size() > 2 && words[2] == operation) found.push_back(words);
    }
    return found;
}

}  // namespace tamsel::test
