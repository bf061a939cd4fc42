/*
 * Goes through the arguments once, looks each option up in the caller's table and gathers options
 * and plain words apart, both in the order given. The first problem ends the pass, so a caller
 * gets the whole split or one French message. A repeated option is kept each time.
 */
#include "base/command_line.h"

#include <optional>

#include "base/french_text.h"

namespace tamsel {

Result<SplitArguments> SplitCommandLine(const std::vector<std::string>& arguments, std::span<const OptionName> names) {
    SplitArguments split;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            split.words.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionName* found = nullptr;
        std::optional<std::string> attached;
        const bool isLong = argument.starts_with("--");
        const std::string_view body = std::string_view(argument).substr(isLong ? 2 : 1);
        const std::string_view name = isLong ? body.substr(0, body.find('=')) : body.substr(0, 1);
        for (const OptionName& candidate : names) {
            // No break: when two entries share a name, the later one wins.
            if (isLong ? candidate.longName == name : candidate.shortName == name[0]) found = &candidate;
        }
        if (found == nullptr) return Problem{"option inconnue : " + Quoted(argument) + "."};
        const std::string spelling = std::string(isLong ? "--" : "-").append(name);
        // "--name=" attaches an empty value, which is not the same as none: the next argument is
        // then left alone.
        if (isLong && body.size() > name.size()) attached = std::string(body.substr(name.size() + 1));
        if (!isLong && body.size() > 1) attached = std::string(body.substr(1));
        if (!found->takesValue && attached) return Problem{"l’option " + spelling + " ne prend pas de valeur."};
        std::string value;
        if (found->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < arguments.size()) {
                // Taken whatever it looks like: after "-o", even "--" or "-x" is the value. The
                // increment keeps the loop from reading it again.
                value = arguments[++i];
            } else {
                return Problem{"l’option " + spelling + " attend une valeur."};
            }
        }
        split.options.push_back({found->option, spelling, std::move(value)});
    }
    return split;
}

}  // namespace tamsel
