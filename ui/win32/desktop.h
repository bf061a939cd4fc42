#pragma once

// What the list window asks of the desktop: the choosers of a file and of a
// folder, the clipboard's text, and a folder of its own for a preview. Names
// are UTF-8.

#include <windows.h>

#include <optional>
#include <string>

// Which files the file chooser offers.
enum class FileKind { List, Form };

// The file the user chose, or nothing when the chooser was closed.
std::optional<std::string> ChooseFile(HWND owner, FileKind kind);

// The folder the user chose, starting in `current` when it is one.
std::optional<std::string> ChooseFolder(HWND owner, const std::string& current);

// The clipboard's text, empty when it holds none.
std::string ClipboardText(HWND owner);

// A new, empty folder among the user's temporary files; empty when none could
// be made.
std::string NewTemporaryFolder();
