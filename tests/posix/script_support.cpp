/*
 * Changes a test's surroundings and puts them back when the object goes: the PATH variable, and a
 * tiny tmpfs mounted on a folder. PATH belongs to the whole process, so nested overrides must end
 * in reverse order. A refused mount is kept as a state with its reason, so callers ask mounted()
 * before they rely on the small file system or call Fill().
 */
#include "tests/posix/script_support.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/test_support.h"

namespace tamsel::test {

namespace fs = std::filesystem;

PathOverride::PathOverride(const std::string& value) {
    const char* previous = std::getenv("PATH");
    hadPrevious_ = previous != nullptr;
    // The text is copied before setenv, which may invalidate the pointer that getenv gave.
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

SmallFileSystem::SmallFileSystem(const fs::path& folder, bool readOnly) : folder_(fs::absolute(folder)) {
    fs::create_directories(folder_);
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=16k,mode=0777") == 0;
    if (!mounted_) why_ = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + "; needs root)";
}

SmallFileSystem::~SmallFileSystem() {
    if (!mounted_) return;
    std::error_code ignored;
    const fs::path current = fs::current_path(ignored);
    if (current.string().starts_with(folder_.string())) fs::current_path(folder_.parent_path(), ignored);
    // A lazy unmount takes the folder out of the tree even while something in it is still open.
    umount2(folder_.c_str(), MNT_DETACH);
}

void SmallFileSystem::Fill() const {
    const int filler = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (filler < 0) throw std::runtime_error("cannot fill " + folder_.string());
    const std::string block(512, 'f');
    while (write(filler, block.data(), block.size()) > 0) {}
    // The last few bytes of a page that a block did not fit into.
    while (write(filler, "f", 1) > 0) {}
    close(filler);
}

}  // namespace tamsel::test
