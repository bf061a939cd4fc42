/*
 * Works out a file name for the table's rows before a run and keeps the names current as rows
 * change. A row is first described (stem, group, made or not), then the rows of a group get their
 * names in table order from a fresh CertificateNames, and last the folder spellings are brought
 * into line. rows_ matches the table by index and groups_ holds ascending indices into rows_, so
 * additions, changes and removals must be reported in step with the table. Additions and changes
 * name only the groups they touch again; the other updates go through NameAll.
 */
#include "list/planned_names.h"

#include <algorithm>

namespace tamsel {
namespace {

// "dupont jean (2) (3)" → "dupont jean": a stem and those that end like a
// copy of it, whose names may meet.
std::string GroupOf(const std::string& stem) {
    std::string key = FileNameKey(stem);
    for (;;) {
        const std::size_t open = key.rfind(" (");
        // At least one digit is needed between the brackets, so "dupont ()" and "dupont (bis)"
        // stay whole. The loop takes the endings off from the right, one each time round.
        const bool copyEnding = open != std::string::npos && key.size() > open + 3 && key.back() == ')' &&
                                std::all_of(key.begin() + static_cast<std::ptrdiff_t>(open) + 2, key.end() - 1,
                                            [](char c) { return c >= '0' && c <= '9'; });
        if (!copyEnding) return key;
        key.resize(open);
    }
}

// Rows are visited group by group, so the indices can go back and either end may move: row 7 and
// then row 2 give 2 to 7. Rows in between need not have changed.
void Widen(RenamedRows& renamed, std::size_t index) {
    if (!renamed) {
        renamed.emplace(index, index);
    } else {
        renamed->first = std::min(renamed->first, index);
        renamed->second = std::max(renamed->second, index);
    }
}

}  // namespace

PlannedNames::PlannedNames() : pattern_(NamePattern::Read(kDefaultFileNames, {}).value()) {}

// Leaves fileName empty: the caller has the row named afterwards, or carries its old name over.
PlannedNames::Row PlannedNames::Describe(const TableRow& row, std::size_t index) const {
    const ListRow listRow = ToListRow(row, index);
    Row described;
    described.line = listRow.line;
    described.made = pattern_ && WillBeMade(row);
    // Unmade rows keep their stems too: each group stays small.
    if (pattern_) described.stem = pattern_->Stem(listRow);
    described.group = GroupOf(described.stem);
    return described;
}

void PlannedNames::SetPattern(const std::vector<TableRow>& rows, std::optional<NamePattern> pattern,
                              const UnavailableIn& unavailableIn) {
    pattern_ = std::move(pattern);
    // The order matters: Subfolders reads the stems just described, and naming asks the
    // unavailable_ obtained for those folders.
    Describe(rows);
    unavailable_ = unavailableIn(Subfolders());
    NameAll(rows);
}

std::vector<std::string> PlannedNames::Subfolders() const {
    std::vector<std::string> stems;
    for (const Row& row : rows_) {
        if (row.made) stems.push_back(row.stem);
    }
    return SpellFoldersAlike(stems);
}

// rows_[index] must already carry its new group. Inserting in sorted place keeps the members in
// table order, the order in which names are handed out.
void PlannedNames::Join(std::size_t index) {
    std::vector<std::size_t>& members = groups_[rows_[index].group];
    members.insert(std::lower_bound(members.begin(), members.end(), index), index);
}

// To be called while rows_[index] still carries the group it leaves, and only for a row listed
// there.
void PlannedNames::Leave(std::size_t index) {
    const auto group = groups_.find(rows_[index].group);
    std::vector<std::size_t>& members = group->second;
    members.erase(std::lower_bound(members.begin(), members.end(), index));
    if (members.empty()) groups_.erase(group);
}

RenamedRows PlannedNames::NameAgain(const std::vector<std::string>& groups) {
    RenamedRows renamed;
    for (const std::string& group : groups) {
        const auto found = groups_.find(group);
        if (found == groups_.end()) continue;
        // Names handed out are not remembered between calls, so a whole group is named again even
        // when one row changed: unticking the first "Dupont" can free its name for the second.
        CertificateNames names(unavailable_);
        for (const std::size_t index : found->second) {
            Row& row = rows_[index];
            std::string fileName = row.made ? names.AssignStem(row.stem) : std::string();
            if (fileName == row.fileName) continue;
            row.fileName = std::move(fileName);
            Widen(renamed, index);
        }
    }
    // A changed row may be the one that sets a folder's spelling for rows of other groups, so this
    // goes over the whole table.
    SpellFolders(renamed);
    return renamed;
}

// As the run spells them: each folder as its first row made does ("3b" and
// "3B" are one folder on Windows).
void PlannedNames::SpellFolders(RenamedRows& renamed) {
    if (!pattern_ || !pattern_->MakesFolders()) return;
    // The views point into the stems of rows_, which must not change during the loop; only
    // fileName is rewritten. With "3b/Dupont" first and "3B/Martin" after it, the second file name
    // comes to start with "3b/".
    std::unordered_map<std::string, std::string_view> spellings;  // a folder's key -> its first spelling
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const std::size_t slash = row.stem.rfind('/');
        if (row.fileName.empty() || slash == std::string::npos) continue;
        const std::string_view own(row.stem.data(), slash);
        const std::string_view spelling = spellings.try_emplace(FileNameKey(own), own).first->second;
        // The name's folder, as spelled last time.
        const std::size_t named = row.fileName.rfind('/');
        if (std::string_view(row.fileName).substr(0, named) == spelling) continue;
        row.fileName.replace(0, named, spelling);
        Widen(renamed, i);
    }
}

