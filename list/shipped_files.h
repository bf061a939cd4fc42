#pragma once

// The files shipped with the programs that the list programs open: the
// user's guide and the example list. They lie beside the programs (the
// Windows program folder, the build) or where the Debian package puts them
// from the programs' folder /usr/lib/tamsel.

#include <optional>
#include <string>

namespace tamsel {

inline constexpr const char* kGuideName = "guide.html";
inline constexpr const char* kExampleListName = "exemple-classe.csv";

// The guide in HTML; no value when it is nowhere.
std::optional<std::string> GuideFile();
// The example list of a few pupils in two classes; no value when it is nowhere.
std::optional<std::string> ExampleListFile();

// Says that the guide was not found, and where it was looked for.
std::string GuideMissingMessage();

}  // namespace tamsel
