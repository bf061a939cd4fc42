/*
 * Decides which names in an output folder new certificates must avoid, by comparing what lies
 * there with the names an earlier run left in a hidden text file. TakenNames reads the folder and
 * that record once, on construction, and IsTaken answers from this snapshot, so files that appear
 * later are not seen. WriteRecord puts the next record in place. ReadRecord drops each line that
 * IsCertificateName refuses, since a recorded name is one that may be replaced.
 */
#include "list/output_folder.h"

#include "generation/utf8.h"
#include "list/folder_claim.h"
#include "list/paths.h"
#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The record's first line: a file of that name without it is not a record.
constexpr std::string_view kRecordHeading = "Tamsel : diplômes faits dans ce dossier par une liste";

// Far more names than any folder holds; a longer file is not a record.
constexpr std::size_t kLargestRecord = std::size_t{16} << 20;

// A name the record may hold: a certificate's, of this folder or of a
// folder in it ("3B/Dupont Jean.pdf"), never one that leads out of it.
bool IsCertificateName(std::string_view name) {
    if (!name.ends_with(".pdf") || !IsValidUtf8(name)) return false;
    for (std::string_view rest = name; !rest.empty();) {
        const std::string_view part = rest.substr(0, rest.find('/'));
        // An empty part comes from a leading or doubled '/', so absolute paths are refused here
        // along with "..".
        if (part.empty() || part == "." || part == ".." || part == ".pdf") return false;
        for (const char c : part) {
            if (c == '\0' || c == '\r' || platform::IsFolderSeparator(c)) return false;
        }
        // The last part has no '/' after it, so the step is held to what remains: remove_prefix
        // past the end is undefined.
        rest.remove_prefix(std::min(rest.size(), part.size() + 1));
    }
    return true;
}

// "a/./b//" as "a/b"; "" for the working folder. Under the file system's key.
std::string Spelling(const std::string& folder) {
    std::vector<std::string_view> parts;
    std::string_view rest = folder;
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !platform::IsFolderSeparator(rest[end])) ++end;
        if (const std::string_view part = rest.substr(0, end); !part.empty() && part != ".") parts.push_back(part);
        rest.remove_prefix(std::min(rest.size(), end + 1));
    }
    // Splitting drops the leading separator, so it is put back to keep "/a" apart from "a". A ".."
    // is left as written.
    std::string spelling = !folder.empty() && platform::IsFolderSeparator(folder.front()) ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) spelling.append(i == 0 ? "" : "/").append(parts[i]);
    return platform::FileNameKey(spelling);
}

}  // namespace

std::unordered_set<std::string> ReadRecord(const std::string& folder) {
    platform::FileStart record;
    try {
        record = platform::ReadFileStart(InFolder(folder, kRecordName), kLargestRecord);
    } catch (const platform::FileError&) {
        return {};  // none, or none that can be read: nothing in the folder is taken for the list's
    }
    std::unordered_set<std::string> names;
    std::string_view text = record.bytes;
    const std::size_t headingEnd = text.find('\n');
    // A reading that is not whole could end in the middle of a name, so it counts as no record at
    // all.
    if (!record.whole || headingEnd == std::string_view::npos || text.substr(0, headingEnd) != kRecordHeading) {
        return {};
    }
    text.remove_prefix(headingEnd + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view name = text.substr(0, end);
        if (IsCertificateName(name)) names.emplace(name);
        // The last line may lack its line feed; find then gives npos and the whole rest is
        // consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return names;
}

// A failure before the rename leaves the old record as it was, and the temporary file is deleted.
// A name must hold no line feed, as ReadRecord takes each line for one name.
Status WriteRecord(const std::string& folder, const std::vector<std::string>& names, const std::string& temporary) {
    std::string text(kRecordHeading);
    text += '\n';
    for (const std::string& name : names) text += name + '\n';
    try {
        platform::NewFile file(temporary);
        file.Write(text);
        file.Close();
        platform::HideFile(temporary);
        platform::RenameReplacing(temporary, InFolder(folder, kRecordName));
    } catch (const platform::FileError& error) {
        platform::DeleteFileIgnoringResult(temporary);
        return Problem{error.reason()};
    }
    return {};
}

bool SameFolder(const std::string& a, const std::string& b) {
    const auto named = [](const std::string& folder) { return folder.empty() ? std::string(".") : folder; };
    // Spellings are compared first, which also works for folders not made yet; the disk is asked
    // next, for one folder reached by two different paths.
    return Spelling(a) == Spelling(b) || platform::SameExistingFile(named(a), named(b));
}

TakenNames::TakenNames(const std::string& folder, const std::string& formName, const std::string& listName,
                       const std::vector<std::string>& subfolders)
    : present_(platform::FileNamesIn(folder)), recorded_(ReadRecord(folder)) {
    for (const std::string& subfolder : subfolders) {
        for (const std::string& name : platform::FileNamesIn(InFolder(folder, subfolder))) {
            present_.push_back(subfolder + "/" + name);
        }
    }
    for (const std::string& name : present_) {
        // The record is matched by exact spelling, while the taken names are kept by file system
        // key.
        if (recorded_.count(name) == 0) takenKeys_.insert(platform::FileNameKey(name));
    }
    // Even were the record to name them.
    std::vector<std::string> folders = {""};
    folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    for (const std::string& file : {formName, listName}) {
        if (file.empty() || file == "-") continue;
        for (const std::string& subfolder : folders) {
            if (SameFolder(FolderOf(file), InFolder(folder, subfolder))) {
                // A form "modele.pdf" lying in the subfolder "3B" is entered as "3B/modele.pdf",
                // the same shape as the names in present_.
                takenKeys_.insert(platform::FileNameKey(InFolder(subfolder, FileNameOf(file))));
            }
        }
    }
}

bool TakenNames::IsTaken(std::string_view fileName) const {
    return TemporaryOwner(fileName) || takenKeys_.count(platform::FileNameKey(fileName)) > 0;
}

NameIsUnavailable Unavailable(std::shared_ptr<const TakenNames> taken) {
    // The function shares ownership, so the names live as long as any copy of it.
    return [taken = std::move(taken)](const std::string& fileName) { return taken->IsTaken(fileName); };
}

}  // namespace tamsel
