#pragma once

// An in-process stand-in for the form filler, for the list engine's tests.
// A fill writes "<value of TextBox>|<flattened or editable>" as the
// certificate; a merge writes its inputs one after the other, each followed by
// a line end; a flattening copies its input and adds "|merged flat". Asked
// for a form's fields it answers `formFields`; asked for a file's data, it
// counts a page per line end. A fill of a batch (TextBox, TextBox~2 …)
// writes a line for each copy, as a fill of its own would, between line
// ends; a burst writes a small PDF file for each line, the line its /Title;
// a merge of pages by handle ("A=file … cat A1-3 B2") writes their lines;
// a rewriting of a form writes `normalForm`, or fails when there is none.

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "list/list_job.h"

namespace tamsel::test {

class FakeFormFiller {
public:
    ToolRunner Runner();

    // Orders by full name ("Dupont Jean"): what the tool answers instead of filling.
    std::map<std::string, std::string> saysInstead;  // writes nothing, says this ({data}, {output}: its files)
    std::set<std::string> silentWithoutFile;         // says nothing, writes nothing
    std::string interruptAt;                         // sets `interrupt`, then waits for the cancel
    std::atomic<bool>* interrupt = nullptr;
    int pagesPerCertificate = 1;
    std::size_t pagesLostByBurst = 0;  // the last pages of a batch that burst leaves out
    std::string normalForm;
    std::string formFields = "---\nFieldType: Text\nFieldName: TextBox\n---\nFieldType: Text\nFieldName: TextBox1\n";

    // What it saw, under its lock.
    std::vector<std::vector<std::string>> calls;    // fills, merges, flattenings, bursts, rewritings
    std::vector<std::vector<std::string>> queries;  // of fields and page counts
    std::map<std::string, std::string> formData;    // full name -> the form-data file's bytes
    int mostAtOnce = 0;

private:
    ToolResult Run(const std::vector<std::string>& words, const std::atomic<bool>& cancel);
    ToolResult Fill(const std::vector<std::string>& words, const std::atomic<bool>& cancel);
    ToolResult Burst(const std::vector<std::string>& words);
    ToolResult CatPages(const std::vector<std::string>& words);

    std::mutex mutex_;
    int running_ = 0;
};

// A UTF-8 name as a path, on Windows too.
std::filesystem::path Utf8Path(const std::string& name);

// The value of the field `field` in form-data bytes, as BuildFormData wrote it.
std::string FieldValue(const std::string& formData, const std::string& field);

// What a certificate of the stand-in holds: the fill's line, from a page of
// a burst too.
std::string FilledLine(const std::string& certificate);

// The files of a folder, by name, sorted, without the two that list runs
// leave for the next ones: the lock file and the record.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace tamsel::test
