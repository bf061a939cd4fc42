/*
 * Reads PDF files that keep a plain cross-reference table, and writes changes as an update to
 * append to the original bytes. The ClassicFile constructor goes from the end of the file to the
 * newest table and back through /Prev, filling entries_ and trailer_. Later reads look up an
 * object's offset there and parse it on demand, so a malformed object shows only when it is asked
 * for. Update collects replaced and new objects, and Appendix lays them out with a table and
 * trailer that point back to the file's own.
 */
#include "pdf/pdf_file.h"

#include <zlib.h>

#include <cstdio>
#include <utility>

#include "platform/folders.h"
#include "platform/platform.h"

namespace tamsel::pdf {
namespace {

// A file updated more often than this is taken for a loop of sections.
constexpr int kMostSections = 256;

// The end-of-file marker and startxref lie in the file's last bytes.
constexpr std::size_t kTailLength = 1024;

// Takes up to ten digits, the width of an offset in the table, and values that fit 32 bits:
// 0000000017 gives 17, 4294967296 throws. The length is tested before the conversion so that
// stoull cannot overflow.
unsigned UnsignedWord(std::string_view bytes, std::size_t& at) {
    const std::size_t start = at;
    const std::string_view word = NextWord(bytes, at);
    const bool number =
        !word.empty() && word.size() <= 10 && word.find_first_not_of("0123456789") == std::string_view::npos;
    const unsigned long long value = number ? std::stoull(std::string(word)) : 0;
    if (!number || value > 0xFFFFFFFFu) {
        throw ShapeError("le fichier n’est pas un PDF lisible (octet " + std::to_string(start) + ")");
    }
    return static_cast<unsigned>(value);
}

// True when "N G obj" starts at `at`: the object a cross-reference stream is.
bool StartsObject(std::string_view bytes, std::size_t at) {
    try {
        UnsignedWord(bytes, at);
        UnsignedWord(bytes, at);
        return NextWord(bytes, at) == "obj";
    } catch (const ShapeError&) {
        return false;
    }
}

}  // namespace

ClassicFile::ClassicFile(std::string_view bytes) : bytes_(bytes) {
    if (bytes.substr(0, 5) != "%PDF-") throw ShapeError("le fichier ne commence pas comme un PDF");
    std::size_t at = 5;
    headerVersion_ = std::string(NextWord(bytes, at));
    // In a file of 5000 bytes the last startxref must begin at 3976 or later; an earlier one is
    // refused.
    const std::size_t tail = bytes.size() > kTailLength ? bytes.size() - kTailLength : 0;
    const std::size_t marker = bytes.rfind("startxref");
    if (marker == std::string_view::npos || marker < tail) throw ShapeError("le fichier PDF n’a pas de fin lisible");
    at = marker + 9;
    lastCrossReference_ = UnsignedWord(bytes, at);
    ReadCrossReferences(lastCrossReference_, kMostSections);
    const Object* size = trailer_.Find("/Size");
    if (size == nullptr || size->kind != Object::Kind::Token)
        throw ShapeError("la fin du fichier PDF ne dit pas /Size");
    std::size_t sizeAt = 0;
    size_ = UnsignedWord(size->token, sizeAt);
}

// Reads one section, then the older one its /Prev names. sectionsLeft falls by one each time, so
// sections that cite each other in a circle end in an error rather than endless recursion.
void ClassicFile::ReadCrossReferences(std::size_t at, int sectionsLeft) {
    if (sectionsLeft == 0 || at >= bytes_.size()) throw ShapeError("la table des références est introuvable");
    if (StartsObject(bytes_, at)) {
        throw ShapeError("le fichier range ses références dans un flux compressé (PDF 1.5 et plus)");
    }
    if (NextWord(bytes_, at) != "xref") throw ShapeError("la table des références est introuvable");
    for (;;) {
        // `next` looks ahead: when the word is not "trailer", `at` still stands before it, and it
        // is read again as a subsection's first number.
        std::size_t next = at;
        if (NextWord(bytes_, next) == "trailer") {
            at = next;
            break;
        }
        const unsigned first = UnsignedWord(bytes_, at);
        const unsigned count = UnsignedWord(bytes_, at);
        for (unsigned i = 0; i < count; ++i) {
            // A subsection headed "12 2" describes objects 12 and 13. Free entries are stored too,
            // so that an object freed by a newer section hides its older offset.
            const std::size_t offset = UnsignedWord(bytes_, at);
            const unsigned generation = UnsignedWord(bytes_, at);
            const std::string_view type = NextWord(bytes_, at);
            if (type != "n" && type != "f") throw ShapeError("la table des références est mal formée");
            // Sections are read newest first: an entry read before stands.
            entries_.emplace(first + i, Entry{offset, generation, type == "n"});
        }
    }
    const Object trailer = Parse(bytes_, at);
    if (trailer.kind != Object::Kind::Dictionary) throw ShapeError("la fin du fichier PDF est mal formée");
    if (trailer.Find("/Encrypt")) throw ShapeError("le fichier est chiffré");
    if (trailer.Find("/XRefStm")) {
        throw ShapeError("le fichier range une partie de ses références dans un flux compressé (PDF 1.5 et plus)");
    }
    // The first trailer read is the newest, and it is the one kept; older ones serve only for the
    // checks above and their /Prev.
    if (trailer_.items.empty()) trailer_ = trailer;
    if (const Object* previous = trailer.Find("/Prev")) {
        std::size_t previousAt = 0;
        ReadCrossReferences(UnsignedWord(previous->token, previousAt), sectionsLeft - 1);
    }
}

// A number the file does not have in use gets 0, so a newly added object is written as "N 0 obj".
unsigned ClassicFile::Generation(unsigned number) const {
    const auto entry = entries_.find(number);
    return entry == entries_.end() || !entry->second.inUse ? 0 : entry->second.generation;
}

Object ClassicFile::ReadAt(unsigned number, std::size_t& at) const {
    const auto entry = entries_.find(number);
    if (entry == entries_.end() || !entry->second.inUse) {
        throw ShapeError("l’objet " + std::to_string(number) + " du fichier PDF manque");
    }
    at = entry->second.offset;
    // Each call moves `at` on, so the order matters: number, generation, then "obj", which leaves
    // `at` before the object's value. StartsObject goes first, on a copy of `at`, so that bytes
    // that are no header give the error below instead of one from UnsignedWord.
    const bool headed = at < bytes_.size() && StartsObject(bytes_, at) && UnsignedWord(bytes_, at) == number &&
                        UnsignedWord(bytes_, at) == entry->second.generation && NextWord(bytes_, at) == "obj";
    if (!headed) throw ShapeError("la table des références ne correspond pas au fichier");
    return Parse(bytes_, at);
}

Object ClassicFile::Read(unsigned number) const {
    std::size_t at = 0;
    Object object = ReadAt(number, at);
    const std::string_view end = NextWord(bytes_, at);
    if (end == "stream") throw ShapeError("l’objet " + std::to_string(number) + " est un flux inattendu");
    if (end != "endobj") throw ShapeError("l’objet " + std::to_string(number) + " du fichier PDF est mal formé");
    return object;
}

ClassicFile::Stream ClassicFile::ReadStream(unsigned number) const {
    std::size_t at = 0;
    Object dictionary = ReadAt(number, at);
    if (dictionary.kind != Object::Kind::Dictionary || NextWord(bytes_, at) != "stream") {
        throw ShapeError("le flux " + std::to_string(number) + " du fichier PDF est mal formé");
    }
    const std::string_view data = StreamData(number, dictionary, at);
    return {std::move(dictionary), data};
}

ClassicFile::Stored ClassicFile::ReadStored(unsigned number) const {
    std::size_t at = 0;
    Object object = ReadAt(number, at);
    const std::string_view end = NextWord(bytes_, at);
    if (end == "endobj") return {std::move(object), std::nullopt};
    if (end != "stream" || object.kind != Object::Kind::Dictionary) {
        throw ShapeError("l’objet " + std::to_string(number) + " du fichier PDF est mal formé");
    }
    const std::string_view data = StreamData(number, object, at);
    return {std::move(object), data};
}

// `at` stands just after the keyword "stream". The result is a view of the file's bytes, still
// encoded as stored.
std::string_view ClassicFile::StreamData(unsigned number, const Object& dictionary, std::size_t at) const {
    const std::string malformed = "le flux " + std::to_string(number) + " du fichier PDF est mal formé";
    // The data starts after the keyword's line end: CR LF or LF.
    if (bytes_.substr(at, 2) == "\r\n") {
        at += 2;
    } else if (at < bytes_.size() && bytes_[at] == '\n') {
        ++at;
    } else {
        throw ShapeError(malformed);
    }
    const Object* lengthEntry = dictionary.Find("/Length");
    if (lengthEntry == nullptr) throw ShapeError(malformed);
    // A /Length given by reference goes through Read, which refuses streams, so this cannot
    // recurse. A stream citing itself as its length stays a reference and fails the check below.
    const Object length = lengthEntry->kind == Object::Kind::Reference && lengthEntry->number != number
                              ? Read(lengthEntry->number)
                              : *lengthEntry;
    std::size_t lengthAt = 0;
    const std::size_t size = length.kind == Object::Kind::Token ? UnsignedWord(length.token, lengthAt) : 0;
    if (length.kind != Object::Kind::Token || size > bytes_.size() - at) throw ShapeError(malformed);
    std::size_t end = at + size;
    // The length is accepted only if endstream follows the data it measures.
    if (NextWord(bytes_, end) != "endstream") throw ShapeError(malformed);
    return bytes_.substr(at, size);
}

Object ClassicFile::Resolve(const Object& object) const {
    return object.kind == Object::Kind::Reference ? Read(object.number) : object;
}

void Update::Put(unsigned number, Object object) { objects_[number] = std::move(object); }

// Offsets count from the start of the whole file, so the result is right only when placed directly
// after file_.bytes().
std::string Update::Appendix() const {
    const std::string_view base = file_.bytes();
    std::string out;
    if (!base.empty() && base.back() != '\n' && base.back() != '\r') out += '\n';
    std::map<unsigned, std::size_t> offsets;
    for (const auto& [number, object] : objects_) {
        offsets[number] = base.size() + out.size();
        out += std::to_string(number) + " " + std::to_string(file_.Generation(number)) + " obj\n" + Write(object) +
               "\nendobj\n";
    }
    const std::size_t crossReference = base.size() + out.size();
    out += "xref\n0 1\n0000000000 65535 f \n";
    for (auto run = offsets.begin(); run != offsets.end();) {  // one subsection per run of numbers
        // Objects 4, 12 and 13 give the subsections "4 1" and "12 2".
        auto end = std::next(run);
        while (end != offsets.end() && end->first == std::prev(end)->first + 1) ++end;
        out += std::to_string(run->first) + " " + std::to_string(std::distance(run, end)) + "\n";
        for (; run != end; ++run) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu %05u n \n", run->second, file_.Generation(run->first));
            out += entry;
        }
    }
    // Starting from the file's own trailer keeps entries such as /Root; trailerChanges_ is applied
    // last, after /Size and /Prev.
    Object trailer = file_.trailer();
    trailer.Set("/Size", Token(std::to_string(size_)));
    trailer.Set("/Prev", Token(std::to_string(file_.lastCrossReference())));
    for (std::size_t i = 0; i + 1 < trailerChanges_.items.size(); i += 2) {
        trailer.Set(trailerChanges_.items[i].token, trailerChanges_.items[i + 1]);
    }
    out += "trailer\n" + Write(trailer) + "\nstartxref\n" + std::to_string(crossReference) + "\n%%EOF\n";
    return out;
}

