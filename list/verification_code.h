#pragma once

// The code of each certificate of a coded run: random, written in
// Crockford's base-32 (digits and capitals without I, L, O, U), ending with
// its check character, grouped by four for reading: "7K3M-Q9XD-2B4H-R8VW".

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tamsel {

// The field the code fills, and its name in the patterns ({code}).
inline constexpr const char* kCodeField = "Code";

// Fills the bytes with random ones; throws platform::FileError when the
// system cannot give them.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;

// The system's generator (platform::FillRandomBytes).
void SystemRandom(std::span<std::uint8_t> bytes);

// The code's random part, in characters of five bits: 75 bits.
inline constexpr std::size_t kCodeCharacters = 15;

// A new code from `random`: 15 random characters and the check character.
std::string NewVerificationCode(const RandomSource& random);

// The check character of `characters` (Crockford's base-32 characters, no
// separators): their value modulo 37, one of the 32 characters or * ~ $ = U.
char CheckCharacter(std::string_view characters);

// True when `code` is a whole code, its check character right: read as
// typed back, regardless of case, of the dashes and spaces, with I and L
// for 1 and O for 0.
bool IsWholeCode(std::string_view code);

}  // namespace tamsel
