#pragma once

// The register of the certificates a numbered or coded run made, in the
// output folder: "registre.csv", UTF-8 with a byte-order mark, cells
// separated by ";", which a French spreadsheet opens as it is. One line per
// certificate, run after run; it is rewritten whole, as a new file then
// renamed, so that a killed run leaves every earlier line and never half of one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

inline constexpr const char* kRegisterName = "registre.csv";

// A line's state: reserved before the rows, then made, not made (its number
// is not given again), or made again since under its file name.
inline constexpr const char* kPlannedState = "en cours";
inline constexpr const char* kMadeState = "fait";
inline constexpr const char* kNotMadeState = "non fait";
inline constexpr const char* kReplacedState = "remplacé";

struct RegisterLine {
    std::string number;
    std::string code;
    std::string familyName;
    std::string firstName;
    std::string otherColumns;  // "Classe : 3B, Mention : Bien"
    std::string dateText;
    std::string file;  // under the output folder, "3B/Dupont Jean.pdf"
    std::string sha256;
    std::string madeAt;  // "2027-01-04T14:05:09", local time
    std::string state;

    bool operator==(const RegisterLine&) const = default;
};

// The register's whole text for `lines`.
std::string RegisterText(const std::vector<RegisterLine>& lines);

// The lines of a register's text; none when `text` is not a register's
// (another file of that name: the problem then says so).
Result<std::vector<RegisterLine>> ReadRegisterText(std::string_view text);

// The lines of the register `name`; the problem, a French phrase naming it,
// when it cannot be read (a link is not) or is some other file.
Result<std::vector<RegisterLine>> ReadRegisterFile(const std::string& name);

// The register of `folder`: no line when there is none; the problem, a
// French phrase naming it, when it cannot be read or is some other file,
// which is the user's and is never written over.
Result<std::vector<RegisterLine>> ReadRegister(const std::string& folder);

// Makes `lines` the register of `folder`: written to the new file
// `temporary`, in that folder, then renamed over it in one step. The
// problem's reason is the system's.
Status WriteRegister(const std::string& folder, const std::vector<RegisterLine>& lines, const std::string& temporary);

// `secondsSinceEpoch` in local time as "2027-01-04T14:05:09".
std::string IsoLocalTime(std::int64_t secondsSinceEpoch);

}  // namespace tamsel
