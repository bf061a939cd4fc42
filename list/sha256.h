#pragma once

// The SHA-256 digest, by which the register tells a certificate it lists
// from a changed copy.

#include <string>
#include <string_view>

namespace tamsel {

// The digest of `bytes`, in 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace tamsel
