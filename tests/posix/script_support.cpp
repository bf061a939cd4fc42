#include "tests/posix/script_support.h"

#include <cstdlib>

#include "tests/test_support.h"

namespace tamsel::test {

namespace fs = std::filesystem;

PathOverride::PathOverride(const std::string& value) {
    const char* previous = std::getenv("PATH");
    hadPrevious_ = previous != nullptr;
    if (hadPrevious_) previous_ = previous;
    setenv("PATH", value.c_str(), 1);
}

PathOverride::~PathOverride() {
    if (hadPrevious_) {
        setenv("PATH", previous_.c_str(), 1);
    } else {
        unsetenv("PATH");
    }
}

void WriteScript(const fs::path& file, std::string_view body) {
    WriteFile(file, "#!/bin/sh\n" + std::string(body) + "\n");
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace tamsel::test