// One token holds the whole stream, dictionary and data together. /Length counts the operators
// without the line feeds around them: "Q" gives 1.
Object ContentStream(const std::string& operators) {
    return Token("<< /Length " + std::to_string(operators.size()) + " >>\nstream\n" + operators + "\nendstream");
}

// /Contents may be absent, an array, or a reference to an array or to a stream; the result is a
// plain list of parts, empty when it is absent.
std::vector<Object> ContentsOf(const ClassicFile& file, const Object& page) {
    const Object* contents = page.Find("/Contents");
    if (contents == nullptr) return {};
    if (contents->kind == Object::Kind::Array) return contents->items;
    if (contents->kind != Object::Kind::Reference) throw ShapeError("le contenu de la page est mal formé");
    try {
        const Object array = file.Read(contents->number);
        if (array.kind == Object::Kind::Array) return array.items;
    } catch (const ShapeError&) {
        // A stream, which the reader does not read: the page's one content stream.
    }
    return {*contents};
}

// The old parts are bracketed, not rewritten: with new numbers 20 and 21, a page whose content is
// 9 gets [20 0 R 9 0 R 21 0 R]. `page` changes in memory only, so the caller must still Put it in
// the update.
void WrapContents(const ClassicFile& file, Update& update, Object& page, const std::string& before,
                  const std::string& after) {
    const unsigned first = update.NewNumber(), last = update.NewNumber();
    update.Put(first, ContentStream(before));
    update.Put(last, ContentStream(after));
    std::vector<Object> contents = {Reference(first)};
    for (Object& part : ContentsOf(file, page)) contents.push_back(std::move(part));
    contents.push_back(Reference(last));
    page.Set("/Contents", Array(std::move(contents)));
}

// None for corrupt data or for more than `limit` bytes of output; data cut short gives what could
// be decoded.
std::optional<std::string> Inflated(std::string_view data, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    std::string out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Tested after each buffer, so `out` passes the limit by at most 16384 bytes before the
        // work stops. It also overrides a normal end, so a result over the limit is refused even
        // when complete.
        if (out.size() > limit) status = Z_MEM_ERROR;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // the data ends without its end mark
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_BUF_ERROR) return std::nullopt;
    return out;
}

// A file not read whole within kLargestPdf gives none, just as one that cannot be read does.
std::optional<std::string> ReadWholePdf(const std::string& name) {
    try {
        platform::FileStart start = platform::ReadFileStart(name, kLargestPdf);
        return start.whole ? std::optional<std::string>(std::move(start.bytes)) : std::nullopt;
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

// Finds the word anywhere; that it lies near the end and leads to a table is checked by the
// ClassicFile constructor.
bool HasCrossReferenceStart(std::string_view bytes) { return bytes.find("startxref") != std::string_view::npos; }

}  // namespace tamsel::pdf
