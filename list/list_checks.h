#pragma once

// What is checked once before the rows of a list are made, by the command
// line and the window alike: each returns the French reason it cannot start,
// or an empty text.

#include <optional>
#include <string>

namespace tamsel {

// "« name »", as the messages quote a file.
std::string Quoted(const std::string& name);

// The form can be read and is a PDF file.
std::string CheckForm(const std::string& formName);

// Creates the output folder and the merged file's folder.
std::string MakeOutputFolders(const std::string& outputFolder, const std::optional<std::string>& mergedName);

}  // namespace tamsel
