#include "generation/message_text.h"

#include "generation/utf8.h"

namespace tamsel {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// 935424 as "935 424", grouped by thousands with no-break spaces.
std::string GroupedDigits(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, "\u00A0");
    return digits;
}

}  // namespace

std::string ReportText(std::string_view bytes) {
    if (bytes.size() <= kReportLimitBytes) return ToDisplayUtf8(bytes);
    // A UTF-8 sequence is at most four bytes: backing up over three
    // continuation bytes reaches its lead. Text in a one-byte encoding loses
    // at most three characters more to the note.
    std::size_t cut = kReportLimitBytes;
    while (cut > kReportLimitBytes - 3 && IsContinuationByte(bytes[cut])) --cut;
    if (IsContinuationByte(bytes[cut])) cut = kReportLimitBytes;
    const std::size_t leftOut = bytes.size() - cut;
    const std::string note = leftOut == 1 ? "l’octet suivant n’est pas affiché."
                                          : "les " + GroupedDigits(leftOut) + " octets suivants ne sont pas affichés.";
    return ToDisplayUtf8(bytes.substr(0, cut)) + "\n\n[…] Texte trop long : " + note;
}

bool FitsPlainMessageBox(std::string_view utf8) {
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.remove_suffix(1);
    std::size_t lines = 1;
    std::size_t lineCharacters = 0;
    for (const char c : utf8) {
        if (c == '\n') {
            if (++lines > kPlainBoxLines) return false;
            lineCharacters = 0;
        } else if (c != '\r' && !IsContinuationByte(c) && ++lineCharacters > kPlainBoxLineCharacters) {
            return false;
        }
    }
    return true;
}

}  // namespace tamsel
