#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace tamsel::test {

// The standard output of a shell command.
std::string Capture(const std::string& command);

// `word` as one word for the shell, whatever it holds.
std::string ShellQuoted(const std::string& word);

// Runs job(i, worker) for every i below `count`, on as many workers as the
// machine has processors (at least two): each fill starts a Java machine.
void InParallel(std::size_t count, const std::function<void(std::size_t i, unsigned worker)>& job);

// Field name to value, from pdftk's dump_data_fields_utf8 of `pdf`.
std::map<std::string, std::string> FieldValues(const std::string& pdf);

}  // namespace tamsel::test
