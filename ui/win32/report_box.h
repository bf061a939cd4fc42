#pragma once

#include <windows.h>

#include <string>

// Shows a report (a tamsel::ReportText, in UTF-8) modally over `owner` and
// returns once the user has closed it: the warning icon, the text and one OK
// button, with `caption` as caption, the executable's name when it is empty. A few short lines go in a
// plain message box; anything longer in a box sized to the work area, whose
// read-only text area wraps every line and scrolls. Ctrl+C copies the whole
// text in either. Keys and clicks that arrived while the program was busy are
// dropped first: they were meant for the dialog, and would close the report
// before anyone has read it.
void ShowReport(HWND owner, const std::string& utf8, const std::wstring& caption = {});
