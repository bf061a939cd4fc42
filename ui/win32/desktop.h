#pragma once

// What the list window asks of the desktop: the choosers of a file, of a
// name to save a form under and of a folder, and the clipboard's text. Names are UTF-8.

#include <windows.h>

#include <optional>
#include <string>

#include "list/session_texts.h"

// The file the user chose, starting in `folder`; nothing when the chooser
// was closed.
std::optional<std::string> ChooseFile(HWND owner, tamsel::FileKind kind, const std::string& folder);

// Where the user chose to save a form, starting with `offered` (a full
// name); nothing when the chooser was closed. It asks nothing before a file
// is replaced: the caller does, in its own words.
std::optional<std::string> ChooseFormToSave(HWND owner, const std::string& offered);

// The folder the user chose, starting in `current` when it is one.
std::optional<std::string> ChooseFolder(HWND owner, const std::string& current);

// The clipboard's text, empty when it holds none.
std::string ClipboardText(HWND owner);
