#include "pdf/pdf_strings.h"

#include <algorithm>
#include <optional>

#include "generation/utf8.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_objects.h"

namespace tamsel::pdf {
namespace {

// A stream inflated larger than this is no drawing of a certificate.
constexpr std::size_t kLargestStream = std::size_t{32} << 20;

// One past the end of the string token that starts at `at` ('(' or '<'); npos
// when it does not end.
std::size_t StringEnd(std::string_view bytes, std::size_t at) {
    if (bytes[at] == '<') {
        const std::size_t end = bytes.find('>', at);
        return end == std::string_view::npos ? end : end + 1;
    }
    return LiteralStringEnd(bytes, at);
}

// Adds the texts of the strings of `bytes`, objects or drawing operators.
void CollectStrings(std::string_view bytes, std::vector<std::string>& texts) {
    bool inArray = false;
    bool arrayHasText = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        const bool dictionary = c == '<' && i + 1 < bytes.size() && bytes[i + 1] == '<';
        if (c == '%') {
            i = bytes.find_first_of("\r\n", i);
            continue;
        }
        if (c == '(' || (c == '<' && !dictionary)) {
            const std::size_t end = StringEnd(bytes, i);
            if (end == std::string_view::npos) return;
            const std::string text = EncodeUtf8(TextOf(Token(std::string(bytes.substr(i, end - i)))));
            if (inArray && arrayHasText) {
                texts.back() += text;
            } else {
                texts.push_back(text);
            }
            arrayHasText = inArray;
            i = end;
            continue;
        }
        if (c == '[' || c == ']') {
            inArray = c == '[';
            arrayHasText = false;
        }
        i += dictionary ? 2 : 1;
    }
}

// Where the data of the stream whose keyword "stream" ends at `at` starts:
// after its line end.
std::size_t DataStart(std::string_view bytes, std::size_t at) {
    if (bytes.substr(at, 2) == "\r\n") return at + 2;
    return at < bytes.size() && (bytes[at] == '\n' || bytes[at] == '\r') ? at + 1 : at;
}

}  // namespace

std::vector<std::string> StringTexts(std::string_view bytes) {
    std::vector<std::string> texts;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t keyword = bytes.find("stream", at);
        while (keyword != std::string_view::npos && keyword >= 3 && bytes.substr(keyword - 3, 3) == "end") {
            keyword = bytes.find("stream", keyword + 6);
        }
        if (keyword == std::string_view::npos) break;
        CollectStrings(bytes.substr(at, keyword - at), texts);
        const std::size_t start = DataStart(bytes, keyword + 6);
        const std::size_t end = std::min(bytes.find("endstream", start), bytes.size());
        const std::string_view data = bytes.substr(start, end - start);
        if (const std::optional<std::string> inflated = Inflated(data, kLargestStream)) {
            CollectStrings(*inflated, texts);
        } else {
            CollectStrings(data, texts);
        }
        at = end == bytes.size() ? end : end + 9;
    }
    if (at < bytes.size()) CollectStrings(bytes.substr(at), texts);
    return texts;
}

}  // namespace tamsel::pdf
