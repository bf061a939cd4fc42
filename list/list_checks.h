#pragma once

// What is checked once before the rows of a list are made, by the command
// line and the window alike: each returns the French reason it cannot start,
// or an empty text.

#include <optional>
#include <string>
#include <string_view>

#include "list/list_reader.h"
#include "platform/folders.h"

namespace tamsel {

// "« name »", as the messages quote a file.
std::string Quoted(std::string_view name);

// A reason as a window shows it, alone: its first letter a capital.
std::string AsSentence(std::string reason);

// A list longer than this is surely not a list of names.
inline constexpr std::size_t kLargestList = std::size_t{16} << 20;

// The rows of the list file `name`, or why it cannot be read: unreadable,
// too long, not a list (ReadList), no name.
ListReading ReadListFile(const std::string& name);

// The rows of a list's bytes, `label` naming the list in the reasons
// ("« classe.csv »", "l’entrée standard").
ListReading ReadListBytes(const platform::FileStart& bytes, const std::string& label);

// What a window says of cells pasted that ReadPastedCells refused.
std::string PasteRefusal(const std::string& reason);

// The form can be read and is a PDF file.
std::string CheckForm(const std::string& formName);

// Creates the output folder and the merged file's folder.
std::string MakeOutputFolders(const std::string& outputFolder, const std::optional<std::string>& mergedName);

}  // namespace tamsel
