#pragma once

// What the tests of the windows use to drive them as a user would: texts,
// the message boxes a window opens, keys with Ctrl, the clipboard; and
// their pictures.

#include <windows.h>

#include <string>
#include <vector>

namespace tamsel::test {

std::wstring Text(HWND window);
// The text of a control of a dialog, and whether it can be used.
inline std::wstring Text(HWND dialog, int control) { return Text(GetDlgItem(dialog, control)); }
inline bool Enabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE; }
// Where a control of a dialog is, in the dialog's client area.
RECT PlaceOf(HWND dialog, int control);

// The texts of the controls of `dialog` whose mnemonic (the letter after
// '&', in either case) another control's text has already, each after the
// text that has it first: none when each leads to one control.
std::vector<std::wstring> MnemonicClashes(HWND dialog);

// A visible window of this thread owned by `owner` (a message box), or null.
HWND OwnedVisibleWindow(HWND owner);

// A key with a modifier (VK_CONTROL, VK_SHIFT), through the system's input,
// to the window that has the focus: the key state says the modifier is down,
// as accelerators and Ctrl+C handlers ask.
void PressWith(WORD modifier, WORD key);
inline void PressWithCtrl(WORD key) { PressWith(VK_CONTROL, key); }

// `name` as the shell hands a dropped file over with WM_DROPFILES; the window
// that takes it frees it.
HGLOBAL DroppedFile(const std::wstring& name);

// False when the clipboard could not be opened.
bool PutOnClipboard(HWND owner, const std::wstring& text);

// Keeps what the screen shows of `window` as NAME.png in the screenshots'
// folder the build names in TAMSEL_SCREENSHOTS (a Linux path, reached
// through Wine's drive Z:); false when it could not.
bool SaveScreenshot(HWND window, const std::string& name);

}  // namespace tamsel::test
