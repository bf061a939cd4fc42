/*
 * Gives a run names for its intermediate files and folders and ties their removal to object
 * lifetime, a successful rename being a file's one way out.
 */
#include "list/temporary_files.h"

#include "list/folder_claim.h"
#include "list/paths.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {

std::string TemporaryNames::Next(const std::string& folder, const char* extension) {
    // fetch_add returns the count before adding, so concurrent callers get different numbers: 0,
    // then 1.
    return InFolder(folder, TemporaryName(platform::ProcessId(), count_.fetch_add(1), extension));
}

Temporary::~Temporary() {
    if (!name_.empty()) platform::DeleteFileIgnoringResult(name_);
}

Status Temporary::MoveTo(const std::string& target) {
    try {
        platform::RenameReplacing(name_, target);
    } catch (const platform::FileError& error) {
        return Problem{"impossible de nommer le fichier « " + target + " » : " + error.reason()};
    }
    // Reached only after a successful rename; a failed one keeps the name, so the destructor still
    // deletes the file.
    name_.clear();
    return {};
}

TemporaryFolder::TemporaryFolder(std::string name) : name_(std::move(name)) {
    // What a killed run of a process of the same id left under the name.
    platform::RemoveFolderIgnoringResult(name_);
    // Throws if the removal above left anything there; the destructor then never runs.
    platform::MakeNewFolder(name_);
}

TemporaryFolder::~TemporaryFolder() { platform::RemoveFolderIgnoringResult(name_); }

}  // namespace tamsel
