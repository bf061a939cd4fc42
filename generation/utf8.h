#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// The code points of a UTF-8 text. Each byte that does not start a well-formed
// sequence (overlong forms and surrogates included) becomes U+FFFD, so any
// byte string decodes.
std::u32string DecodeUtf8(std::string_view text);

// True when `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace tamsel
