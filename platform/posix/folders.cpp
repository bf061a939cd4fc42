/*
 * Wraps POSIX calls for making, listing, classifying, renaming and removing folders and files, and
 * for reading a file's first bytes. Most failures become a FileError through Fail, while the
 * yes/no queries take a failed stat as a no. Both readers examine the opened descriptor, not the
 * name, so the file checked is the file read, and then share ReadAll. Nothing is remembered
 * between calls.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/posix/descriptor.h"

namespace tamsel::platform {
namespace {

[[noreturn]] void Fail(int error) { throw FileError(DescribeSystemError(error)); }

// Stops at end of file or as soon as TakeBytes returns false; the descriptor stays the caller's to
// close.
FileStart ReadAll(int fd, std::size_t limit) {
    FileStart start;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) Fail(errno);
        if (count == 0 || !TakeBytes(start, std::string_view(buffer, static_cast<std::size_t>(count)), limit)) {
            return start;
        }
    }
}

}  // namespace

bool IsFolderSeparator(char c) { return c == '/'; }

// For "/a/b/c" the loop makes "/a" and "/a/b", and the last step "/a/b/c". The search starts at 1
// so that a leading slash yields no empty name.
void MakeFolders(const std::string& folder) {
    // Each parent in turn; what goes wrong on the way shows in the last step.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        static_cast<void>(mkdir(folder.substr(0, slash).c_str(), 0777));
    }
    if (mkdir(folder.c_str(), 0777) == 0) return;
    const int error = errno;
    struct stat info {};
    if (error != EEXIST) Fail(error);
    // stat follows links, so a link to an existing folder is accepted.
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    if (lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        throw FileError("un lien symbolique porte ce nom, et il ne mène à aucun dossier");
    }
    throw FileError("un fichier porte ce nom");
}

// Unlike MakeFolders, an existing folder is a failure here, and the parent must already exist.
void MakeNewFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0) Fail(errno);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    struct Closer {
        void operator()(DIR* entries) const { closedir(entries); }
    };
    const std::unique_ptr<DIR, Closer> entries(opendir(folder.empty() ? "." : folder.c_str()));
    if (!entries) {
        // A missing folder, or a name that is no folder, lists as empty.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        Fail(errno);
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* entry = readdir(entries.get());
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) Fail(errno);
    return names;
}

// Names compare byte for byte: "A.pdf" and "a.pdf" get different keys.
std::string FileNameKey(std::string_view name) { return std::string(name); }

// Device and inode together identify a file, so hard links and symbolic links to it match; if
// either name is missing, the answer is false.
bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void HideFile(const std::string&) {}

// Both names must be on one file system, or rename fails with EXDEV.
void RenameReplacing(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) Fail(errno);
}

bool IsLink(const std::string& name) {
    struct stat info {};
    return lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsNonEmptyFile(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Links are followed, and any stat failure counts as Missing, a dangling link included.
FileKind KindOf(const std::string& name) {
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
}

FileStart ReadRegularFileStart(const std::string& name, std::size_t limit) {
    // A link fails to open, and a named pipe opens without waiting for a writer, to be refused
    // below.
    const OwnedHandle file(open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (DescriptorOf(file) < 0) {
        if (errno == ENOENT) throw FileError(kMissingFileReason);
        Fail(errno);
    }
    struct stat info {};
    if (fstat(DescriptorOf(file), &info) != 0) Fail(errno);
    if (!S_ISREG(info.st_mode)) throw FileError(kNotARegularFileReason);
    return ReadAll(DescriptorOf(file), limit);
}

// Follows links and accepts pipes and devices, unlike ReadRegularFileStart.
FileStart ReadFileStart(const std::string& name, std::size_t limit) {
    const OwnedHandle file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (DescriptorOf(file) < 0) {
        if (errno == ENOENT) throw FileError(kMissingFileReason);
        Fail(errno);
    }
    struct stat info {};
    if (fstat(DescriptorOf(file), &info) != 0) Fail(errno);
    // Opening a folder read-only succeeds, so it is refused here.
    if (S_ISDIR(info.st_mode)) Fail(EISDIR);
    return ReadAll(DescriptorOf(file), limit);
}

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

std::string MakeTemporaryFolder(const std::string& prefix) {
    const char* temporary = std::getenv("TMPDIR");
    std::string name =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the six X in place, so name then holds the real path.
    if (mkdtemp(name.data()) == nullptr) Fail(errno);
    return name;
}

void RemoveFolderIgnoringResult(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace tamsel::platform
