#include "folders/output_folder.h"

#include <algorithm>

#include "folders/folder_claim.h"
#include "folders/paths.h"
#include "generation/utf8.h"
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
        if (part.empty() || part == "." || part == ".." || part == ".pdf") return false;
        for (const char c : part) {
            if (c == '\0' || c == '\r' || platform::IsFolderSeparator(c)) return false;
        }
        rest.remove_prefix(std::min(rest.size(), part.size() + 1));
    }
    return true;
}

// The folders of `folder`'s path, "" and "." left out.
std::vector<std::string_view> PathParts(std::string_view folder) {
    std::vector<std::string_view> parts;
    while (!folder.empty()) {
        std::size_t end = 0;
        while (end < folder.size() && !platform::IsFolderSeparator(folder[end])) ++end;
        if (const std::string_view part = folder.substr(0, end); !part.empty() && part != ".") parts.push_back(part);
        folder.remove_prefix(std::min(folder.size(), end + 1));
    }
    return parts;
}

// `parts` from `from` to `to` joined by '/', after `start`.
std::string Joined(std::string start, const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) start.append(i == from ? "" : "/").append(parts[i]);
    return start;
}

// "a/./b//" as "a/b"; "" for the working folder. Under the file system's key.
std::string Spelling(const std::string& folder) {
    const std::vector<std::string_view> parts = PathParts(folder);
    const std::string root = !folder.empty() && platform::IsFolderSeparator(folder.front()) ? "/" : "";
    return platform::FileNameKey(Joined(root, parts, 0, parts.size()));
}

}  // namespace

std::unordered_set<std::string> ReadRecord(const std::string& folder) {
    platform::FileStart record;
    try {
        record = platform::ReadRegularFileStart(InFolder(folder, kRecordName), kLargestRecord);
    } catch (const platform::FileError&) {
        // None, or none that can be read (a named pipe would keep the run
        // waiting): nothing in the folder is taken for the list's.
        return {};
    }
    std::unordered_set<std::string> names;
    std::string_view text = record.bytes;
    const std::size_t headingEnd = text.find('\n');
    if (!record.whole || headingEnd == std::string_view::npos || text.substr(0, headingEnd) != kRecordHeading) {
        return {};
    }
    text.remove_prefix(headingEnd + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view name = text.substr(0, end);
        if (IsCertificateName(name)) names.emplace(name);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return names;
}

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

bool SameFile(const std::string& a, const std::string& b) {
    return platform::SameExistingFile(a, b) ||
           (SameFileName(FileNameOf(a), FileNameOf(b)) && SameFolder(FolderOf(a), FolderOf(b)));
}

std::optional<std::string> PathUnder(const std::string& outputFolder, const std::string& folder) {
    const std::vector<std::string_view> parts = PathParts(folder);
    const std::string root = !folder.empty() && platform::IsFolderSeparator(folder.front()) ? "/" : "";
    // The longest start of the path that is the output folder: it may be
    // spelled otherwise, or reached through a link.
    for (std::size_t end = parts.size() + 1; end-- > 0;) {
        if (!SameFolder(Joined(root, parts, 0, end), outputFolder)) continue;
        if (std::find(parts.begin() + static_cast<std::ptrdiff_t>(end), parts.end(), "..") != parts.end()) break;
        return Joined("", parts, end, parts.size());
    }
    return std::nullopt;
}

bool IsTamselsOwnName(std::string_view fileName) {
    static const std::string ownKey = FileNameKey(".tamsel");
    return FileNameKey(fileName).starts_with(ownKey);
}

bool SameFolder(const std::string& a, const std::string& b) {
    const auto named = [](const std::string& folder) { return folder.empty() ? std::string(".") : folder; };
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
        if (recorded_.count(name) == 0) takenKeys_.insert(platform::FileNameKey(name));
    }
    // Even were the record to name them.
    std::vector<std::string> folders = {""};
    folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    for (const std::string& file : {formName, listName}) {
        if (file.empty() || file == "-") continue;
        for (const std::string& subfolder : folders) {
            if (SameFolder(FolderOf(file), InFolder(folder, subfolder))) {
                takenKeys_.insert(platform::FileNameKey(InFolder(subfolder, FileNameOf(file))));
            }
        }
    }
}

bool TakenNames::IsTaken(std::string_view fileName) const {
    return TemporaryOwner(fileName) || takenKeys_.count(platform::FileNameKey(fileName)) > 0;
}

NameIsUnavailable Unavailable(std::shared_ptr<const TakenNames> taken) {
    return [taken = std::move(taken)](const std::string& fileName) { return taken->IsTaken(fileName); };
}

}  // namespace tamsel
