#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamsel::test {

// A name of the corpus in tests/data/names and the language it is from.
struct CorpusName {
    std::string language;
    std::string name;
};

// A corpus file: a name a line under "[language]" headers; "#" starts a comment.
std::vector<CorpusName> ReadCorpus(const std::filesystem::path& file);

// The text of a pasted-names line: \uXXXX, \t, \r, \n and \\ read back.
std::string Unescaped(const std::string& text);

}  // namespace tamsel::test
