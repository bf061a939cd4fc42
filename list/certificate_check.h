#pragma once

// Whether a PDF file is a certificate that the register says was made: the
// very file (its SHA-256 is a line's), a changed one (it prints a line's
// number and code, but is not that file), or one the register does not know.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/certificate_register.h"

namespace tamsel {

enum class Verdict { Authentic, Modified, Unknown };

struct Verification {
    Verdict verdict = Verdict::Unknown;
    std::optional<RegisterLine> line;  // the register's line it was told by
};

// The file `bytes` against the register's `lines`. A line is printed on a
// file when each of its number and code that it has is one of the file's
// texts, or a whole word of one: a number alone ("12") would otherwise be
// found in any text.
Verification VerifyBytes(std::string_view bytes, const std::vector<RegisterLine>& lines);

// The register of the certificate `file`: "registre.csv" in its folder or
// in the nearest folder above it that has one, as far as `outputFolder`
// when the file lies in it, and never above the start of the name given. A
// folder that is a link is not read nor climbed from, so that the search
// never leaves through a link. None when no folder has a register.
std::optional<std::string> RegisterBeside(const std::string& file, const std::string& outputFolder);

// What the check of `file` says, against the register `registerName`
// (empty: the one beside it), in French, and the program's exit status:
// kAuthenticStatus, kModifiedStatus, kUnknownStatus, or kUncheckedStatus
// when the file or the register cannot be read.
inline constexpr int kAuthenticStatus = 0;
inline constexpr int kModifiedStatus = 1;
inline constexpr int kUnknownStatus = 2;
inline constexpr int kUncheckedStatus = 3;
struct CheckReport {
    int status = kUncheckedStatus;
    std::string text;  // one paragraph, ending with a full stop
};
CheckReport CheckCertificate(const std::string& file, const std::string& registerName, const std::string& outputFolder);

}  // namespace tamsel
