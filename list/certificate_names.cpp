#include "list/certificate_names.h"

#include "generation/name_text.h"

namespace tamsel {
namespace {

// The two names made ready by `ready`, joined by one space.
std::string Joined(const ListRow& row, std::string (*ready)(std::string_view)) {
    std::string name = ready(row.familyName());
    const std::string firstName = ready(row.firstName());
    if (!name.empty() && !firstName.empty()) name += ' ';
    return name + firstName;
}

}  // namespace

std::string FullName(const ListRow& row) { return Joined(row, CleanName); }

std::string NameStem(const ListRow& row) {
    // The name as the certificate reads, in the letters typed rather than the
    // characters the form borrows for some of them (Δ, not the increment sign).
    return FileNamePart(Joined(row, TidyName));
}

std::string CertificateFileStem(const ListRow& row) { return CertificateFileStem(NameStem(row), row.line); }

std::string CertificateFileStem(const std::string& nameStem, std::size_t line) {
    return nameStem.empty() ? "diplome-" + std::to_string(line) : nameStem;
}

CertificateNames::CertificateNames(NameIsUnavailable unavailable) : unavailable_(std::move(unavailable)) {}

std::string CertificateNames::Assign(const ListRow& row) { return AssignStem(CertificateFileStem(row)); }

std::string CertificateNames::AssignStem(const std::string& stem) {
    const std::string stemKey = FileNameKey(stem);
    // Numbers below this one were taken already, and taken names stay taken.
    unsigned long& number = nextNumber_.try_emplace(stemKey, 1).first->second;
    for (;; ++number) {
        const std::string ending = number == 1 ? ".pdf" : " (" + std::to_string(number) + ").pdf";
        if (taken_.contains(stemKey + ending)) continue;
        std::string name = stem + ending;
        if (unavailable_ && unavailable_(name)) continue;
        taken_.insert(stemKey + ending);
        ++number;
        return name;
    }
}

}  // namespace tamsel
