#include "generation/message_text.h"

namespace tamsel {

std::optional<std::string> LongMessageBeginning(std::string_view utf8) {
    std::size_t characters = 0;
    std::size_t lines = 0;
    std::optional<std::size_t> cut;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // inside a character
        if (!cut && (characters == kLongMessageCharacters || lines == kLongMessageLines)) cut = i;
        ++characters;
        if (byte == '\n') ++lines;
    }
    if (characters <= kLongMessageCharacters && lines <= kLongMessageLines) return std::nullopt;
    std::string beginning(utf8.substr(0, *cut));
    if (!beginning.empty() && beginning.back() == '\n') beginning.pop_back();
    return beginning + "\n…";
}

}  // namespace tamsel
