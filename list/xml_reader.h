#pragma once

// A streaming XML reader over expat, with namespaces: elements are named by
// their namespace and local name, whatever prefix the file gives them. A
// document type declaration is refused, so that no entity is ever declared
// or expanded.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tamsel {

// An element's name: its namespace's URI and its local name.
struct XmlName {
    std::string_view space;
    std::string_view local;

    bool Is(std::string_view inSpace, std::string_view name) const { return local == name && space == inSpace; }
};

// The attributes of an element, as expat gives them.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}

    // The value of the attribute `local` of namespace `space` ("" for an
    // attribute without prefix), or nullptr.
    const char* Find(std::string_view space, std::string_view local) const;

private:
    const char** pairs_;
};

// What a document's reader is told, element by element.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // Each says ok to go on, or why the document is refused.
    virtual Status Start(const XmlName& name, const XmlAttributes& attributes) = 0;
    virtual Status End(const XmlName& name) = 0;
    virtual Status Text(std::string_view text) = 0;
};

class XmlReader {
public:
    explicit XmlReader(XmlHandler& handler);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Reads the next piece of the document; `last` for the end.
    Status Feed(std::string_view piece, bool last);

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

}  // namespace tamsel
