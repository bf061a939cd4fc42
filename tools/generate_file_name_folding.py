#!/usr/bin/python3
"""Writes the table by which certificate names are compared as Windows does.

Windows takes two file names for one when they match letter for letter once
each letter is put in upper case (its file systems keep an upper-case table).
A name is compared here by a key of the same power on every system: each code
point's simple upper case (UnicodeData.txt), then its simple case folding
(the C and S entries of CaseFolding.txt). The upper case first makes dotless
ı, which Windows takes for I, the same as i; the folding then joins what the
upper case alone leaves apart (ǅ and ǆ, the Cherokee letters, ẞ and ß).

    generate_file_name_folding.py OUTPUT [UNICODE_FOLDER]

reads the Unicode Character Database of Debian's unicode-data package
(/usr/share/unicode) unless told another folder, and writes OUTPUT, a C++
header (the program's is folders/file_name_folding.h): runs of code points that move by the same distance, each every code
point or every other one from its first to its last.
"""

import os
import sys


def read_fields(path):
    with open(path, encoding="utf-8") as data:
        for line in data:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def keys(folder):
    upper = {}
    for fields in read_fields(os.path.join(folder, "UnicodeData.txt")):
        if fields[12]:
            upper[int(fields[0], 16)] = int(fields[12], 16)
    fold = {}
    for code, status, mapping, *_ in read_fields(os.path.join(folder, "CaseFolding.txt")):
        if status in ("C", "S"):
            fold[int(code, 16)] = int(mapping, 16)

    def key(c):
        up = upper.get(c, c)
        return fold.get(up, up)

    result = {}
    for c in set(upper) | set(fold):
        k = key(c)
        while key(k) != k:  # a key is its own key, so that keys compare as names do
            k = key(k)
        if k != c:
            result[c] = k
    return result


def runs(mapping):
    """The code points in order, cut into runs that move alike: each one step or two after the last."""
    found = []
    points = sorted(mapping)
    i = 0
    while i < len(points):
        first = points[i]
        delta = mapping[first] - first
        last, step = first, 1
        if i + 1 < len(points) and points[i + 1] - first <= 2 and mapping[points[i + 1]] - points[i + 1] == delta:
            step = points[i + 1] - first
        while i + 1 < len(points) and points[i + 1] == last + step and mapping[points[i + 1]] - points[i + 1] == delta:
            i += 1
            last = points[i]
        found.append((first, last, delta, step))
        i += 1
    return found


def main():
    output = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/unicode"
    with open(os.path.join(folder, "CaseFolding.txt"), encoding="utf-8") as data:
        version = data.readline().strip("# \n").removeprefix("CaseFolding-").removesuffix(".txt")
    table = runs(keys(folder))
    lines = [
        "// Made by tools/generate_file_name_folding.py from the Unicode " + version + " data: run it again",
        "// rather than edit this file.",
        "",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace tamsel {",
        "",
        "// The code points first, first + step, … up to last each have the key",
        "// code point + delta.",
        "struct FoldingRun {",
        "    char32_t first;",
        "    char32_t last;",
        "    std::int32_t delta;",
        "    std::uint8_t step;",
        "};",
        "",
        "// In the order of their first code points; no two overlap.",
        "// clang-format off",
        "inline constexpr FoldingRun kFileNameFolding[] = {",
    ]
    for first, last, delta, step in table:
        lines.append("    {0x%04X, 0x%04X, %d, %d}," % (first, last, delta, step))
    lines += ["};", "// clang-format on", "", "}  // namespace tamsel", ""]
    with open(output, "w", encoding="utf-8", newline="\n") as header:
        header.write("\n".join(lines))


if __name__ == "__main__":
    main()
