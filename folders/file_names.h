#pragma once

// File names as every writer of files into the user's folders makes and
// compares them: valid on Windows as well as on Linux, and compared as
// Windows compares them, on both systems.

#include <functional>
#include <string>
#include <string_view>

namespace tamsel {

// `text` made fit for one part of a file's path: the characters Windows
// refuses become "_", trailing dots and blanks are dropped, a name Windows
// reserves for a device gets a "_" in front, and a name too long for the
// system is cut between characters, leaving room for " (n).pdf". Neither a
// folder separator nor "." or ".." survives it.
std::string FileNamePart(const std::string& text);

// True when the two names would name one file on Windows, whose file systems
// do not tell letter case apart (nor trailing dots and blanks). Compared so on
// every system, so that a list makes the same files everywhere.
bool SameFileName(std::string_view a, std::string_view b);

// The name as SameFileName compares it: equal keys, the same file.
std::string FileNameKey(std::string_view name);

// True when a certificate may not take the file name `fileName` ("X.pdf",
// "X (2).pdf" …): a file of the output folder that must be kept has it.
using NameIsUnavailable = std::function<bool(const std::string& fileName)>;

}  // namespace tamsel
