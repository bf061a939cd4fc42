#!/usr/bin/python3
"""Writes the tables by which the program tells the code pdftk gives a letter.

pdftk-java fills a field with the form's own font, and finds the code of each
character through that font's encoding: it starts from the base encoding
(WinAnsi and MacRoman as its own tables read them, any other the standard
encoding) and then, for each glyph name of the /Differences, puts the code at
the first character its glyph list gives that name. A character it finds
nowhere gets code 0. The glyph list and the two tables of its own are not
files of the jar but arrays written in the static initialisers of its
classes; this script reads them from the class files' bytecode:

    generate_pdftk_encodings.py OUTPUT [JAR]

reads Debian's pdftk-java (/usr/share/pdftk/pdftk.jar) unless told another
jar, and writes OUTPUT, a C++ header (the program's is
pdf/pdftk_encodings.h). MacRoman is Java's own character set,
which Python's mac_roman matches.
"""

import struct
import sys
import zipfile

PACKAGE = "com/gitlab/pdftk_java/com/lowagie/text/pdf/"

# Bytes each instruction of a static initialiser takes after its opcode.
OPERAND_BYTES = {
    0x00: 0, 0x01: 0, **{op: 0 for op in range(0x02, 0x09)},  # nop, aconst_null, iconst_m1 … iconst_5
    0x10: 1, 0x11: 2, 0x12: 1, 0x13: 2,  # bipush, sipush, ldc, ldc_w
    **{op: 0 for op in range(0x1A, 0x2E)},  # iload_n, lload_n … aload_n
    0x15: 1, 0x19: 1, 0x36: 1, 0x3A: 1,  # iload, aload, istore, astore
    **{op: 0 for op in range(0x2E, 0x36)},  # iaload … saload
    **{op: 0 for op in range(0x3B, 0x4F)},  # istore_n … astore_n
    **{op: 0 for op in range(0x4F, 0x57)},  # iastore … sastore
    0x57: 0, 0x59: 0, 0x60: 0, 0x84: 2,  # pop, dup, iadd, iinc
    **{op: 2 for op in range(0x99, 0xA8)},  # if…, goto
    0xB1: 0, 0xB2: 2, 0xB3: 2, 0xB4: 2, 0xB5: 2,  # return, getstatic, putstatic, getfield, putfield
    0xB6: 2, 0xB7: 2, 0xB8: 2, 0xBB: 2, 0xBC: 1, 0xBD: 2, 0xBE: 0, 0xC0: 2,  # invoke…, new, newarray, arraylength
    0xC6: 2, 0xC7: 2,  # ifnull, ifnonnull
}


