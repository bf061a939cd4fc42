#pragma once

// A PDF file with classic cross-reference tables, read object by object, and
// the incremental update that changes some of its objects and adds others:
// bytes appended to the file, which leave every byte before them as it was.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_objects.h"

namespace tamsel::pdf {

class ClassicFile {
public:
    // Reads the header, the cross-reference tables and the trailer of
    // `bytes`, which are read in place and must outlive the object. Throws
    // ShapeError when the file is encrypted or keeps its cross-references in
    // a stream (then its objects may lie in object streams, which are not
    // read here).
    explicit ClassicFile(std::string_view bytes);

    std::string_view bytes() const { return bytes_; }
    // "1.6" from "%PDF-1.6".
    const std::string& headerVersion() const { return headerVersion_; }
    const Object& trailer() const { return trailer_; }
    // One more than the highest object number.
    unsigned size() const { return size_; }
    std::size_t lastCrossReference() const { return lastCrossReference_; }

    // The generation of the object `number` in use; 0 for a new one.
    unsigned Generation(unsigned number) const;
    // The object `number`, which must not be a stream; throws ShapeError.
    Object Read(unsigned number) const;
    // `object` itself, or the object it refers to.
    Object Resolve(const Object& object) const;

    // The stream object `number`: its dictionary, and its bytes as the file
    // keeps them (still encoded by its /Filter), which lie in the file's
    // bytes; throws ShapeError.
    struct Stream {
        Object dictionary;
        std::string_view data;
    };
    Stream ReadStream(unsigned number) const;

    // The object `number`, with its bytes when it is a stream; throws
    // ShapeError.
    struct Stored {
        Object object;
        std::optional<std::string_view> data;  // a stream's, still encoded
    };
    Stored ReadStored(unsigned number) const;

private:
    void ReadCrossReferences(std::size_t at, int sectionsLeft);
    // The object `number`, `at` moved past it to the word that follows.
    Object ReadAt(unsigned number, std::size_t& at) const;
    // The bytes of the stream `number` of `dictionary`, whose data starts
    // after the keyword at `at`.
    std::string_view StreamData(unsigned number, const Object& dictionary, std::size_t at) const;

    std::string_view bytes_;
    std::string headerVersion_;
    Object trailer_;
    unsigned size_ = 0;
    std::size_t lastCrossReference_ = 0;
    struct Entry {
        std::size_t offset;
        unsigned generation;
        bool inUse;
    };
    std::map<unsigned, Entry> entries_;  // objects in use
};

// The objects an update writes, and its trailer: the file's own with
// `/Size` and `/Prev` set for the update, and the keys given here.
class Update {
public:
    explicit Update(const ClassicFile& file) : file_(file), size_(file.size()) {}

    // A number for a new object, whose value is given with Put.
    unsigned NewNumber() { return size_++; }
    void Put(unsigned number, Object object);
    void SetTrailer(std::string_view key, Object value) { trailerChanges_.Set(key, std::move(value)); }

    // The bytes to append to the file: the objects, their cross-reference
    // table, the trailer and the end-of-file marker.
    std::string Appendix() const;

private:
    const ClassicFile& file_;
    unsigned size_;
    std::map<unsigned, Object> objects_;
    Object trailerChanges_{Object::Kind::Dictionary, {}, 0, 0, {}};
};

// A content stream holding `operators`.
Object ContentStream(const std::string& operators);

// The page's content streams, in order.
std::vector<Object> ContentsOf(const ClassicFile& file, const Object& page);

// Sets the page's contents to its own between two new streams of `update`,
// holding the operators `before` and `after`.
void WrapContents(const ClassicFile& file, Update& update, Object& page, const std::string& before,
                  const std::string& after);

// The bytes FlateDecode `data` holds, at most `limit` of them; none when it
// is not deflated data, or holds more. Data that stops before its end mark
// gives what it holds.
std::optional<std::string> Inflated(std::string_view data, std::size_t limit);

// The bytes of the PDF file `name`, read whole; none when it cannot be read
// or is larger than any certificate form or page (kLargestPdf).
inline constexpr std::size_t kLargestPdf = std::size_t{64} << 20;
std::optional<std::string> ReadWholePdf(const std::string& name);

// Whether `bytes` hold the keyword that starts every PDF file's end, where
// its cross-reference is found: bytes without it are no PDF a reader opens.
bool HasCrossReferenceStart(std::string_view bytes);

}  // namespace tamsel::pdf
