#include "tests/test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tamsel::test {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tamsel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Undo any permission a test removed so that everything can be deleted.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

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

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteScript(const fs::path& file, std::string_view body) {
    WriteFile(file, "#!/bin/sh\n" + std::string(body) + "\n");
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

FakeWindow::FakeWindow(std::string familyName, std::string firstName)
    : texts{{IDC_NOM, std::move(familyName)}, {IDC_PRENOM, std::move(firstName)}} {}

std::string FakeWindow::ControlText(int controlId) {
    reads.push_back(controlId);
    return texts.at(controlId);
}

void FakeWindow::ShowMessage(const std::string& text) {
    events.push_back("message:" + text);
    if (onMessage) onMessage(text);
}

void FakeWindow::EndWithOk() { events.push_back("ok"); }

}  // namespace tamsel::test
