#pragma once

// The temporary files and folders of a list run: named so that no other
// file and no other run has their names (folder_claim.h), and removed
// whatever happens unless they become a certificate.

#include <atomic>
#include <string>

namespace tamsel {

// Names no other file of the folder and no other run has: the process id
// and a count, which no two runs of one process share either.
class TemporaryNames {
public:
    // `extension` starts with its dot.
    std::string Next(const std::string& folder, const char* extension);

private:
    static inline std::atomic<unsigned long> count_{0};
};

// The extension of a temporary folder, which a run removes with its files.
inline constexpr const char* kTemporaryFolderExtension = ".lot";

// A temporary file, removed when it goes out of scope unless renamed.
class Temporary {
public:
    explicit Temporary(std::string name) : name_(std::move(name)) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    Temporary(Temporary&& other) noexcept : name_(std::move(other.name_)) { other.name_.clear(); }
    ~Temporary();
    const std::string& name() const { return name_; }

    // Gives the file the name `target`; the problem (French), or empty.
    std::string MoveTo(const std::string& target);

private:
    std::string name_;
};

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
