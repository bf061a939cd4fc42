#include "list/certificate_names.h"

#include <algorithm>
#include <iterator>

#include "folders/file_name_folding.h"
#include "generation/name_text.h"
#include "generation/utf8.h"
#include "platform/platform.h"

namespace tamsel {
namespace {

// The longest a copy's number and the extension make a name longer.
constexpr std::string_view kLongestEnding = " (4294967295).pdf";

bool RefusedByWindows(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) ||
           std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos;
}

// The letter as Windows compares it, whatever its case.
char32_t FoldedLetter(char32_t c) {
    const auto after = std::upper_bound(std::begin(kFileNameFolding), std::end(kFileNameFolding), c,
                                        [](char32_t value, const FoldingRun& run) { return value < run.first; });
    if (after == std::begin(kFileNameFolding)) return c;
    const FoldingRun& run = *std::prev(after);
    if (c > run.last || (c - run.first) % char32_t{run.step} != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// Windows drops the dots and blanks that end a name.
std::string_view WithoutTrailingDotsAndBlanks(std::string_view name) {
    const std::size_t end = name.find_last_not_of(". ");
    return name.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// CON, NUL, COM1 … name devices on Windows, with any extension.
bool IsReservedOnWindows(std::string_view stem) {
    static constexpr std::string_view kDevices[] = {
        "con",  "prn",  "aux",  "nul",  "conin$", "conout$", "com0", "com1", "com2", "com3", "com4",
        "com5", "com6", "com7", "com8", "com9",   "com¹",    "com²", "com³", "lpt0", "lpt1", "lpt2",
        "lpt3", "lpt4", "lpt5", "lpt6", "lpt7",   "lpt8",    "lpt9", "lpt¹", "lpt²", "lpt³"};
    std::string_view base = stem.substr(0, stem.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    return std::find(std::begin(kDevices), std::end(kDevices), FileNameKey(base)) != std::end(kDevices);
}

// The name with "_" for each character Windows refuses, cut between two
// characters so that the longest ending still fits in a file name.
std::string FittingName(const std::string& name) {
    const std::size_t room = platform::LongestFileName() - kLongestEnding.size();
    std::string fitting;
    std::size_t used = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c = NextCodePoint(name, pos);
        if (RefusedByWindows(c)) c = U'_';
        used += platform::FileNameUnits(c);
        if (used > room) break;
        AppendUtf8(fitting, c);
    }
    return fitting;
}

// The two names made ready by `ready`, joined by one space.
std::string Joined(const ListRow& row, std::string (*ready)(std::string_view)) {
    std::string name = ready(row.familyName());
    const std::string firstName = ready(row.firstName());
    if (!name.empty() && !firstName.empty()) name += ' ';
    return name + firstName;
}

}  // namespace

std::string FullName(const ListRow& row) { return Joined(row, CleanName); }

std::string FileNamePart(const std::string& text) {
    std::string part = FittingName(text);
    part.resize(WithoutTrailingDotsAndBlanks(part).size());
    return !part.empty() && IsReservedOnWindows(part) ? "_" + part : part;
}

std::string NameStem(const ListRow& row) {
    // The name as the certificate reads, in the letters typed rather than the
    // characters the form borrows for some of them (Δ, not the increment sign).
    return FileNamePart(Joined(row, TidyName));
}

std::string CertificateFileStem(const ListRow& row) { return CertificateFileStem(NameStem(row), row.line); }

std::string CertificateFileStem(const std::string& nameStem, std::size_t line) {
    return nameStem.empty() ? "diplome-" + std::to_string(line) : nameStem;
}

bool SameFileName(std::string_view a, std::string_view b) {
    a = WithoutTrailingDotsAndBlanks(a);
    b = WithoutTrailingDotsAndBlanks(b);
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        if (FoldedLetter(NextCodePoint(a, inA)) != FoldedLetter(NextCodePoint(b, inB))) return false;
    }
    return inA == a.size() && inB == b.size();
}

std::string FileNameKey(std::string_view name) {
    name = WithoutTrailingDotsAndBlanks(name);
    std::string key;
    key.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) AppendUtf8(key, FoldedLetter(NextCodePoint(name, pos)));
    return key;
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
