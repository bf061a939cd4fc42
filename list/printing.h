#pragma once

// Print files sent to the printer, from either list window and from
// tamsel-liste --imprimer.

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tamsel {

using Printer = std::function<platform::PrintOutcome(const std::vector<std::string>& documents)>;

struct PrintReport {
    bool sent = false;
    std::string text;  // the printer that took them and the files, or why nothing was printed
};

// Sends `files` to the default printer through `print`.
PrintReport PrintFiles(const std::vector<std::string>& files, const Printer& print);

}  // namespace tamsel
