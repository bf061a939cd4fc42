#include "folders/folder_claim.h"

#include <limits>
#include <map>
#include <vector>

#include "base/french_text.h"
#include "folders/paths.h"
#include "folders/temporary_files.h"
#include "platform/folders.h"

namespace tamsel {
namespace {

constexpr std::string_view kTemporaryPrefix = ".tamsel-";

constexpr std::uint64_t kRecordSlot = 0;

// A record is rewritten in a moment: a writer that waits longer than this
// has met something stuck, and goes on without it.
constexpr std::chrono::seconds kRecordPatience{10};
// How often a run waiting for its own slot looks at the cancel flag, and how
// long it waits at most: a run removing what a dead process of the same id
// left holds it a moment only.
constexpr std::chrono::milliseconds kCancelLook{100};
constexpr int kMostLooks = 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of `text`, taken off it; none when there is none
// or it is above `largest`.
std::optional<std::uint64_t> TakeNumber(std::string_view& text, std::uint64_t largest) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && IsDigit(text[digits]); ++digits) {
        const auto digit = static_cast<std::uint64_t>(text[digits] - '0');
        if (value > (largest - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

}  // namespace

std::string TemporaryName(unsigned long pid, std::uint64_t count, std::string_view extension) {
    return std::string(kTemporaryPrefix) + std::to_string(pid) + "-" + std::to_string(count) + std::string(extension);
}

std::optional<TemporaryMaker> TemporaryOwner(std::string_view fileName) {
    if (!fileName.starts_with(kTemporaryPrefix)) return std::nullopt;
    fileName.remove_prefix(kTemporaryPrefix.size());
    const std::optional<std::uint64_t> pid = TakeNumber(fileName, std::numeric_limits<unsigned long>::max());
    if (!pid || !fileName.starts_with('-')) return std::nullopt;
    fileName.remove_prefix(1);
    const std::optional<std::uint64_t> count = TakeNumber(fileName, std::numeric_limits<std::uint64_t>::max());
    if (!count || !fileName.starts_with('.') || fileName.size() < 2) return std::nullopt;
    for (const char c : fileName.substr(1)) {
        if (c < 'a' || c > 'z') return std::nullopt;
    }
    return TemporaryMaker{static_cast<unsigned long>(*pid), *count};
}

FolderClaim::FolderClaim(const std::string& folder, const std::atomic<bool>& cancel) : folder_(folder) {
    try {
        locks_.emplace(InFolder(folder, kRunsLockName));
        for (int look = 0; !locks_->Lock(RunSlot(platform::ProcessId()), kCancelLook); ++look) {
            // Held all that time: most likely by this very process, through
            // another spelling of the folder. The run goes on without it.
            if (cancel.load() || look == kMostLooks) return;
        }
    } catch (const platform::FileError& error) {
        locks_.reset();
        openProblem_ = error.reason();
        return;
    }
    RemoveWhatDeadRunsLeft(folder);
}

void FolderClaim::RemoveWhatDeadRunsLeft(const std::string& folder) {
    const unsigned long self = platform::ProcessId();
    std::map<unsigned long, std::vector<std::string>> left;  // by process id
    try {
        for (std::string& name : platform::FileNamesIn(folder)) {
            const std::optional<TemporaryMaker> maker = TemporaryOwner(name);
            // This process's own are of its runs, alive or done with them.
            if (maker && !(maker->pid == self && TemporaryNames::NamedHere(maker->count))) {
                left[maker->pid].push_back(std::move(name));
            }
        }
    } catch (const platform::FileError&) {
        return;  // nothing is removed from a folder that cannot be read
    }
    for (const auto& [pid, names] : left) {
        // A free slot: the run is gone, or it has not yet started its files,
        // which it does only once it holds its slot. This process's slot is
        // held already: what bears its id was left by a dead process.
        try {
            if (pid != self && !locks_->Lock(RunSlot(pid), std::chrono::milliseconds(0))) continue;
        } catch (const platform::FileError&) {
            continue;
        }
        for (const std::string& name : names) {
            if (name.ends_with(kTemporaryFolderExtension)) {
                platform::RemoveFolderIgnoringResult(InFolder(folder, name));
            } else {
                platform::DeleteFileIgnoringResult(InFolder(folder, name));
            }
        }
        if (pid != self) locks_->Unlock(RunSlot(pid));
    }
}

Status FolderClaim::WithRecordSlot(const std::function<void()>& body) {
    // Without the lock the record cannot be kept: the next run would take
    // this one's certificates for the user's files, and keep them.
    const std::string cannot = "impossible de verrouiller " + Quoted(InFolder(folder_, kRunsLockName)) + " : ";
    if (!locks_) {
        return Problem{cannot + openProblem_ +
                       ". Sans ce verrou, Tamsel ne peut pas noter les diplômes qu’il fait dans " + Quoted(folder_) +
                       " ; supprimez " + Quoted(kRunsLockName) + " ou choisissez un autre dossier."};
    }
    try {
        if (!locks_->Lock(kRecordSlot, kRecordPatience)) {
            return Problem{cannot + "un autre programme le garde depuis " + std::to_string(kRecordPatience.count()) +
                           " secondes. Réessayez dans un moment."};
        }
    } catch (const platform::FileError& error) {
        return Problem{cannot + error.reason() + "."};
    }
    try {
        body();
    } catch (...) {
        locks_->Unlock(kRecordSlot);
        throw;
    }
    locks_->Unlock(kRecordSlot);
    return {};
}

}  // namespace tamsel
