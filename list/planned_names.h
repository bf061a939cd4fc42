#pragma once

// The file names shown in a list window before a run, kept up to date as
// the rows change, at the cost of the rows a change can rename rather than
// of the whole table.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "list/certificate_names.h"
#include "list/list_table.h"
#include "list/name_pattern.h"

namespace tamsel {

// The rows that a change renamed, the first and the last; no value when none.
using RenamedRows = std::optional<std::pair<std::size_t, std::size_t>>;

// The name each row of a table is to get, as the engine hands them out over
// the rows that will be made (CertificateNames, in table order); empty for the
// other rows. Only stems that are alike but for " (n)" endings can take one
// another's names ("Dupont (2)" and a second "Dupont"): a change names again
// the rows of the stems it touched, and no other.
class PlannedNames {
public:
    // Named by the default pattern until told otherwise.
    PlannedNames();

    // What a row may not be named in the output folder whose `subfolders`
    // the names go into.
    using UnavailableIn = std::function<NameIsUnavailable(const std::vector<std::string>& subfolders)>;
    // Names every row again by `pattern` ("3B/Dupont Jean.pdf"), passing
    // over the names `unavailableIn` refuses for its folders; no row is named
    // without a pattern (one the list cannot fill).
    void SetPattern(const std::vector<TableRow>& rows, std::optional<NamePattern> pattern,
                    const UnavailableIn& unavailableIn);
    // Names every row of `rows`, as after the table was filled anew.
    void Reset(const std::vector<TableRow>& rows);
    // After rows were added at the end of `rows`.
    RenamedRows RowsAppended(const std::vector<TableRow>& rows);
    // After the names or the tick of the rows at `indices` changed.
    RenamedRows RowsChanged(const std::vector<TableRow>& rows, const std::vector<std::size_t>& indices);
    // After the rows that were at `removed` were taken out of the table.
    void RowsRemoved(const std::vector<TableRow>& rows, std::vector<std::size_t> removed);
    // Names every row again, passing over the names `unavailable` refuses
    // (those of the output folder's files that must be kept).
    void SetUnavailable(const std::vector<TableRow>& rows, NameIsUnavailable unavailable);

    const std::string& operator[](std::size_t index) const { return rows_[index].fileName; }
    // The folders of the output folder that the names go into ("3B"), each
    // once, in the order of their first row.
    std::vector<std::string> Subfolders() const;

private:
    struct Row {
        std::size_t line = 0;  // RowLine
        std::string stem;      // the pattern's Stem
        std::string group;     // the key of the stem without its " (n)" endings
        bool made = false;     // WillBeMade
        std::string fileName;
    };

    Row Describe(const TableRow& row, std::size_t index) const;
    void Describe(const std::vector<TableRow>& rows);
    void NameAll(const std::vector<TableRow>& rows);
    void Join(std::size_t index);
    void Leave(std::size_t index);
    RenamedRows NameAgain(const std::vector<std::string>& groups);
    void SpellFolders(RenamedRows& renamed);

    std::optional<NamePattern> pattern_;
    NameIsUnavailable unavailable_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::vector<std::size_t>> groups_;  // group -> its rows, in table order
};

}  // namespace tamsel
