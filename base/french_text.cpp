/*
 * Puts names between guillemets and capitalises reasons.
 */
#include "base/french_text.h"

namespace tamsel {

std::string Quoted(std::string_view name) { return "« " + std::string(name) + " »"; }

std::string AsSentence(std::string reason) {
    // Only ASCII letters change; an accented first letter, several bytes in UTF-8, stays.
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return reason;
}

}  // namespace tamsel
