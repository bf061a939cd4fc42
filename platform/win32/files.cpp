#include <windows.h>

#include "platform/platform.h"

namespace tamsel::platform {

bool FileIsMissing(const std::string& name) {
    return GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

void DeleteFileIgnoringResult(const std::string& name) { DeleteFileA(name.c_str()); }

}  // namespace tamsel::platform
