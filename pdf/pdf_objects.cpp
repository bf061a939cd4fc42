/*
 * Turns PDF syntax into Object trees and back, keeping each token's bytes as they stood. Reading
 * is a recursive descent over one cursor, `at`, passed by reference: ParseAt reads one object and
 * hands a container to ParseItems, which calls ParseAt again for each element. Syntax that Parse
 * cannot read ends in Unreadable's ShapeError, so its caller gets a whole object or none. Strings
 * stay encoded inside their tokens; StringBytes undoes the escapes or hexadecimal, TextOf goes on
 * to characters, and StringToken makes a token from plain bytes.
 */
#include "pdf/pdf_objects.h"

#include <utility>

namespace tamsel::pdf {
namespace {

// Deeper than any form's objects; a file nested deeper is refused rather
// than read with an ever deeper call stack.
constexpr int kDeepestNesting = 64;

bool IsBlank(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool IsDelimiter(char c) { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of an object or generation number; false for any other word.
bool ReadUnsigned(std::string_view word, unsigned& value) {
    // Nine digits at most keep the value within 32 bits: 999999999 fits, while a ten-digit word
    // could wrap round to the number of another object.
    if (word.empty() || word.size() > 9) return false;
    value = 0;
    for (const char c : word) {
        if (!IsDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

// `at` counts from the start of the view being parsed, so it is an offset in the file only when
// the caller passes the file's bytes from their start.
[[noreturn]] void Unreadable(std::size_t at) {
    throw ShapeError("le fichier n’est pas un PDF lisible (octet " + std::to_string(at) + ")");
}

// A comment is skipped up to its line end, which the next turn takes as a blank, so one call
// passes a whole run of blanks and comments. At the end of the input `at` equals the size, which
// substr still accepts.
void SkipBlanks(std::string_view bytes, std::size_t& at) {
    while (at < bytes.size()) {
        if (IsBlank(bytes[at])) {
            ++at;
        } else if (bytes[at] == '%') {
            while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') ++at;
        } else {
            return;
        }
    }
}

// In "612]" the word is "612". On a delimiter or at the end it is empty, and a caller that loops
// must handle that case, since adding its size moves nothing.
std::string_view Word(std::string_view bytes, std::size_t at) {
    std::size_t end = at;
    while (end < bytes.size() && !IsBlank(bytes[end]) && !IsDelimiter(bytes[end])) ++end;
    return bytes.substr(at, end - at);
}

// The end of the literal string that starts at `at`.
std::size_t LiteralEnd(std::string_view bytes, std::size_t at) {
    const std::size_t end = LiteralStringEnd(bytes, at);
    if (end == std::string_view::npos) Unreadable(at);
    return end;
}

Object ParseAt(std::string_view bytes, std::size_t& at, int depth);

// The elements up to `close` ("]" or ">>"), `at` past the opening.
std::vector<Object> ParseItems(std::string_view bytes, std::size_t& at, std::string_view close, int depth) {
    // The outermost container has depth 0, so 65 containers may lie inside one another and the
    // 66th is refused.
    if (depth > kDeepestNesting) Unreadable(at);
    std::vector<Object> items;
    for (;;) {
        SkipBlanks(bytes, at);
        // Tested before an element is read, because ParseAt refuses a closing bracket. At the end
        // of the input the substr is empty and matches nothing, which leaves the unclosed
        // container to the next test.
        if (bytes.substr(at, close.size()) == close) {
            at += close.size();
            return items;
        }
        if (at >= bytes.size()) Unreadable(at);
        items.push_back(ParseAt(bytes, at, depth + 1));
    }
}

Object ParseAt(std::string_view bytes, std::size_t& at, int depth) {
    SkipBlanks(bytes, at);
    if (at >= bytes.size()) Unreadable(at);
    const std::size_t start = at;
    const char c = bytes[at];
    if (c == '(') {
        at = LiteralEnd(bytes, at);
        return Token(std::string(bytes.substr(start, at - start)));
    }
    // Must come before the test for a single "<", which would take a dictionary for a hexadecimal
    // string ending at its first ">".
    if (bytes.substr(at, 2) == "<<") {
        at += 2;
        Object dictionary{Object::Kind::Dictionary, {}, 0, 0, ParseItems(bytes, at, ">>", depth)};
        // Keys stand at the even places. A key that is no name, or a last key without a value,
        // refuses the whole dictionary; Find and Set step by two on the strength of this.
        for (std::size_t i = 0; i < dictionary.items.size(); i += 2) {
            const Object& key = dictionary.items[i];
            if (key.kind != Object::Kind::Token || key.token[0] != '/' || i + 1 == dictionary.items.size()) {
                Unreadable(start);
            }
        }
        return dictionary;
    }
    if (c == '<') {
        at = bytes.find('>', at);
        if (at == std::string_view::npos) Unreadable(start);
        ++at;
        return Token(std::string(bytes.substr(start, at - start)));
    }
    if (c == '[') {
        ++at;
        return Array(ParseItems(bytes, at, "]", depth));
    }
    if (c == '/') {
        at += 1 + Word(bytes, at + 1).size();
        return Token(std::string(bytes.substr(start, at - start)));
    }
    const std::string_view word = Word(bytes, at);
    // A closing bracket, parenthesis or brace where an object should start gives an empty word;
    // going on would return an empty token without moving `at`.
    if (word.empty()) Unreadable(at);
    at += word.size();
    unsigned number = 0;
    if (ReadUnsigned(word, number)) {  // "12 0 R" is a reference
        // Looks ahead with a cursor of its own, and `at` follows only once the "R" is found. In
        // "[1 2 3]" the 1 is followed by 2 and then by 3, not "R", so only the 1 is consumed and
        // the 2 is read again as the next element.
        std::size_t next = at;
        SkipBlanks(bytes, next);
        const std::string_view generationWord = Word(bytes, next);
        unsigned generation = 0;
        if (ReadUnsigned(generationWord, generation)) {
            next += generationWord.size();
            SkipBlanks(bytes, next);
            if (Word(bytes, next) == "R") {
                at = next + 1;
                return Reference(number, generation);
            }
        }
    }
    return Token(std::string(word));
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Pairs digits, passing over whatever is no hexadecimal digit, such as line ends. A last digit
// without a partner counts as if a 0 followed: "4A7" gives the bytes 4A and 70.
std::string HexBytes(std::string_view inner) {
    std::string bytes;
    int high = -1;
    for (const char c : inner) {
        const int value = HexValue(c);
        if (value < 0) continue;
        if (high < 0) {
            high = value;
        } else {
            bytes += static_cast<char>(high * 16 + value);
            high = -1;
        }
    }
    if (high >= 0) bytes += static_cast<char>(high * 16);
    return bytes;
}

std::string LiteralBytes(std::string_view inner) {
    std::string bytes;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '\r') {  // a line end, of whichever kind, reads as one line feed
            if (i + 1 < inner.size() && inner[i + 1] == '\n') ++i;
            bytes += '\n';
            continue;
        }
        // A backslash that is the very last character has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == inner.size()) {
            bytes += c;
            continue;
        }
        const char escaped = inner[++i];
        switch (escaped) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case '\r':  // a backslash at a line end continues the string on the next line
                if (i + 1 < inner.size() && inner[i + 1] == '\n') ++i;
                break;
            case '\n': break;
            default:
                if (escaped >= '0' && escaped <= '7') {
                    // One to three octal digits: \53 gives 5 * 8 + 3 = 43, a "+", and \0053 gives
                    // the byte 5 followed by the character 3. Three digits can reach 511, of which
                    // the mask keeps the low eight bits.
                    int value = escaped - '0';
                    for (int digits = 1;
                         digits < 3 && i + 1 < inner.size() && inner[i + 1] >= '0' && inner[i + 1] <= '7'; ++digits) {
                        value = value * 8 + (inner[++i] - '0');
                    }
                    bytes += static_cast<char>(value & 0xFF);
                } else {
                    bytes += escaped;  // \( \) \\, and any other letter stands for itself
                }
        }
    }
    return bytes;
}

}  // namespace

// Counts open parentheses: "(a(b)c)" goes 1, 2, 1, 0 and ends at 7. The character after a
// backslash is stepped over unseen, so an escaped parenthesis does not count.
std::size_t LiteralStringEnd(std::string_view bytes, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < bytes.size(); ++i) {
        if (bytes[i] == '\\') {
            ++i;
        } else if (bytes[i] == '(') {
            ++depth;
        } else if (bytes[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The pointer leads into `items`: it dies with the object, and a Set that adds a key may move the
// items and leave it dangling. Of duplicate keys the first is found.
const Object* Object::Find(std::string_view key) const {
    if (kind != Kind::Dictionary) return nullptr;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].token == key) return &items[i + 1];
    }
    return nullptr;
}

// Does not look at `kind`, so it must be called on a dictionary. It changes the first of duplicate
// keys, the one Find returns.
void Object::Set(std::string_view key, Object value) {
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].token == key) {
            items[i + 1] = std::move(value);
            return;
        }
    }
    items.push_back(Token(std::string(key)));
    items.push_back(std::move(value));
}

