#pragma once

// What a list run finds in its output folder, and what it leaves there for
// the next one: a hidden record of the certificates list runs made there.
// Those, and only those, a later certificate of the same name may replace;
// any other file of the folder is the user's and is kept.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/result.h"
#include "folders/file_names.h"

namespace tamsel {

inline constexpr const char* kRecordName = ".tamsel-diplomes";

// The file names the record of `folder` holds; none when there is no record
// or it is not one (damaged, or some other file of that name: a named pipe
// or a device there is passed over at once, never waited on).
std::unordered_set<std::string> ReadRecord(const std::string& folder);

// Makes `names` the record of `folder`: written to the new file `temporary`,
// in that folder, then renamed over the record in one step. The problem's
// reason is the system's (platform::FileError::reason).
Status WriteRecord(const std::string& folder, const std::vector<std::string>& names, const std::string& temporary);

// True when the two name the same folder: the same folder on the disk, or,
// while one does not exist yet, the same spelling ("" and "." alike).
bool SameFolder(const std::string& a, const std::string& b);

// True when the two name one file: the same file on the disk (through
// links, other spellings), or, while one does not exist yet, names that
// SameFileName takes for one in the same folder.
bool SameFile(const std::string& a, const std::string& b);

// `folder` as a path under `outputFolder`, where the output folder's record
// names what is made there: "" for the output folder itself, "impression"
// for a folder in it; none for a folder elsewhere, which has a record of
// its own.
std::optional<std::string> PathUnder(const std::string& outputFolder, const std::string& folder);

// True for the names Tamsel keeps for its own files in a folder, whatever
// their case: the record, the lock files, the temporaries (".tamsel…").
bool IsTamselsOwnName(std::string_view fileName);

// The names a certificate may not take in one output folder: a file there
// that no list run made, the form, the list, and a temporary's name. Names
// are told apart as this system's file system tells them apart.
class TakenNames {
public:
    // Reads the folder, the `subfolders` in it ("3B") whose files are named
    // "3B/…", and its record (a folder that does not exist holds nothing); a
    // FileError when a folder cannot be read.
    TakenNames(const std::string& folder, const std::string& formName, const std::string& listName,
               const std::vector<std::string>& subfolders = {});

    bool IsTaken(std::string_view fileName) const;
    // What the folder held, as the file system spells it, and its record.
    const std::vector<std::string>& present() const { return present_; }
    const std::unordered_set<std::string>& recorded() const { return recorded_; }

private:
    std::vector<std::string> present_;
    std::unordered_set<std::string> recorded_;
    std::unordered_set<std::string> takenKeys_;  // platform::FileNameKey of each
};

// `taken` as the naming asks it; no name is taken without one.
NameIsUnavailable Unavailable(std::shared_ptr<const TakenNames> taken);

}  // namespace tamsel
