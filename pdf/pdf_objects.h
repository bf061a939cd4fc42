#pragma once

// PDF objects as the batch form needs them: read from a file's bytes,
// changed here and there, written again. What is not changed is written back
// exactly as it was read (a string, a number or a name keeps its bytes).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::pdf {

// A file that is not of the shape the batch form is made from, or not read
// as PDF at all. what() is a French phrase saying why. It is thrown only
// inside the reading of a file, from however deep in its objects, and never
// leaves the batch steps: each catches it and answers with a Result.
class ShapeError : public std::runtime_error {
public:
    explicit ShapeError(const std::string& reason) : std::runtime_error(reason) {}
};

struct Object {
    enum class Kind { Token, Reference, Array, Dictionary };
    Kind kind = Kind::Token;
    std::string token;          // Token: a number, name, string, true, false or null, as written
    unsigned number = 0;        // Reference: the object it names
    unsigned generation = 0;    //
    std::vector<Object> items;  // Array: the elements; Dictionary: key, value, key, value … (keys are names)

    bool IsName(std::string_view name) const { return kind == Kind::Token && token == name; }
    bool IsString() const { return kind == Kind::Token && !token.empty() && (token[0] == '(' || token[0] == '<'); }
    // A dictionary's value for `key` ("/Type"); nullptr when it has none.
    const Object* Find(std::string_view key) const;
    // Gives `key` the value, in place when it is there, otherwise at the end.
    void Set(std::string_view key, Object value);
};

Object Token(std::string token);
Object Reference(unsigned number, unsigned generation = 0);
Object Array(std::vector<Object> items);

// Reads one object from `bytes` at `at` (blanks and comments first are
// skipped) and moves `at` past it; throws ShapeError.
Object Parse(std::string_view bytes, std::size_t& at);

// The next word at `at` (a number, or a keyword such as "obj", "stream",
// "trailer"), after blanks and comments, and `at` moved past it; empty at a
// delimiter or the end.
std::string_view NextWord(std::string_view bytes, std::size_t& at);

// `object` in PDF syntax, on one line.
std::string Write(const Object& object);

// The bytes a string token holds: a literal "(…)" with its escapes read
// and its line ends as line feeds, or a hexadecimal "<…>".
std::string StringBytes(const Object& string);
// A literal string token holding `bytes`.
Object StringToken(std::string_view bytes);

// One past the end of the literal string whose "(" is at `at`: parentheses
// nest unless escaped by a backslash. npos when it does not end.
std::size_t LiteralStringEnd(std::string_view bytes, std::size_t at);

// The text a string holds: UTF-16BE after a byte-order mark, otherwise one
// byte a character (PDFDocEncoding, which is Latin-1 for every byte Tamsel
// writes).
std::u32string TextOf(const Object& string);

}  // namespace tamsel::pdf
