/*
 * Reads the name lists the tests run over and turns backslash escapes into characters; ReadCorpus
 * leaves the escapes as written, so a caller that wants them decoded passes the text to Unescaped
 * itself.
 */
#include "tests/posix/name_corpus.h"

#include <fstream>

#include "generation/utf8.h"

namespace tamsel::test {

std::vector<CorpusName> ReadCorpus(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<CorpusName> names;
    std::string language;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // A header holds for the names after it until the next header; names before the first
            // one get an empty language.
            language = line.substr(1, line.size() - 2);
        } else {
            names.push_back({language, line});
        }
    }
    return names;
}

std::string Unescaped(const std::string& text) {
    std::u32string result;
    const std::u32string escaped = DecodeUtf8(text);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (escaped[i] != U'\\' || i + 1 == escaped.size()) {
            result += escaped[i];
            continue;
        }
        switch (escaped[++i]) {
            case U't': result += U'\t'; break;
            case U'r': result += U'\r'; break;
            case U'n': result += U'\n'; break;
            case U'u':
                result += static_cast<char32_t>(std::stoul(EncodeUtf8(escaped.substr(i + 1, 4)), nullptr, 16));
                i += 4;
                break;
            default: result += escaped[i]; break;
        }
    }
    return EncodeUtf8(result);
}

}  // namespace tamsel::test
