#pragma once

// Reads the entries of a zip archive held in memory, as the spreadsheet
// programs write their workbooks: stored or deflated entries, sizes taken
// from the central directory (some writers leave them out of the local
// headers). Every entry is inflated in pieces, bounded, and checked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tamsel {

// No entry of a workbook of names comes near this once inflated: a larger
// one is a zip bomb or a damaged file.
inline constexpr std::size_t kLargestZipEntry = std::size_t{64} << 20;

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::size_t packedSize = 0;
    std::size_t size = 0;
    std::size_t headerOffset = 0;
};

class ZipArchive {
public:
    // The archive's directory, or why it cannot be read (a phrase that reads
    // after a colon).
    static Result<ZipArchive> Open(std::string_view bytes);

    const ZipEntry* Find(std::string_view name) const;

    // Gives the inflated bytes of `entry` to `take` piece by piece, as long
    // as it says ok; refuses an entry larger than `largest`, one whose bytes
    // do not match its size or check sum, or one cut short.
    using PieceTaker = std::function<Status(std::string_view piece)>;
    Status Read(const ZipEntry& entry, const PieceTaker& take, std::size_t largest = kLargestZipEntry) const;

    // The whole entry, when it is small.
    Result<std::string> ReadAll(const ZipEntry& entry, std::size_t largest) const;

private:
    explicit ZipArchive(std::string_view bytes) : bytes_(bytes) {}

    std::string_view bytes_;
    std::vector<ZipEntry> entries_;
};

}  // namespace tamsel
