#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace tamsel::platform {
namespace {

std::wstring ToUtf16(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

std::string ToUtf8(const std::wstring& utf16) {
    const int size = static_cast<int>(utf16.size());
    std::string text(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    return text;
}

}  // namespace

std::string ComposeUnicode(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    const std::wstring text = ToUtf16(utf8);
    const int size = static_cast<int>(text.size());
    // The first length is an estimate; the system says when it was too small.
    int length = NormalizeString(NormalizationC, text.data(), size, nullptr, 0);
    for (int attempt = 0; attempt < 4 && length > 0; ++attempt) {
        std::wstring composed(static_cast<std::size_t>(length), L'\0');
        const int written = NormalizeString(NormalizationC, text.data(), size, composed.data(), length);
        if (written > 0) {
            composed.resize(static_cast<std::size_t>(written));
            return ToUtf8(composed);
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        length *= 2;
    }
    return utf8;
}

}  // namespace tamsel::platform
