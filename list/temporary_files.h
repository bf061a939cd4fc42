#pragma once

// Files a run makes on its way to the one it was asked for: each under a
// name of its own, gone unless it was given the name asked for.

#include <atomic>
#include <string>

namespace tamsel {

// Names no other file of the folder and no other run has: the process id
// and a count, one for the whole process, so that two runs in one folder
// (a list and a design, say) never meet.
class TemporaryNames {
public:
    std::string Next(const std::string& folder, const char* extension);

private:
    static inline std::atomic<unsigned long> count_{0};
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

    // Gives the file the name `target`, replacing what had it; the problem,
    // or empty.
    std::string MoveTo(const std::string& target);

private:
    std::string name_;
};

}  // namespace tamsel
