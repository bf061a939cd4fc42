/*
 * Gives tests a temporary working directory, whole-file reads and writes, a window that records
 * the calls it gets, a comparison of tool runs and a way to make thread starts fail. The working
 * directory, the thread starter and its two counters belong to the whole process, so
 * ScratchDirectory and ThreadsRefused change them for all code until their destructors put the
 * directory and the starter back.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace tamsel::test {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = fs::temp_directory_path() / ("tamsel-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(path_, error)) {  // false when it already existed
            fs::current_path(path_);
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory in " + fs::temp_directory_path().string());
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Moves out first, since some systems refuse to delete a directory that a process is working
    // in.
    fs::current_path(previous_, ignored);
    // Undo any permission a test removed so that everything can be deleted.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Links are skipped because setting permissions follows them and would change a target
        // that may lie outside the scratch directory.
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

FakeWindow::FakeWindow(std::string family, std::string first)
    : familyName(std::move(family)), firstName(std::move(first)) {}

std::string FakeWindow::FamilyName() {
    reads.push_back("family name");
    return familyName;
}

std::string FakeWindow::FirstName() {
    reads.push_back("first name");
    return firstName;
}

void FakeWindow::ShowMessage(const std::string& text) {
    events.push_back("message:" + text);
    if (onMessage) onMessage(text);
}

void FakeWindow::EndWithOk() { events.push_back("ok"); }

std::optional<std::string> PrintsEverything(const std::string&, const std::vector<FormField>&) { return std::nullopt; }

void ExpectRun(const platform::ToolRun& run, const ExpectedRun& expected) {
    // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the whole
    // outputs.
    EXPECT_TRUE(run.output == expected.output)
        << "kept " << run.output.size() << " bytes, expected " << expected.output.size();
    EXPECT_EQ(run.droppedBytes, expected.droppedBytes);
    EXPECT_EQ(run.crashed, expected.crashed);
    EXPECT_EQ(run.exitCode, expected.exitCode);
    EXPECT_FALSE(run.cancelled);
}

namespace {

std::atomic<int> threadsAllowed{0};
std::atomic<int> threadsRefused{0};

std::jthread StartUnlessRefused(std::function<void()> work) {
    // fetch_sub returns the value before the subtraction: with 2 allowed, the calls see 2, 1 and
    // 0, so two threads start and the third is refused.
    if (threadsAllowed.fetch_sub(1) <= 0) {
        ++threadsRefused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::jthread(std::move(work));
}

}  // namespace

ThreadsRefused::ThreadsRefused(int allowed) {
    // The counters are set before the starter is replaced, so the first thread it handles already
    // meets the new allowance.
    threadsAllowed.store(allowed);
    threadsRefused.store(0);
    replaced_ = platform::ReplaceThreadStarter(StartUnlessRefused);
}

ThreadsRefused::~ThreadsRefused() { platform::ReplaceThreadStarter(replaced_); }

int ThreadsRefused::refusals() { return threadsRefused.load(); }

}  // namespace tamsel::test
