#pragma once

#include <windows.h>

#include <string>

// The text a window or control holds.
std::wstring WindowText(HWND window);
