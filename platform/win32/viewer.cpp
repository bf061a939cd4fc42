/*
 * Has the Windows shell open a document in its associated program, without looking at the result.
 */
#include <windows.h>
#include <shellapi.h>

#include "platform/platform.h"
#include "platform/win32/win32_support.h"

namespace tamsel::platform {

void OpenWithDefaultViewer(const std::string& document) {
    ShellExecuteW(nullptr, L"open", Widen(document).c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace tamsel::platform
