#pragma once

// Files a run makes on its way to the one it was asked for, and folders of
// them: each under a name of its own, gone unless it was given the name
// asked for.

#include <cstdint>
#include <string>

#include "base/result.h"

namespace tamsel {

// Names no other file of the folder and no other run has: the process id
// and a count, one for the whole process, so that two runs in one folder
// (a list and a design, say) never meet. The count starts at the time the
// process names its first temporary, in microseconds: a dead process that
// had the same id counted from its own start, so its names are told from
// this one's.
class TemporaryNames {
public:
    std::string Next(const std::string& folder, const char* extension);

    // Whether `count` is one this process has given.
    static bool NamedHere(std::uint64_t count);
};

// A temporary file, removed when it goes out of scope unless renamed.
class Temporary {
public:
    explicit Temporary(std::string name) : name_(std::move(name)) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    Temporary(Temporary&& other) noexcept : name_(std::move(other.name_)) { other.name_.clear(); }
    ~Temporary();
    const std::string& name() const { return name_; }

    // Gives the file the name `target`, replacing what had it.
    Status MoveTo(const std::string& target);

private:
    std::string name_;
};

// The extension of a temporary folder, which a run removes with its files.
inline constexpr const char* kTemporaryFolderExtension = ".lot";

// A temporary folder, made new on construction (a FileError when it cannot
// be), removed with its files when it goes out of scope.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string name);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace tamsel
