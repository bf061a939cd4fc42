#include "list/verification_code.h"

#include <array>
#include <optional>

#include "platform/platform.h"

namespace tamsel {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The check character's alphabet: the 32, then five more, so that the
// modulo is the prime 37 and a changed character or two swapped ones are
// always told.
constexpr std::string_view kCheckAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U";

// The value of a character as typed back; none for one of no value.
std::optional<unsigned> ValueOf(char typed) {
    char c = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    if (c == 'I' || c == 'L') c = '1';
    if (c == 'O') c = '0';
    const std::size_t at = kAlphabet.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<unsigned>(at);
}

}  // namespace

void SystemRandom(std::span<std::uint8_t> bytes) { platform::FillRandomBytes(bytes.data(), bytes.size()); }

std::string NewVerificationCode(const RandomSource& random) {
    std::array<std::uint8_t, kCodeCharacters> bytes{};
    random(bytes);
    std::string characters;
    for (const std::uint8_t byte : bytes) characters += kAlphabet[byte % 32];  // 256 is 8 times 32: no bias
    characters += CheckCharacter(characters);
    std::string grouped;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0 && i % 4 == 0) grouped += '-';
        grouped += characters[i];
    }
    return grouped;
}

char CheckCharacter(std::string_view characters) {
    unsigned remainder = 0;
    for (const char c : characters) remainder = (remainder * 32 + ValueOf(c).value_or(0)) % 37;
    return kCheckAlphabet[remainder];
}

bool IsWholeCode(std::string_view code) {
    std::string characters;
    for (const char c : code) {
        if (c == '-' || c == ' ') continue;
        characters += c;
    }
    if (characters.size() != kCodeCharacters + 1) return false;
    const std::string_view body = std::string_view(characters).substr(0, kCodeCharacters);
    for (const char c : body) {
        if (!ValueOf(c)) return false;
    }
    char check = characters.back();
    if (check >= 'a' && check <= 'z') check = static_cast<char>(check - 'a' + 'A');
    if (const std::optional<unsigned> value = ValueOf(check)) check = kAlphabet[*value];
    return check == CheckCharacter(body);
}

}  // namespace tamsel
