#pragma once

// Folders and whole files, for the list program. Names are UTF-8; on Windows
// they go through the wide API, so any name the user can type works. Every
// failure is a FileError (platform.h) holding its French reason.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::platform {

// The reason given when a file to read is not there.
inline constexpr const char* kMissingFileReason = "le fichier n’existe pas";

// True for a character that separates folders in a name: '/' on POSIX,
// where '\\' is a character of a name like any other; '/' and '\\' on Windows.
bool IsFolderSeparator(char c);

// Makes `folder` and whatever parents it lacks; fine when it is a folder
// already. A link to nowhere under the name is said to be a link.
void MakeFolders(const std::string& folder);

// Makes the one folder `folder`, whose parent exists; a FileError when
// anything has that name already, so that the folder is surely new.
void MakeNewFolder(const std::string& folder);

// The names of what `folder` holds, "." and ".." left out, as the file
// system spells them; none for a folder that does not exist (nor for a
// file: it holds nothing). A FileError when the folder cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// The key under which this system's file system tells names apart: the name
// itself on POSIX, its upper case as the file system sees it on Windows.
std::string FileNameKey(std::string_view name);

// True when both names exist and lead to the same file or folder (through
// links, other spellings or hard links).
bool SameExistingFile(const std::string& a, const std::string& b);

// Hides the file on Windows, as a leading dot hides it elsewhere; failures
// are ignored: it is only out of the user's way.
void HideFile(const std::string& name);

// Renames `from` to `to`, replacing what had the name `to`, in one step.
void RenameReplacing(const std::string& from, const std::string& to);

// True when `name` is a link (a symbolic link; on Windows any reparse
// point, a junction too), whether or not it leads anywhere.
bool IsLink(const std::string& name);

// True when `name` is a regular file with at least one byte.
bool IsNonEmptyFile(const std::string& name);

// What has the name `name`, links followed: nothing that can be reached, a
// regular file, a folder, or something else (a device, a named pipe).
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOf(const std::string& name);

struct FileStart {
    std::string bytes;
    bool whole = true;  // false when the file holds more than was read
};

// Adds what was read to `start`, as far as `limit`: false once there is more
// than that.
inline bool TakeBytes(FileStart& start, std::string_view bytes, std::size_t limit) {
    const std::size_t room = limit - start.bytes.size();
    start.bytes.append(bytes.substr(0, room));
    start.whole = bytes.size() <= room;
    return start.whole;
}

// At most the first `limit` bytes of the file.
FileStart ReadFileStart(const std::string& name, std::size_t limit);

// The same of a regular file only, opened as a lock file is (never through
// a link, without waiting): a named pipe or a device under the name is a
// FileError (kNotARegularFileReason) at once, never a wait for a writer.
FileStart ReadRegularFileStart(const std::string& name, std::size_t limit);

// The running program's process id, to make names no other run uses.
unsigned long ProcessId();

// A new, empty folder among the user's temporary files, whose name starts
// with `prefix`.
std::string MakeTemporaryFolder(const std::string& prefix);

// Removes `folder` and all it holds, as far as it can: what cannot go (a
// file a viewer keeps open) stays.
void RemoveFolderIgnoringResult(const std::string& folder);

}  // namespace tamsel::platform
