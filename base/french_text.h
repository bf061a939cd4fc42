#pragma once

// How the messages of every program write a name and a reason in French.

#include <string>
#include <string_view>

namespace tamsel {

// "« name »", as the messages quote a file.
std::string Quoted(std::string_view name);

// A reason as a window shows it, alone: its first letter a capital.
std::string AsSentence(std::string reason);

}  // namespace tamsel
