/*
 * Gives out temporary names and cleans up what was made under them. Names draw on one count shared
 * by the whole process, while each Temporary or TemporaryFolder owns one name and removes it when
 * destroyed. Only a successful MoveTo lets a file outlive its owner.
 */
#include "folders/temporary_files.h"

#include <atomic>
#include <chrono>

#include "folders/folder_claim.h"
#include "folders/paths.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The counts of this process's names: the first it gave, and the next.
struct Counts {
    std::uint64_t first;
    std::atomic<std::uint64_t> next;
};

// The static is set up once, even with several threads calling.
Counts& ProcessCounts() {
    static Counts counts = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto start =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        return Counts{start, start};
    }();
    return counts;
}

}  // namespace

std::string TemporaryNames::Next(const std::string& folder, const char* extension) {
    return InFolder(folder, TemporaryName(platform::ProcessId(), ProcessCounts().next.fetch_add(1), extension));
}

bool TemporaryNames::NamedHere(std::uint64_t count) {
    const Counts& counts = ProcessCounts();
    // With a start of 1000 and two names given, `next` is 1002: 1000 and 1001 are ours, 1002 is
    // not yet.
    return count >= counts.first && count < counts.next.load();
}

Temporary::~Temporary() {
    if (!name_.empty()) platform::DeleteFileIgnoringResult(name_);
}

Status Temporary::MoveTo(const std::string& target) {
    try {
        platform::RenameReplacing(name_, target);
    } catch (const platform::FileError& error) {
        // `name_` is kept here, so the destructor still deletes the temporary.
        return Problem{"impossible de nommer le fichier « " + target + " » : " + error.reason()};
    }
    name_.clear();
    return {};
}

TemporaryFolder::TemporaryFolder(std::string name) : name_(std::move(name)) {
    // What a killed run of a process of the same id left under the name.
    platform::RemoveFolderIgnoringResult(name_);
    platform::MakeNewFolder(name_);
}

// Removes the folder in every case: files to keep must be moved out first.
TemporaryFolder::~TemporaryFolder() { platform::RemoveFolderIgnoringResult(name_); }

}  // namespace tamsel