void PlannedNames::Describe(const std::vector<TableRow>& rows) {
    rows_.clear();
    groups_.clear();
    rows_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows_.push_back(Describe(rows[i], i));
}

void PlannedNames::Reset(const std::vector<TableRow>& rows) {
    Describe(rows);
    NameAll(rows);
}

RenamedRows PlannedNames::RowsAppended(const std::vector<TableRow>& rows) {
    std::vector<std::string> touched;
    // rows_.size() is still the count before the addition. New indices are higher than the old
    // ones, so push_back keeps a group in table order without Join.
    for (std::size_t i = rows_.size(); i < rows.size(); ++i) {
        rows_.push_back(Describe(rows[i], i));
        groups_[rows_[i].group].push_back(i);
        touched.push_back(rows_[i].group);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return NameAgain(touched);
}

RenamedRows PlannedNames::RowsChanged(const std::vector<TableRow>& rows, const std::vector<std::size_t>& indices) {
    std::vector<std::string> touched;
    for (const std::size_t index : indices) {
        Row described = Describe(rows[index], index);
        // The old name goes along so that NameAgain can tell whether the row is really renamed.
        described.fileName = std::move(rows_[index].fileName);
        // The group left is named again as well as the one joined, since the row may free a name
        // there.
        touched.push_back(rows_[index].group);
        if (described.group != rows_[index].group) {
            Leave(index);
            rows_[index] = std::move(described);
            Join(index);
            touched.push_back(rows_[index].group);
        } else {
            rows_[index] = std::move(described);
        }
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return NameAgain(touched);
}

void PlannedNames::RowsRemoved(const std::vector<TableRow>& rows, std::vector<std::size_t> removed) {
    // `removed` is matched by a single forward pass, which needs it sorted and without repeats: a
    // repeated index would never match again and would hide the ones after it.
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    std::size_t kept = 0;
    for (std::size_t i = 0, next = 0; i < rows_.size(); ++i) {
        if (next < removed.size() && removed[next] == i) {
            ++next;
        } else {
            rows_[kept++] = std::move(rows_[i]);
        }
    }
    rows_.resize(kept);
    // Removal shifts the places of later rows, so the indices in groups_ no longer hold and are
    // built anew.
    NameAll(rows);
}

void PlannedNames::SetUnavailable(const std::vector<TableRow>& rows, NameIsUnavailable unavailable) {
    unavailable_ = std::move(unavailable);
    NameAll(rows);
}

void PlannedNames::NameAll(const std::vector<TableRow>& rows) {
    groups_.clear();
    std::vector<std::string> all;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // A row without a line of the file is numbered by its place, which
        // moved: an empty name becomes "diplome-<line>".
        if (RowLine(rows[i], i) != row.line) row = Describe(rows[i], i);
        std::vector<std::size_t>& members = groups_[row.group];
        // An empty list means the group is met for the first time, so it goes into `all` just
        // once.
        if (members.empty()) all.push_back(row.group);
        members.push_back(i);
        row.fileName.clear();
    }
    NameAgain(all);
}

}  // namespace tamsel
