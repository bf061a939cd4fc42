#include "list/certificate_names.h"

#include <array>
#include <string_view>

#include "generation/name_text.h"
#include "generation/utf8.h"

namespace tamsel {
namespace {

bool RefusedByWindows(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) ||
           std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos;
}

char32_t LowerCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c < 0x180) {  // Latin Extended-A: pairs, capital first, except where the pairing shifts
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x178) return 0xFF;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 1) == oddCapitals ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::string Folded(std::string_view name) {
    std::string key;
    for (const char32_t c : DecodeUtf8(name)) AppendUtf8(key, LowerCase(c));
    return key;
}

// CON, NUL, COM1 … name devices on Windows, with any extension.
bool IsReservedOnWindows(std::string_view stem) {
    static constexpr std::array<std::string_view, 22> kDevices = {
        "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
        "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    std::string base = Folded(stem.substr(0, stem.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const std::string_view device : kDevices) {
        if (base == device) return true;
    }
    return false;
}

}  // namespace

std::string CertificateFileStem(const ListRow& row) {
    // The names as the form receives them, so that the file is named as the certificate reads.
    std::string name = CleanName(row.familyName);
    const std::string firstName = CleanName(row.firstName);
    if (!name.empty() && !firstName.empty()) name += ' ';
    name += firstName;

    std::string stem;
    std::size_t characters = 0;
    for (const char32_t c : DecodeUtf8(name)) {
        if (++characters > kLongestFileStem) break;
        AppendUtf8(stem, RefusedByWindows(c) ? U'_' : c);
    }
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();
    if (stem.empty()) return "diplome-" + std::to_string(row.line);
    return IsReservedOnWindows(stem) ? "_" + stem : stem;
}

bool SameFileName(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

CertificateNames::CertificateNames(NameIsUnavailable unavailable) : unavailable_(std::move(unavailable)) {}

std::string CertificateNames::Assign(const ListRow& row) {
    const std::string stem = CertificateFileStem(row);
    std::string name = stem + ".pdf";
    for (int copy = 2; !taken_.insert(Folded(name)).second || (unavailable_ && unavailable_(name)); ++copy) {
        name = stem + " (" + std::to_string(copy) + ").pdf";
    }
    return name;
}

}  // namespace tamsel
