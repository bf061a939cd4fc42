#pragma once

// The operating-system services the generation relies on. Each function has
// one implementation per system, under posix/ and win32/. Every name taken or
// returned is UTF-8; the Windows side converts to UTF-16 and uses the W API.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace tamsel::platform {

// --- Files (names are relative to the working directory) ---

// True only when the query of `name` failed because no such file exists; any
// other failure of the query counts as "something may be there".
bool FileIsMissing(const std::string& name);

// Removes the file if it can; whether that worked is deliberately not reported.
void DeleteFileIgnoringResult(const std::string& name);

// A file operation the system refused. what() is the reason, a short French
// phrase for the user such as "le disque est plein".
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& reason) : std::runtime_error(reason) {}
    std::string reason() const { return what(); }
};

// The reason behind an errno value, as a short French phrase. Both systems
// word their failures with it, so one failure reads the same on each.
std::string DescribeSystemError(int errorNumber);

// The reason given when a name that must be a plain file is something else.
inline constexpr const char* kNotARegularFileReason = "le nom ne désigne pas un fichier ordinaire";

// An open file of the system (a descriptor on POSIX, a HANDLE on Windows),
// closed when the object goes; kNone when there is none.
class OwnedHandle {
public:
    static constexpr std::intptr_t kNone = -1;

    explicit OwnedHandle(std::intptr_t handle = kNone) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }

    std::intptr_t get() const { return handle_; }
    // Gives the handle up: whoever takes it closes it.
    std::intptr_t Release() { return std::exchange(handle_, kNone); }
    // Closes the handle now, ignoring any failure.
    void Close();

private:
    std::intptr_t handle_;
};

// A new regular file opened for writing, created exclusively, never through
// what had that name before: whatever has the name (a file, a symbolic or
// hard link, a named pipe) is removed first -- the link itself, never its
// target -- then the file is made with O_CREAT|O_EXCL|O_NOFOLLOW (Windows:
// DeleteFileW, then CreateFileW with CREATE_NEW). A folder of that name is
// left alone. Every failure is a FileError.
class NewFile {
public:
    explicit NewFile(const std::string& name);

    // Writes all of `bytes`, unbuffered.
    void Write(std::string_view bytes);
    // Closes the file; a failure the system reports only now is a FileError.
    // A file still open when the object goes is closed, ignoring any failure.
    void Close();

private:
    OwnedHandle file_;
};

// An exclusive advisory lock on a file, held while the object lives. It keeps
// out only other holders of a FileLock on the same file, in this process or
// another (flock; Windows: LockFileEx). The file stays for the next holder;
// on Windows it is made hidden, as a leading dot hides it elsewhere.
class FileLock {
public:
    // Opens `name` -- created when missing, never truncated, never through a
    // link, a regular file only -- and waits at most `patience` for the lock.
    // No value when another holder kept it all that time; a FileError when the
    // file cannot be opened so.
    static std::optional<FileLock> Acquire(const std::string& name, std::chrono::milliseconds patience);

private:
    explicit FileLock(OwnedHandle file) : file_(std::move(file)) {}
    OwnedHandle file_;  // closing it releases the lock
};

// Exclusive advisory locks on numbered slots of one file, shared by many
// holders, each on slots of its own (a byte each: fcntl locks of the open
// file, Windows: LockFileEx). A slot is free again once its holder unlocks
// it, goes, or its process ends in any way. Slots taken through two objects
// keep each other out, in one process too.
class SlotLocks {
public:
    // Opens `name` as FileLock::Acquire does; a FileError when it cannot.
    explicit SlotLocks(const std::string& name);

    // Takes `slot`, waiting at most `patience`; false when another holder
    // kept it all that time.
    bool Lock(std::uint64_t slot, std::chrono::milliseconds patience);
    void Unlock(std::uint64_t slot);

private:
    OwnedHandle file_;
};

// --- File names ---

// How much of a file name's room the character takes: its bytes of UTF-8 on
// Linux, its UTF-16 units on Windows.
std::size_t FileNameUnits(char32_t c);

// The most units a file name the program makes may have, its extension
// included. Linux takes 255 bytes in a name. Windows takes 255 units in a
// name but at most MAX_PATH (260) in a whole path: a name keeps to 140, so
// that a folder of over 100 units still leaves it room.
std::size_t LongestFileName();

