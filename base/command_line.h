#pragma once

// The arguments of a command-line program, split into options and the other
// words the way tamsel-liste and tamsel-modele read them: "--name value",
// "--name=value", "-x value", "-xvalue", "--" to end the options, and "-"
// alone a word like any other.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// Where a command-line program writes its text: its standard output or
// error, or a test's string.
using TextSink = std::function<void(std::string_view)>;

struct OptionName {
    char shortName;  // 0: none
    std::string_view longName;
    int option;  // the program's own number for it
    bool takesValue;
};

struct GivenOption {
    int option;
    std::string spelling;  // as the messages name it: "-o", "--output-dir"
    std::string value;
};

struct SplitArguments {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> words;    // the rest
};

// Or the problem when an option is unknown, lacks its value or has one it
// does not take.
Result<SplitArguments> SplitCommandLine(const std::vector<std::string>& arguments, std::span<const OptionName> names);

}  // namespace tamsel
