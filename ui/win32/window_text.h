#pragma once

#include <windows.h>

#include <string>

// The text a window or control holds.
std::wstring WindowText(HWND window);

// The measures of the font a control draws its text in.
TEXTMETRICW FontMetrics(HWND control);