Object Token(std::string token) { return Object{Object::Kind::Token, std::move(token), 0, 0, {}}; }
Object Reference(unsigned number, unsigned generation) {
    return Object{Object::Kind::Reference, {}, number, generation, {}};
}
Object Array(std::vector<Object> items) { return Object{Object::Kind::Array, {}, 0, 0, std::move(items)}; }

Object Parse(std::string_view bytes, std::size_t& at) { return ParseAt(bytes, at, 0); }

// At a delimiter the word is empty and `at` stays on it, past the blanks, ready for Parse.
std::string_view NextWord(std::string_view bytes, std::size_t& at) {
    SkipBlanks(bytes, at);
    const std::string_view word = Word(bytes, at);
    at += word.size();
    return word;
}

std::string Write(const Object& object) {
    switch (object.kind) {
        case Object::Kind::Token: return object.token;
        case Object::Kind::Reference:
            return std::to_string(object.number) + " " + std::to_string(object.generation) + " R";
        case Object::Kind::Array:
        case Object::Kind::Dictionary: break;
    }
    const bool array = object.kind == Object::Kind::Array;
    std::string text = array ? "[" : "<<";
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        // An array has no blank after its bracket, a dictionary has one: "[1 2]" but "<< /A 1 >>",
        // and "<< >>" when empty.
        if (i > 0 || !array) text += ' ';
        text += Write(object.items[i]);
    }
    text += array ? "]" : " >>";
    return text;
}

