/*
 * Runs shell commands for the tests, spreads jobs over threads and reads a PDF's form fields.
 * FieldValues quotes the file name with ShellQuoted, has Capture run pdftk, and parses the text
 * that comes back. Capture reports no failure: a command that could not be started gives an empty
 * string, and FieldValues then gives an empty map.
 */
#include "tests/posix/pdftk_support.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace tamsel::test {

std::string Capture(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    // The shell has no escape inside single quotes, so a quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The workers draw indexes from one shared counter, so each index is run once, in no fixed order.
// Jobs run at the same time, but two jobs with the same `worker` never do, which lets a caller
// keep a folder per worker. An exception leaving `job` would end the program.
void InParallel(std::size_t count, const std::function<void(std::size_t i, unsigned worker)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned workerCount = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < workerCount; ++w) {
        workers.emplace_back([&, w] {
            for (std::size_t i; (i = next++) < count;) job(i, w);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

std::map<std::string, std::string> FieldValues(const std::string& pdf) {
    std::map<std::string, std::string> values;
    const std::string dump = Capture("pdftk " + ShellQuoted(pdf) + " dump_data_fields_utf8 2>/dev/null");
    std::string name;
    std::size_t start = 0;
    while (start < dump.size()) {
        const std::size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        start = end == std::string::npos ? dump.size() : end + 1;
        if (line.rfind("FieldName: ", 0) == 0) {
            name = line.substr(11);
            // Makes the entry at once, so a field without a value line is still in the map, with
            // an empty value.
            values[name];
        } else if (line.rfind("FieldValue: ", 0) == 0) {
            values[name] = line.substr(12);
        }
    }
    return values;
}

}  // namespace tamsel::test
