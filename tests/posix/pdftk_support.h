#pragma once

#include <map>
#include <string>

namespace tamsel::test {

// The standard output of a shell command.
std::string Capture(const std::string& command);

// `word` as one word for the shell, whatever it holds.
std::string ShellQuoted(const std::string& word);

// Field name to value, from pdftk's dump_data_fields_utf8 of `pdf`.
std::map<std::string, std::string> FieldValues(const std::string& pdf);

}  // namespace tamsel::test
