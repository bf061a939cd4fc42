#pragma once

// The texts a PDF file's strings hold, wherever they lie in it: in its
// objects (a kept field's value) and in its streams, inflated (a page's or a
// flattened field's drawing, objects packed in an object stream). They are
// read from the bytes alone, whatever shape the file's cross-references
// have, since a certificate checked may have been saved by any program.

#include <string>
#include <string_view>
#include <vector>

namespace tamsel::pdf {

// One text per string, or per array of strings ("[(2027-) -20 (0001)] TJ"
// draws one word), in UTF-8: UTF-16 after a byte-order mark, otherwise one
// character a byte, which is what the forms' fonts draw for the letters and
// digits of a number or a code.
std::vector<std::string> StringTexts(std::string_view bytes);

}  // namespace tamsel::pdf
