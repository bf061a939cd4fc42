/*
 * Plays the form-filling tool in tests: the runner starts no process but recognises the tool's
 * command words and acts them out on small files. Filling writes one line of text per page,
 * joining puts such lines together, and bursting turns each line into a small PDF whose title
 * holds it, so that FilledLine can tell whose certificate a file is. Calls, queries and form data
 * are recorded under mutex_, since runs may overlap. Settings such as saysInstead and interruptAt
 * are read without it, so they have to be in place before the first run.
 */
#include "tests/filler/fake_form_filler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "folders/folder_claim.h"
#include "folders/output_folder.h"
#include "pdf/batch_form.h"
#include "tests/pdf/pdf_fixture.h"
#include "tests/test_support.h"

namespace tamsel::test {

namespace fs = std::filesystem;

namespace {

// The values of the name field in a fill's form data, copy by copy.
std::vector<std::string> NamesIn(const std::string& formData) {
    // Copies are looked up from 2 on until a field is missing. Names are taken as they stand in
    // the file, escapes and encoding included, and the keys of saysInstead and silentWithoutFile
    // must be written the same way.
    std::vector<std::string> names = {FieldValue(formData, "TextBox")};
    for (std::size_t copy = 2;; ++copy) {
        const std::string field = CopyFieldName("TextBox", copy, {"TextBox"});
        if (formData.find("/T(" + field + ")") == std::string::npos) return names;
        names.push_back(FieldValue(formData, field));
    }
}

std::vector<std::string> LinesOf(const std::string& text) {
    // Starts with one line, so an empty text gives one empty line, and a text that ends in a line
    // feed gives an empty last one.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// Burst writes this mark and FilledLine looks for it, so both must use the same text.
constexpr std::string_view kTitle = "/Title (";

}  // namespace

// Going through char8_t makes the bytes count as UTF-8 on every platform; on Windows a plain
// std::string would be read in the system's code page.
fs::path Utf8Path(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

ToolRunner FakeFormFiller::Runner() {
    // The function keeps a pointer to this object, which must therefore outlive it.
    return
        [this](const std::vector<std::string>& words, const std::atomic<bool>& cancel) { return Run(words, cancel); };
}

ToolResult FakeFormFiller::Run(const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
    if (words.size() == 3 && (words[2] == "dump_data_fields_utf8" || words[2] == "dump_data")) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Questions about a file are recorded apart from the calls and do not count as running.
        queries.push_back(words);
        ToolResult answered;
        if (words[2] == "dump_data") {
            const std::string file = ReadFile(Utf8Path(words[1]));
            // Counts one page per line feed, which fits joined files: both forms of cat end every
            // page line with one.
            answered.answer = "NumberOfPages: " + std::to_string(std::count(file.begin(), file.end(), '\n')) + "\n";
        } else {
            answered.answer = formFields;
        }
        answered.text = *answered.answer;
        answered.succeeded = answered.answer->empty();
        return answered;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(words);
        // The lock is held only for the count and not for the work below, so runs can overlap and
        // mostAtOnce can show how many did.
        mostAtOnce = std::max(mostAtOnce, ++running_);
    }
    ToolResult result;
    if (words.size() > 3 && words[2] == "fill_form") {
        // Words are tool, form, fill_form, data file, output, target and perhaps flatten.
        result = Fill(words, cancel);
    } else if (words.size() > 3 && words[1].find('=') != std::string::npos) {
        // An equals sign in the second word means that files have handles. This must be tested
        // before the plain cat.
        result = CatPages(words);
    } else if (words.size() > 3 && words[words.size() - 3] == "cat") {
        std::string merged;
        // The last three words are cat, output and the target, so the loop stops before them.
        for (std::size_t i = 1; i + 3 < words.size(); ++i) merged += ReadFile(Utf8Path(words[i])) + "\n";
        WriteFile(Utf8Path(words.back()), merged);
        result.succeeded = true;
    } else if (words.size() == 5 && words[2] == "burst") {
        result = Burst(words);
    } else if (words.size() == 4 && words[2] == "output") {
        // An empty normalForm makes the rewrite of the form fail.
        if (normalForm.empty()) {
            result.text = "Error: Unable to rewrite the form";
        } else {
            WriteFile(Utf8Path(words[3]), normalForm);
            result.succeeded = true;
        }
    } else if (words.size() == 5 && words[4] == "flatten") {
        WriteFile(Utf8Path(words[3]), ReadFile(Utf8Path(words[1])) + "|merged flat");
        result.succeeded = true;
    } else {
        result.text = "fake form filler: unknown words";
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    return result;
}

ToolResult FakeFormFiller::Fill(const std::vector<std::string>& words, const std::atomic<bool>& cancel) {
    const std::string data = ReadFile(Utf8Path(words[3]));
    const std::vector<std::string> names = NamesIn(data);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Every name of a batch leads to the whole data file, so a test can look it up by any of
        // them.
        for (const std::string& name : names) formData[name] = data;
    }
    ToolResult result;
    if (std::find(names.begin(), names.end(), interruptAt) != names.end()) {
        // Leaves a partial file, raises the test's flag and then waits for the cancellation. The
        // test must turn that flag into a cancel, or this never returns.
        WriteFile(Utf8Path(words[5]), "half");
        interrupt->store(true);
        while (!cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result.cancelled = true;
        return result;
    }
    // Long enough for the fills to overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first name with a prepared message decides for the whole batch: no output is written and
    // success is not reported.
    for (const std::string& name : names) {
        const auto says = saysInstead.find(name);
        if (says == saysInstead.end()) continue;
        result.text = says->second;
        for (const auto& [placeholder, file] : {std::pair{"{data}", words[3]}, std::pair{"{output}", words[5]}}) {
            // The search starts over after each replacement, so a path must not contain the
            // placeholder itself.
            for (std::size_t at; (at = result.text.find(placeholder)) != std::string::npos;) {
                result.text.replace(at, std::string_view(placeholder).size(), file);
            }
        }
        return result;
    }
    for (const std::string& name : names) {
        // Reports success without having written a file.
        if (silentWithoutFile.count(name) > 0) {
            result.succeeded = true;
            return result;
        }
    }
    const bool flatten = words.size() == 7 && words[6] == "flatten";
    std::string pages;
    // With three pages per certificate, Dupont gives "Dupont|flattened", "page 2" and "page 3".
    // There is no line feed at the end, so LinesOf finds exactly one line per page.
    for (const std::string& name : names) {
        pages += (pages.empty() ? "" : "\n") + name + (flatten ? "|flattened" : "|editable");
        for (int page = 1; page < pagesPerCertificate; ++page) pages += "\npage " + std::to_string(page + 1);
    }
    WriteFile(Utf8Path(words[5]), pages);
    result.succeeded = true;
    return result;
}

// "A=file … cat A1-3 B2 … output X": the lines of those pages, one a line.
ToolResult FakeFormFiller::CatPages(const std::vector<std::string>& words) {
    std::map<std::string, std::vector<std::string>> pages;  // by handle
    std::size_t i = 1;
    for (; i < words.size() && words[i] != "cat"; ++i) {
        const std::size_t equals = words[i].find('=');
        pages[words[i].substr(0, equals)] = LinesOf(ReadFile(Utf8Path(words[i].substr(equals + 1))));
    }
    std::string merged;
    // Steps over cat and stops before output and the target.
    for (++i; i + 2 < words.size(); ++i) {
        const std::string& range = words[i];
        // "A1-3" splits into handle A, first page 1 and last page 3; "B2" has no dash, so its last
        // page is its first. An unknown handle or a page past the end throws from at().
        const std::size_t digits = range.find_first_of("0123456789");
        const std::size_t dash = range.find('-');
        const std::size_t first = std::stoul(range.substr(digits, dash - digits));
        const std::size_t last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
        for (std::size_t page = first; page <= last; ++page)
            merged += pages.at(range.substr(0, digits)).at(page - 1) + "\n";
    }
    WriteFile(Utf8Path(words.back()), merged);
    ToolResult result;
    result.succeeded = true;
    return result;
}

// A page file per line of the filled batch, in the folder of the pattern.
ToolResult FakeFormFiller::Burst(const std::vector<std::string>& words) {
    std::vector<std::string> lines = LinesOf(ReadFile(Utf8Path(words[1])));
    // Drops pages from the end to act out a burst that loses some; the minimum keeps the size from
    // wrapping below zero.
    lines.resize(lines.size() - std::min(lines.size(), pagesLostByBurst));
    const std::string& pattern = words[4];
    const std::string folder = pattern.substr(0, pattern.rfind('/') + 1);
    for (std::size_t page = 0; page < lines.size(); ++page) {
        char number[32];
        std::snprintf(number, sizeof number, "%04zu", page + 1);
        std::string name = pattern;
        // Replaces the four characters of the placeholder, by five digits from page 10000 on. The
        // pattern must contain it, or replace throws.
        name.replace(name.find("%04d"), 4, number);
        WriteFile(Utf8Path(name),
                  ClassicPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R >>", "<< " + std::string(kTitle) + lines[page] + ") >>"},
                             "/Root 1 0 R /Info 4 0 R"));
    }
    WriteFile(Utf8Path(folder + "doc_data.txt"), "NumberOfPages: " + std::to_string(lines.size()) + "\n");
    ToolResult result;
    result.succeeded = true;
    return result;
}

// Gives the value as written, escapes included. A missing field and an empty value both give an
// empty text.
std::string FieldValue(const std::string& formData, const std::string& field) {
    const std::string start = "/T(" + field + ") /V(";
    const std::size_t from = formData.find(start);
    if (from == std::string::npos) return {};
    const std::size_t begin = from + start.size();
    return formData.substr(begin, formData.find(")>>", begin) - begin);
}

// A file without the title mark, such as the plain text that Fill writes, comes back whole, so
// both kinds can be compared alike.
std::string FilledLine(const std::string& certificate) {
    const std::size_t title = certificate.find(kTitle);
    if (title == std::string::npos) return certificate;
    const std::size_t begin = title + kTitle.size();
    return certificate.substr(begin, certificate.find(") >>", begin) - begin);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Utf8Path(folder))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
        // The folder's own lock and record files are left out, so tests see only the results.
        if (names.back() == kRunsLockName || names.back() == kRecordName) names.pop_back();
    }
    // The order in which a folder is listed is unspecified, so the names are sorted to be
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tamsel::test