std::string StringBytes(const Object& string) {
    if (!string.IsString() || string.token.size() < 2) return {};
    const std::string_view inner = std::string_view(string.token).substr(1, string.token.size() - 2);
    return string.token[0] == '(' ? LiteralBytes(inner) : HexBytes(inner);
}

// Parentheses and backslashes are escaped so that LiteralStringEnd finds the right end. Line ends
// are escaped too, since a raw carriage return would be read back by LiteralBytes as a line feed.
Object StringToken(std::string_view bytes) {
    std::string token = "(";
    for (const char c : bytes) {
        switch (c) {
            case '(': token += "\\("; break;
            case ')': token += "\\)"; break;
            case '\\': token += "\\\\"; break;
            case '\r': token += "\\r"; break;
            case '\n': token += "\\n"; break;
            default: token += c; break;
        }
    }
    return Token(token + ")");
}

std::u32string TextOf(const Object& string) {
    const std::string bytes = StringBytes(string);
    std::u32string text;
    // Through unsigned char, because a plain char may be signed and a byte from 0x80 up would then
    // widen to a huge code.
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 2 || byte(0) != 0xFE || byte(1) != 0xFF) {
        for (std::size_t i = 0; i < bytes.size(); ++i) text += static_cast<char32_t>(byte(i));
        return text;
    }
    // Two bytes a unit; an odd byte left at the end is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = static_cast<char32_t>(byte(i) << 8 | byte(i + 1));
        // A high surrogate counts as half of a pair only when a low one follows whole; otherwise
        // it is added alone as its own unit.
        const bool pairs =
            unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size() && byte(i + 2) >= 0xDC && byte(i + 2) < 0xE0;
        if (pairs) {
            const char32_t low = static_cast<char32_t>(byte(i + 2) << 8 | byte(i + 3));
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            text += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else {
            text += unit;
        }
    }
    return text;
}

}  // namespace tamsel::pdf
