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

// A tmpfs of a few kilobytes mounted on `folder` (made if need be) for the
// object's lifetime, to meet a really full or read-only file system. Mounting
// needs root; where it is refused, mounted() is false and why() says so.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path& folder, bool readOnly = false);
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem();  // leaves the folder if it is the working directory, and unmounts
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Writes a file until the file system has no byte left.
    void Fill() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace tamsel::test
