#pragma once

// What the Windows front-ends take from the platform layer: text for the
// wide (UTF-16) Windows API, and the program's own file.

#include <string>

namespace tamsel::platform {

// UTF-8 to UTF-16 and back.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The full name of the running program's file.
std::wstring ProgramPath();

}  // namespace tamsel::platform
