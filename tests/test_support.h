#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "generation/dialog_window.h"
#include "generation/form_data.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace tamsel::test {

// A fresh directory, made the working directory for the object's lifetime.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The reason of a problem, or "" when done: what a table of cases compares.
inline std::string ReasonOf(const Status& status) { return status.ok() ? std::string() : status.reason(); }
template <typename T>
std::string ReasonOf(const Result<T>& result) {
    return result.ok() ? std::string() : result.reason();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);

// The dialog as the generation sees it: fixed field texts and a record of
// what the generation did to it, in order ("message:<text>", "ok").
class FakeWindow : public DialogWindow {
public:
    FakeWindow(std::string familyName = "", std::string firstName = "");

    std::string FamilyName() override;
    std::string FirstName() override;
    void ShowMessage(const std::string& text) override;
    void EndWithOk() override;

    std::string familyName;
    std::string firstName;
    std::vector<std::string> reads;  // "family name", "first name", in the order read
    std::vector<std::string> events;
    std::function<void(const std::string&)> onMessage;  // runs while the message is "open"
};

// Stands for the check of what the form prints where the form is not what a
// test is about: every value prints.
std::optional<std::string> PrintsEverything(const std::string& formName, const std::vector<FormField>& fields);

// What a tool's run should have given, checked by ExpectRun.
struct ExpectedRun {
    std::string output;
    std::uint64_t droppedBytes = 0;
    bool crashed = false;
    std::uint32_t exitCode = 0;
};

// Checks every field of a run that ended by itself (not cancelled).
void ExpectRun(const platform::ToolRun& run, const ExpectedRun& expected);

// Why the tool did not start; none when it did.
inline std::optional<platform::StartFailure> StartFailureOf(const platform::ToolOutcome& outcome) {
    return outcome.ok() ? std::nullopt : std::optional<platform::StartFailure>(outcome.problem());
}

// While it lives, the program's work may start `allowed` more threads: the
// system refuses the others, as one that has none left to give.
class ThreadsRefused {
public:
    explicit ThreadsRefused(int allowed = 0);
    ThreadsRefused(const ThreadsRefused&) = delete;
    ThreadsRefused& operator=(const ThreadsRefused&) = delete;
    ~ThreadsRefused();

    // The threads refused so far.
    static int refusals();

private:
    platform::ThreadStarter replaced_;
};

}  // namespace tamsel::test