class ClassFile:
    def __init__(self, data):
        self.data = data
        count = struct.unpack_from(">H", data, 8)[0]
        self.constants = [None] * count
        at, i = 10, 1
        while i < count:
            tag = data[at]
            if tag == 1:
                length = struct.unpack_from(">H", data, at + 1)[0]
                self.constants[i] = ("utf8", data[at + 3:at + 3 + length].decode("utf-8", "surrogatepass"))
                at += 3 + length
            elif tag == 3:
                self.constants[i] = ("int", struct.unpack_from(">i", data, at + 1)[0])
                at += 5
            elif tag == 4:
                at += 5
            elif tag in (5, 6):
                at += 9
                i += 1
            elif tag == 8:
                self.constants[i] = ("string", struct.unpack_from(">H", data, at + 1)[0])
                at += 3
            elif tag in (7, 16, 19, 20):
                self.constants[i] = ("class", struct.unpack_from(">H", data, at + 1)[0])
                at += 3
            elif tag in (9, 10, 11, 12, 17, 18):
                self.constants[i] = ("pair", struct.unpack_from(">HH", data, at + 1))
                at += 5
            elif tag == 15:
                at += 4
            else:
                raise SystemExit(f"unknown constant tag {tag}")
            i += 1
        at += 6
        interfaces = struct.unpack_from(">H", data, at)[0]
        at += 2 + 2 * interfaces
        for _ in range(2):  # fields, then methods
            members = struct.unpack_from(">H", data, at)[0]
            at += 2
            for _ in range(members):
                name = self.text(struct.unpack_from(">H", data, at + 2)[0])
                attributes = struct.unpack_from(">H", data, at + 6)[0]
                at += 8
                for _ in range(attributes):
                    attribute = self.text(struct.unpack_from(">H", data, at)[0])
                    length = struct.unpack_from(">I", data, at + 2)[0]
                    if name == "<clinit>" and attribute == "Code":
                        code_length = struct.unpack_from(">I", data, at + 10)[0]
                        self.initialiser = data[at + 14:at + 14 + code_length]
                    at += 6 + length

    def text(self, index):
        return self.constants[index][1]

    def constant(self, index):
        kind, value = self.constants[index]
        return self.text(value) if kind == "string" else value

    def field_name(self, index):
        name_and_type = self.constants[index][1][1]
        return self.text(self.constants[name_and_type][1][0])

    def static_arrays(self):
        """The arrays the static initialiser fills element by element, by field."""
        code, at, stack, arrays = self.initialiser, 0, [], {}
        while at < len(code):
            op = code[at]
            if op not in OPERAND_BYTES:
                raise SystemExit(f"unknown instruction {op:#x} at {at}")
            operand = code[at + 1:at + 1 + OPERAND_BYTES[op]]
            if 0x02 <= op <= 0x08:
                stack.append(op - 0x03)
            elif op == 0x10:
                stack.append(struct.unpack(">b", operand)[0])
            elif op == 0x11:
                stack.append(struct.unpack(">h", operand)[0])
            elif op in (0x12, 0x13):
                stack.append(self.constant(operand[0] if op == 0x12 else struct.unpack(">H", operand)[0]))
            elif op in (0xBC, 0xBD):
                size = stack.pop() if stack else None
                stack.append([None] * size if isinstance(size, int) else None)
            elif op == 0x59:
                stack.append(stack[-1] if stack else None)
            elif op in (0x4F, 0x53, 0x55):  # iastore, aastore, castore
                value, index, array = (stack.pop() if stack else None for _ in range(3))
                if isinstance(array, list) and isinstance(index, int):
                    array[index] = value
            elif op == 0xB3:
                value = stack.pop() if stack else None
                if isinstance(value, list):
                    arrays[self.field_name(struct.unpack(">H", operand)[0])] = value
                stack.clear()
            else:
                stack.clear()  # anything else: no array is being filled
            at += 1 + len(operand)
        return arrays


def read_class(jar, name):
    return ClassFile(jar.read(PACKAGE + name + ".class")).static_arrays()


def main():
    output = sys.argv[1]
    with zipfile.ZipFile(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/pdftk/pdftk.jar") as jar:
        glyphs = read_class(jar, "GlyphList")
        standard = read_class(jar, "DocumentFont")["stdEnc"]
        win_ansi = read_class(jar, "PdfEncodings")["winansiByteToChar"]
    # A name stands first for the character it is listed with first.
    first = {}
    for code, name in zip(glyphs["unicode"], glyphs["names"]):
        first.setdefault(name, code)
    mac_roman = [ord(bytes([b]).decode("mac_roman")) for b in range(256)]
    lines = [
        "// Made by tools/generate_pdftk_encodings.py from pdftk-java's glyph list and encodings: run it",
        "// again rather than edit this file.",
        "",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "namespace tamsel {",
        "",
        "// Each glyph name the form filler knows and the character it stands",
        "// for first.",
        "struct GlyphName {",
        "    std::string_view name;",
        "    char16_t character;",
        "};",
        "",
        "// In the order of their names, byte by byte.",
        "// clang-format off",
        "inline constexpr GlyphName kPdftkGlyphNames[] = {",
    ]
    for name in sorted(first, key=lambda n: n.encode()):
        lines.append('    {"%s", 0x%04X},' % (name, first[name]))
    lines += ["};", ""]
    for comment, table_name, table in (
            ("The characters of the standard encoding, code by code (0: none).", "kPdftkStandardEncoding", standard),
            ("WinAnsiEncoding as the form filler reads it.", "kPdftkWinAnsiEncoding", win_ansi),
            ("MacRomanEncoding.", "kPdftkMacRomanEncoding", mac_roman)):
        lines += ["// " + comment, "inline constexpr char16_t %s[256] = {" % table_name]
        for row in range(0, 256, 8):
            lines.append("    " + " ".join("0x%04X," % c for c in table[row:row + 8]))
        lines += ["};", ""]
    lines[-1:] = ["// clang-format on", "", "}  // namespace tamsel", ""]
    with open(output, "w", encoding="utf-8", newline="\n") as header:
        header.write("\n".join(lines))


if __name__ == "__main__":
    main()
