#pragma once

// The console of a command-line program: its arguments, its input and
// output, and its interruption (Ctrl+C, and on Windows the closing of the
// console window).

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folders.h"

namespace tamsel::platform {

enum class Stream { Output, Error };

// The program's arguments, without its own name, in UTF-8 (on Windows read
// from the wide command line, whatever the code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// True when the stream is a terminal (a console window), not a file or pipe.
bool IsTerminal(Stream stream);

// True when the standard input is a terminal: someone is to type the text.
bool InputIsTerminal();

// The keys that end what is typed on a terminal: "Ctrl+D" on Linux, "Ctrl+Z
// puis Entrée" on Windows.
std::string_view EndOfInputKeys();

// The standard input to its end, at most `limit` bytes; no value once an
// interruption that CatchInterrupts caught comes, even while the program
// waits for a terminal's next line. What is typed on a Windows console comes
// as UTF-8, whatever the console's code page. A failure is a FileError.
std::optional<FileStart> ReadStandardInput(std::size_t limit);

// Writes UTF-8 text: on a Windows console as UTF-16, elsewhere byte for byte.
void WriteText(Stream stream, std::string_view utf8);

// From now on an interruption no longer ends the program: it sets the
// returned flag, and the program ends itself once it has cleaned up.
const std::atomic<bool>& CatchInterrupts();

// Tells an interruption that waits (Windows' closing console gives the
// program a few seconds) that the program is clean and may end.
void InterruptHandled();

}  // namespace tamsel::platform
