#pragma once

// The console of a command-line program: its arguments, its output and its
// interruption (Ctrl+C, and on Windows the closing of the console window).

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::platform {

enum class Stream { Output, Error };

// The program's arguments, without its own name, in UTF-8 (on Windows read
// from the wide command line, whatever the code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when the stream is a terminal (a console window), not a file or pipe.
bool IsTerminal(Stream stream);

// Writes UTF-8 text: on a Windows console as UTF-16, elsewhere byte for byte.
void WriteText(Stream stream, std::string_view utf8);

// From now on an interruption no longer ends the program: it sets the
// returned flag, and the program ends itself once it has cleaned up.
const std::atomic<bool>& CatchInterrupts();

// Tells an interruption that waits (Windows' closing console gives the
// program a few seconds) that the program is clean and may end.
void InterruptHandled();

}  // namespace tamsel::platform
