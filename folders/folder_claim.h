#pragma once

// How list runs that write in one folder keep out of each other's way, and
// how what a killed run left there goes: each run holds, while it lives, a
// slot of the folder's hidden lock file numbered by its process id, and its
// temporary files carry that id. A temporary whose run's slot is free was
// left by a run that died, and the next run removes it. So is one bearing
// the run's own id that its process did not name: a dead process had the
// id before (Wine gives the same few ids again).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/platform.h"

namespace tamsel {

// The lock file, left in each folder a list run has written in.
inline constexpr const char* kRunsLockName = ".tamsel-liste.lock";

// ".tamsel-<pid>-<count><extension>": a temporary file of the run of the
// process `pid`; `extension` starts with its dot.
std::string TemporaryName(unsigned long pid, std::uint64_t count, std::string_view extension);

// The process id and the count in a temporary's name.
struct TemporaryMaker {
    unsigned long pid = 0;
    std::uint64_t count = 0;
};

// Who made the temporary `fileName`; none for any other name.
std::optional<TemporaryMaker> TemporaryOwner(std::string_view fileName);

// The slot of the lock file that the run of the process `pid` holds; slot 0
// keeps the record to one writer at a time.
inline std::uint64_t RunSlot(unsigned long pid) { return std::uint64_t{pid} + 1; }

// A list run's hold on a folder it writes in, while the object lives.
class FolderClaim {
public:
    // Takes this process's slot in `folder`, which exists, waiting while
    // another holder has it (a run removing what a dead process of the same
    // id left, another run of this process in the same folder), at most ten
    // seconds and until `cancel`; then removes the temporaries of the runs
    // whose slots are free. When no lock file can be opened there (a folder
    // that cannot be written, a folder or another user's file of that name),
    // or the slot stays held, nothing is removed.
    FolderClaim(const std::string& folder, const std::atomic<bool>& cancel);

    // Runs `body` while holding the slot that keeps the folder's record to
    // one writer at a time, waited for a few seconds at most; a French
    // problem naming the lock file, and `body` not run, when it could not be
    // had.
    Status WithRecordSlot(const std::function<void()>& body);

private:
    void RemoveWhatDeadRunsLeft(const std::string& folder);

    std::string folder_;
    std::optional<platform::SlotLocks> locks_;
    std::string openProblem_;  // why the lock file could not be opened
};

}  // namespace tamsel
