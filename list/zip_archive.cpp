/*
 * Finds the central directory from the end of the archive, lists its entries, then unpacks one
 * entry at a time with its size and CRC checked. Open fills the entry list, Find looks a name up
 * in it, and Read streams the entry's bytes to a callback; ReadAll gathers them into a string. The
 * archive keeps a view of the bytes it was opened on, so they must outlive it. Offsets and lengths
 * from the file are compared with its real size before the data they point to is read.
 */
#include "list/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace tamsel {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
// A workbook has a few dozen entries; a directory of many more is not one.
constexpr std::size_t kMostEntries = 10000;

const char* const kDamaged = "le classeur est abîmé ou incomplet";

// Builds the number from its highest byte down, so bytes 34 12 (hex) give 0x1234. There is no
// bounds check: the caller must know that at + width lies within the bytes.
std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t Little16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(Little(bytes, at, 2));
}

std::uint32_t Little32(std::string_view bytes, std::size_t at) { return Little(bytes, at, 4); }

Problem Damaged(const std::string& why) { return Problem{std::string(kDamaged) + " (" + why + ")"}; }

// Where the end record starts: the last signature that is one, looking back
// over at most a comment's length.
std::size_t FindEnd(std::string_view bytes) {
    if (bytes.size() < kEndSize) return std::string_view::npos;
    // The comment's length is a 16-bit field, so the record cannot start further back than this.
    const std::size_t earliest =
        bytes.size() > kEndSize + kLongestComment ? bytes.size() - kEndSize - kLongestComment : 0;
    // The decrement in the test makes both ends inclusive: for 100 bytes, the positions tried run
    // from 78 down to 0.
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > earliest;) {
        // The comment must end exactly where the file does, which keeps signature bytes inside a
        // comment from passing for the record.
        if (Little32(bytes, at) == kEndSignature && at + kEndSize + Little16(bytes, at + 20) == bytes.size()) return at;
    }
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > earliest;) {
        if (Little32(bytes, at) == kEndSignature) return at;  // a comment's length some writers get wrong
    }
    return std::string_view::npos;
}

}  // namespace

Result<ZipArchive> ZipArchive::Open(std::string_view bytes) {
    const std::size_t end = FindEnd(bytes);
    if (end == std::string_view::npos) return Damaged("la fin de l’archive zip manque : fichier coupé ?");
    const std::size_t count = Little16(bytes, end + 10);
    const std::size_t directorySize = Little32(bytes, end + 12);
    const std::size_t directoryStart = Little32(bytes, end + 16);
    if (count > kMostEntries) return Damaged("l’archive zip annonce trop d’éléments");
    // Start is compared first, so that end - directoryStart cannot wrap below zero.
    if (directoryStart > end || directorySize > end - directoryStart) {
        return Damaged("le sommaire de l’archive zip est hors du fichier");
    }
    ZipArchive archive(bytes);
    std::size_t at = directoryStart;
    for (std::size_t i = 0; i < count; ++i) {
        // Here `at` is at most `end`: the start was checked above, and each `next` is checked
        // before it becomes `at`.
        if (at + kDirectoryEntrySize > end || Little32(bytes, at) != kDirectorySignature) {
            return Damaged("le sommaire de l’archive zip est illisible");
        }
        const std::size_t nameLength = Little16(bytes, at + 28);
        const std::size_t extraLength = Little16(bytes, at + 30);
        const std::size_t commentLength = Little16(bytes, at + 32);
        const std::size_t next = at + kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (next > end) return Damaged("le sommaire de l’archive zip est illisible");
        ZipEntry entry;
        entry.flags = Little16(bytes, at + 8);
        entry.method = Little16(bytes, at + 10);
        entry.crc = Little32(bytes, at + 16);
        entry.packedSize = Little32(bytes, at + 20);
        entry.size = Little32(bytes, at + 24);
        entry.headerOffset = Little32(bytes, at + 42);
        entry.name = std::string(bytes.substr(at + kDirectoryEntrySize, nameLength));
        archive.entries_.push_back(std::move(entry));
        at = next;
    }
    return archive;
}

// The first match wins, and a name stored with a leading slash matches too: "/xl/workbook.xml" is
// found as "xl/workbook.xml". The pointer is into the archive's own list and lives no longer than
// it.
const ZipEntry* ZipArchive::Find(std::string_view name) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& entry) {
        return entry.name == name || (entry.name.size() == name.size() + 1 && entry.name[0] == '/' &&
                                      std::string_view(entry.name).substr(1) == name);
    });
    return found == entries_.end() ? nullptr : &*found;
}

