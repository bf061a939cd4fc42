#!/usr/bin/python3
"""Writes the table of borrowed letters that the form-data writer reads.

The certificate form's generator owns the table (generate_diplome.BORROWED):
each letter that pdftk cannot name, with the character the writer sends for
it, whose glyph name the form's fonts draw that letter under. This writes it
as a C++ header, so that the writer and the fonts cannot disagree.

    generate_borrowed_letters.py OUTPUT.h
"""

import sys

sys.dont_write_bytecode = True  # nothing of the generator left in the sources
from generate_diplome import BORROWED


def header():
    rows = "".join(f"    {{0x{ord(letter):04X}, 0x{ord(sent):04X}}},  // {letter} as {name}\n"
                   for letter, sent, name in sorted(BORROWED))
    return ("// Made by res/generate_borrowed_letters.py from the table of res/generate_diplome.py: run it\n"
            "// again rather than edit this file.\n"
            "\n"
            "#pragma once\n"
            "\n"
            "namespace tamsel {\n"
            "\n"
            "// A letter that the form filler has no glyph name for, and the character\n"
            "// sent in its place: the form's fonts draw the letter, and read it back, at\n"
            "// the code that the character's glyph name is given.\n"
            "struct BorrowedLetter {\n"
            "    char32_t letter;\n"
            "    char32_t sent;\n"
            "};\n"
            "\n"
            "// In the order of their letters.\n"
            "// clang-format off\n"
            "inline constexpr BorrowedLetter kBorrowedLetters[] = {\n"
            + rows +
            "};\n"
            "// clang-format on\n"
            "\n"
            "}  // namespace tamsel\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as out:
        out.write(header())
