#pragma once

// Folders and whole files, for the list program. Names are UTF-8; on Windows
// they go through the wide API, so any name the user can type works. Every
// failure is a FileError (platform.h) holding its French reason.

#include <cstddef>
#include <string>

namespace tamsel::platform {

// The reason given when a file to read is not there.
inline constexpr const char* kMissingFileReason = "le fichier n’existe pas";

// Makes `folder` and whatever parents it lacks; fine when it is a folder already.
void MakeFolders(const std::string& folder);

// Renames `from` to `to`, replacing what had the name `to`, in one step.
void RenameReplacing(const std::string& from, const std::string& to);

// True when `name` is a regular file with at least one byte.
bool IsNonEmptyFile(const std::string& name);

// True when both names lead to one file, however spelt or linked; false
// when either is not there.
bool SameFile(const std::string& first, const std::string& second);

struct FileStart {
    std::string bytes;
    bool whole = true;  // false when the file holds more than was read
};

// At most the first `limit` bytes of the file, or of standard input for the
// name "-".
FileStart ReadFileStart(const std::string& name, std::size_t limit);

// The running program's process id, to make names no other run uses.
unsigned long ProcessId();

}  // namespace tamsel::platform
