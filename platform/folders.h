#pragma once

// Folders and whole files, for the list program. Names are UTF-8; on Windows
// they go through the wide API, so any name the user can type works.
// Each function returns 0 when it worked, otherwise the errno value of the
// failure (Windows' own errors are given the same values).

#include <cstddef>
#include <string>

namespace tamsel::platform {

// Makes `folder` and whatever parents it lacks; 0 when it is a folder now.
int MakeFolders(const std::string& folder);

// Renames `from` to `to`, replacing what had the name `to`, in one step.
int RenameReplacing(const std::string& from, const std::string& to);

// Removes the file (the link itself, for a link).
int RemoveFile(const std::string& name);

// True when `name` is a regular file with at least one byte.
bool IsNonEmptyFile(const std::string& name);

// The whole file, or standard input for the name "-". When it holds more
// than `limit` bytes, only the first `limit` are read and the result is EFBIG.
int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes);

// The running program's process id, to make names no other run uses.
unsigned long ProcessId();

}  // namespace tamsel::platform
