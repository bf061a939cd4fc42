#pragma once

// Names of files and folders as the list programs put them together and
// take them apart. Folders are separated as the system separates them
// (platform::IsFolderSeparator): a backslash is one on Windows only.

#include <string>

namespace tamsel {

// `folder`/`name`, or `name` alone for the folder "." or "".
std::string InFolder(const std::string& folder, const std::string& name);

// The folder of `fileName`, or "" when it names none.
std::string FolderOf(const std::string& fileName);

// `fileName` without its folder.
std::string FileNameOf(const std::string& fileName);

// `name` in `folder`, with the separator the folder already uses.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace tamsel
