#pragma once

// What a name field keeps of a pasted text, as the single-line edit of
// Windows keeps it and the Linux fields are held to: the text is pasted
// after the first two characters of "Duont". Texts in UTF-8.

#include <vector>

namespace tamsel::test {

struct PastedLine {
    const char* label;
    const char* pasted;
    const char* kept;
};

inline const std::vector<PastedLine>& PastedLines() {
    static const std::vector<PastedLine> lines = {
        {"CrLf", "p\r\nsuite\r\nfin", "Dupont"}, {"LineFeed", "p\nsuite", "Dupont"},
        {"LineBreakFirst", "\r\np", "Duont"},    {"LoneCarriageReturnStays", "p\rq", "Dup\rqont"},
        {"OneLine", "p\u00A0", "Dup\u00A0ont"},
    };
    return lines;
}

}  // namespace tamsel::test
