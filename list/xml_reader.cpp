/*
 * Drives expat in push mode and passes elements and text to an XmlHandler, with names split into
 * namespace and local part. Feed hands bytes to expat, whose callbacks find the Parser through the
 * user data pointer, call the handler and record a refusal. Feed looks at that record after each
 * parse call. The record is not cleared, so once a document is refused, later calls to Feed return
 * the same problem.
 */
#include "list/xml_reader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace tamsel {
namespace {

// expat joins a name's namespace and local name with this.
constexpr char kSeparator = '\x01';

// The views point into expat's own string, so a handler that needs a name after its callback must
// copy it. A name in no namespace has no separator and gets an empty space.
XmlName SplitName(const char* joined) {
    const std::string_view name(joined);
    const std::size_t split = name.find(kSeparator);
    if (split == std::string_view::npos) return {{}, name};
    return {name.substr(0, split), name.substr(split + 1)};
}

}  // namespace

const char* XmlAttributes::Find(std::string_view space, std::string_view local) const {
    // The array alternates name and value and ends with a null pointer, hence the step of two.
    for (const char** pair = pairs_; pair[0] != nullptr; pair += 2) {
        const XmlName name = SplitName(pair[0]);
        if (name.local == local && name.space == space) return pair[1];
    }
    return nullptr;
}

struct XmlReader::Parser {
    XML_Parser expat;
    XmlHandler& handler;
    std::optional<Problem> problem;  // why the handler or the reader stopped

    void Stop(Problem why) {
        // Expat may still make a few callbacks after XML_StopParser, so the first reason is kept
        // and later ones are dropped.
        if (!problem) problem = std::move(why);
        XML_StopParser(expat, XML_FALSE);
    }

    void Check(Status status) {
        if (!status.ok()) Stop(status.problem());
    }

    static Parser& Of(void* data) { return *static_cast<Parser*>(data); }
};

XmlReader::XmlReader(XmlHandler& handler)
    : parser_(new Parser{XML_ParserCreateNS("UTF-8", kSeparator), handler, std::nullopt}) {
    XML_Parser expat = parser_->expat;
    XML_SetUserData(expat, parser_.get());
    XML_SetElementHandler(
        expat,
        [](void* data, const char* name, const char** attributes) {
            Parser& parser = Parser::Of(data);
            parser.Check(parser.handler.Start(SplitName(name), XmlAttributes(attributes)));
        },
        [](void* data, const char* name) {
            Parser& parser = Parser::Of(data);
            parser.Check(parser.handler.End(SplitName(name)));
        });
    XML_SetCharacterDataHandler(expat, [](void* data, const char* text, int length) {
        Parser& parser = Parser::Of(data);
        parser.Check(parser.handler.Text(std::string_view(text, static_cast<std::size_t>(length))));
    });
    XML_SetStartDoctypeDeclHandler(expat, [](void* data, const char*, const char*, const char*, int) {
        Parser::Of(data).Stop(Problem{"il déclare un type de document, que le classeur d’un tableur n’a pas"});
    });
}

XmlReader::~XmlReader() {
    if (parser_->expat != nullptr) XML_ParserFree(parser_->expat);
}

Status XmlReader::Feed(std::string_view piece, bool last) {
    if (parser_->expat == nullptr) return Problem{"la mémoire manque pour lire le classeur"};
    if (parser_->problem) return *parser_->problem;
    // An empty last piece still goes round once, because expat must be told of the end to notice a
    // document cut short.
    while (!piece.empty() || last) {
        // XML_Parse takes its length as an int, so a larger piece goes in several calls, and the
        // end is announced with the last of them.
        const std::size_t size = std::min<std::size_t>(piece.size(), INT_MAX / 2);
        const bool final = last && size == piece.size();
        const XML_Status status = XML_Parse(parser_->expat, piece.data(), static_cast<int>(size), final);
        // Looked at before the status: a stopped parse also returns an error, and the general
        // message would hide the real reason.
        if (parser_->problem) return *parser_->problem;
        if (status != XML_STATUS_OK) {
            return Problem{"son XML est illisible ou coupé, ligne " +
                           std::to_string(XML_GetCurrentLineNumber(parser_->expat))};
        }
        piece.remove_prefix(size);
        if (final) break;
    }
    return {};
}

}  // namespace tamsel
