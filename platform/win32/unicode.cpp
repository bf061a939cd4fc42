/*
 * Brings UTF-8 text into composed form (NFC), where "e" and a combining acute accent become one
 * "é"; text that cannot be normalised comes back unchanged.
 */
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {

std::string ComposeUnicode(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    const std::wstring text = Widen(utf8);
    const int size = static_cast<int>(text.size());
    // The first length is an estimate; the system says when it was too small.
    int length = NormalizeString(NormalizationC, text.data(), size, nullptr, 0);
    // An estimate of 10 is tried as 10, 20, 40 and 80 before giving up.
    for (int attempt = 0; attempt < 4 && length > 0; ++attempt) {
        std::wstring composed(static_cast<std::size_t>(length), L'\0');
        const int written = NormalizeString(NormalizationC, text.data(), size, composed.data(), length);
        if (written > 0) {
            composed.resize(static_cast<std::size_t>(written));
            return Narrow(composed);
        }
        // A larger buffer cures no other error, such as invalid text.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        length *= 2;
    }
    return utf8;
}

}  // namespace tamsel::platform
