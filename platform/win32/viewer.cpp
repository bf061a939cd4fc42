#include <windows.h>
#include <shellapi.h>

#include "platform/platform.h"

namespace tamsel::platform {

void OpenWithDefaultViewer(const std::string& document) {
    ShellExecuteA(nullptr, "open", document.c_str(), "", "", SW_SHOWNORMAL);
}

}  // namespace tamsel::platform
