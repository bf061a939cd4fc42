#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsel::test {

// Sets PATH for the object's lifetime.
class PathOverride {
public:
    explicit PathOverride(const std::string& value);
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;
    ~PathOverride();

private:
    std::string previous_;
    bool hadPrevious_;
};

// A /bin/sh script with `body`, made executable.
void WriteScript(const std::filesystem::path& file, std::string_view body);

}  // namespace tamsel::test
