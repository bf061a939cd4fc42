#pragma once

// The file names of a list's certificates: one per row, named after the
// person, valid on Windows as well as on Linux, never two alike.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "folders/file_names.h"
#include "list/list_reader.h"

namespace tamsel {

// The name the certificate bears: the two names as the form receives them,
// joined by one space; a missing name leaves no space.
std::string FullName(const ListRow& row);

// The full name made fit for a file name: the characters Windows refuses
// become "_", trailing dots and blanks are dropped, a name Windows reserves
// for a device gets a "_" in front, and a name too long for the system is cut
// between characters, leaving room for " (n).pdf". Without the ".pdf"; empty
// when nothing is left of the name.
std::string NameStem(const ListRow& row);

// NameStem, or "diplome-<line>" when nothing is left of the name.
std::string CertificateFileStem(const ListRow& row);
// The same for the row of line `line` whose NameStem is `nameStem`.
std::string CertificateFileStem(const std::string& nameStem, std::size_t line);

// Hands out the names of one list's certificates in list order: the stem
// with ".pdf", then " (2).pdf", " (3).pdf" … for names already handed out or
// unavailable. Each name costs about the same however many came before.
class CertificateNames {
public:
    explicit CertificateNames(NameIsUnavailable unavailable = {});

    std::string Assign(const ListRow& row);
    // The name for a stem of CertificateFileStem.
    std::string AssignStem(const std::string& stem);

private:
    NameIsUnavailable unavailable_;
    std::unordered_set<std::string> taken_;                      // keys of the names handed out
    std::unordered_map<std::string, unsigned long> nextNumber_;  // stem's key -> its next number (1: no number)
};

}  // namespace tamsel