// --- Processes ---

// At most this much of a tool's output is kept; what follows is read (so the
// tool never blocks) and counted.
inline constexpr std::size_t kKeptToolOutput = std::size_t{1} << 20;

// A tool that was started and has ended.
struct ToolRun {
    std::string output;              // the first kKeptToolOutput bytes of stdout and stderr joined, as written
    std::uint64_t droppedBytes = 0;  // bytes read past that and not kept
    bool crashed = false;            // ended by a signal (POSIX) or a Windows exception status (0xC0000000 and up)
    bool cancelled = false;          // ended by the runner because *cancel became true
    std::uint32_t exitCode = 0;      // exit status, signal number or exception code
};

enum class StartFailure {
    NoChannel,  // the output channel could not be made
    NotFound,   // no program of that name where FindProgram looks
    Refused,    // found, but the system would not start it
};

// The run of a tool that started, or why it did not.
using ToolOutcome = Result<ToolRun, StartFailure>;

// Both runners start the tool without a window and without standard input, in
// the working directory, with the program's environment, its standard output
// and standard error joined into one channel. They return once the tool
// itself has ended and what it wrote before ending has been read, even when a
// process it started still holds the channel. Safe to call from several
// threads at once: a tool inherits no other run's channel.

// The dialog's way: the fixed command line; the first word names the program
// (Windows: the text is handed to the system as is; elsewhere it is split on
// blanks and the program found as FindProgram finds it).
ToolOutcome RunCommandLine(const std::string& commandLine);

// The list's way: words[0] is the program, found as FindProgram finds it (or a
// path), the other words its arguments, each passed intact (Windows: quoted
// the standard way for CreateProcessW). When `cancel` is given it is watched;
// once it is true the tool is ended and the run returns with `cancelled` set.
ToolOutcome RunProgram(const std::vector<std::string>& words, const std::atomic<bool>* cancel = nullptr);

// Where a program named without a folder is found: the running program's own
// folder, then the working directory, then each folder of PATH (the order
// Windows uses). No value when it is nowhere.
std::optional<std::string> FindProgram(const std::string& name);
// Where the user of this system gets the form filler and where it goes, in
// French sentences: Debian's package pdftk-java on Linux, PDFtk Server from
// the page the installer gives on Windows.
std::string FormFillerAdvice();
// The folder that holds the running program, and the working directory (for
// messages); empty when the system does not say.
std::string ProgramFolder();
std::string WorkingFolder();

// --- Viewer ---

// Asks the desktop to open `document` in the user's default viewer and
// returns without waiting for the viewer. Failures are not reported.
void OpenWithDefaultViewer(const std::string& document);

// --- Printer ---

// What became of documents sent to the printer: `printer` names the queue
// that took them (empty when the system does not say which), or `problem`
// says in French why nothing was sent.
struct PrintOutcome {
    bool sent = false;
    std::string printer;
    std::string problem;
};

// Sends the PDF `documents` to the default printer and returns once the
// system took them, without waiting for the paper: Linux hands them to
// CUPS's `lp` for the default queue; Windows asks the program that prints
// PDF files (the shell's "print" verb) for each.
PrintOutcome PrintDocuments(const std::vector<std::string>& documents);

// --- Local time ---

struct CalendarTime {
    int day;     // 1 to 31
    int month;   // 1 to 12
    int year;    // in full
    int hour;    // 0 to 23
    int minute;  // 0 to 59
    int second;  // 0 to 59 (60 on a leap second)
};

// Seconds since 1 January 1970 00:00:00 UTC, now.
std::int64_t CurrentTime();

// `secondsSinceEpoch` in the computer's time zone; no value when the time
// cannot be converted.
std::optional<CalendarTime> ToLocalTime(std::int64_t secondsSinceEpoch);

// --- Randomness ---

// Fills `bytes` from the system's generator of random numbers, fit for
// codes that must not be guessed (getrandom; BCryptGenRandom); a FileError
// when it cannot.
void FillRandomBytes(std::uint8_t* bytes, std::size_t count);

// --- Unicode text ---

// `utf8`, well-formed UTF-8, in Unicode normalisation form C (composed), by
// the system's own Unicode library; the text unchanged if that library fails.
std::string ComposeUnicode(const std::string& utf8);

}  // namespace tamsel::platform
