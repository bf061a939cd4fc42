#pragma once

// The file names of a list's certificates: one per row, named after the
// person, valid on Windows as well as on Linux, never two alike.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "list/list_reader.h"

namespace tamsel {

// A longer name is cut: with the folder it must stay within what Windows and
// the form filler accept in a path.
inline constexpr std::size_t kLongestFileStem = 120;

// "<Nom> <Prénom>" (or the one name given) made fit for a file name: the
// characters Windows refuses become "_", trailing dots and blanks are dropped,
// a name Windows reserves for a device gets a "_" in front, and an empty
// result becomes "diplome-<line>". Without the ".pdf".
std::string CertificateFileStem(const ListRow& row);

// True when a certificate may not take the file name `fileName` ("X.pdf",
// "X (2).pdf" …): a file of the output folder that must be kept has it.
using NameIsUnavailable = std::function<bool(const std::string& fileName)>;

// True when the two are one file name whatever their letter case.
bool SameFileName(std::string_view a, std::string_view b);

// Hands out the names of one list's certificates in list order: the stem
// with ".pdf", then " (2).pdf", " (3).pdf" … for names already handed out,
// whatever their letter case (Windows does not tell "Dupont" from "DUPONT"),
// and for those `unavailable` refuses.
class CertificateNames {
public:
    explicit CertificateNames(NameIsUnavailable unavailable = {});
    std::string Assign(const ListRow& row);

private:
    NameIsUnavailable unavailable_;
    std::unordered_set<std::string> taken_;  // folded names
};

}  // namespace tamsel
