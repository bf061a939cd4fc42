#pragma once

// The command line of tamsel-liste.

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

inline constexpr unsigned kMostJobsByDefault = 8;
inline constexpr unsigned kMostJobs = 64;

// Fills at once unless told: one per processor, at most kMostJobsByDefault.
unsigned DefaultJobs(unsigned processors);

struct ListOptions {
    std::string listName;  // "-": standard input
    std::string outputFolder = "Diplômes";
    std::optional<std::string> mergedName;
    std::string formName = "diplome.pdf";
    std::optional<std::string> dateText;  // instead of the date stamp
    unsigned jobs = 1;
    bool editable = false;
    bool oneByOne = false;
};

struct ParsedCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Refuse;
    ListOptions options;
    std::string error;  // French, when refused
};

// `arguments` without the program's name, in UTF-8. `processors` sets the
// default number of fills at once.
ParsedCommandLine ParseListCommandLine(const std::vector<std::string>& arguments, unsigned processors);

// The French usage text, ending with a line end.
std::string ListUsage();

}  // namespace tamsel