Status ZipArchive::Read(const ZipEntry& entry, const PieceTaker& take, std::size_t largest) const {
    const std::string quoted = "« " + entry.name + " »";
    // Tests the size the directory announces, before any unpacking. The count kept in `give` then
    // holds the data to that announcement, so the two together bound the output.
    if (entry.size > largest) {
        return Problem{"le classeur est refusé : son élément " + quoted +
                       " dépasserait, décompressé, la taille d’une liste de noms (archive piégée ou abîmée)"};
    }
    // Bit 0 of the flags marks an encrypted entry.
    if ((entry.flags & 1) != 0) {
        return Problem{
            "le classeur est protégé par un mot de passe : enregistrez-le sans mot de passe depuis le "
            "tableur"};
    }
    const std::size_t at = entry.headerOffset;
    if (at > bytes_.size() || bytes_.size() - at < kLocalHeaderSize || Little32(bytes_, at) != kLocalSignature) {
        return Damaged("l’élément " + quoted + " est introuvable");
    }
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data's start is worked out from these.
    const std::size_t dataStart = at + kLocalHeaderSize + Little16(bytes_, at + 26) + Little16(bytes_, at + 28);
    if (dataStart > bytes_.size() || bytes_.size() - dataStart < entry.packedSize) {
        return Damaged("l’élément " + quoted + " est coupé");
    }
    const std::string_view packed = bytes_.substr(dataStart, entry.packedSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t produced = 0;
    // Both methods deliver through here. The length is tested before the piece is passed on, but
    // the checksum is known only at the end, so `take` may have received bytes of an entry that is
    // then refused.
    const auto give = [&](std::string_view piece) -> Status {
        produced += piece.size();
        if (produced > entry.size) return Damaged("l’élément " + quoted + " est plus long qu’annoncé");
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        return take(piece);
    };
    if (entry.method == 0) {
        if (packed.size() != entry.size) return Damaged("l’élément " + quoted + " n’a pas sa taille");
        constexpr std::size_t kPiece = 1 << 16;
        // Pieces of 64 KiB: 150000 bytes go out as 65536, 65536 and 18928.
        for (std::size_t i = 0; i < packed.size(); i += kPiece) {
            if (Status given = give(packed.substr(i, kPiece)); !given.ok()) return given;
        }
    } else if (entry.method == 8) {
        z_stream stream{};
        // Negative window bits ask zlib for raw deflate data, since a zip entry has no zlib header
        // or trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Problem{"la mémoire manque pour lire le classeur"};
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        std::array<char, 1 << 16> out;
        int code = Z_OK;
        Status status;
        while (code == Z_OK && status.ok()) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            code = inflate(&stream, Z_NO_FLUSH);
            const std::size_t got = out.size() - stream.avail_out;
            // Input used up with nothing produced would otherwise look like progress; the changed
            // code ends the loop and leads to the refusal below.
            if (code == Z_OK && got == 0 && stream.avail_in == 0) code = Z_BUF_ERROR;  // the data ended early
            if ((code == Z_OK || code == Z_STREAM_END) && got > 0) status = give(std::string_view(out.data(), got));
        }
        inflateEnd(&stream);
        // The taker's refusal comes before the zlib code: when it stops the loop midway the code
        // is still Z_OK, which would be reported as a damaged entry.
        if (!status.ok()) return status;
        if (code != Z_STREAM_END) return Damaged("l’élément " + quoted + " est coupé ou illisible");
    } else {
        return Problem{"le classeur est refusé : son élément " + quoted +
                       " est compressé d’une façon inconnue (ou chiffré)"};
    }
    if (produced != entry.size || crc != entry.crc) {
        return Damaged("l’élément " + quoted + " ne correspond pas à sa somme de contrôle");
    }
    return {};
}

// On failure the bytes gathered so far are dropped, so the caller gets a fully checked entry or a
// problem.
Result<std::string> ZipArchive::ReadAll(const ZipEntry& entry, std::size_t largest) const {
    std::string bytes;
    Status read = Read(
        entry,
        [&](std::string_view piece) {
            bytes.append(piece);
            return Status();
        },
        largest);
    if (!read.ok()) return read.problem();
    return bytes;
}

}  // namespace tamsel
