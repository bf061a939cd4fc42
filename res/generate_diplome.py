#!/usr/bin/python3
"""Builds diplome.pdf, the certificate form that Tamsel fills.

One A4 landscape page: a double border, the title, the wording, a seal with
a ribbon, a signature line and the text fields that the form-data file
names, "TextBox" (the full name) and "TextBox1" (the date stamp), then
"Numéro" and "Code", empty unless a list run numbers or codes the
certificates, and "QR", never filled, the place of a run's QR code.

The output is reproducible byte for byte: no dates, no random identifiers,
compressed with fixed settings, fonts subset with fixed options. The fonts are
DejaVu (Bitstream Vera licence, embedding allowed), subset with fontTools.

pdftk draws a filled-in value with the field's font from the form, and only a
one-byte (simple) font works there: 255 codes, fewer than the letters of
Europe's names. So the name field, and the date field alike, has one widget
per script (SCRIPTS), all at the same place: pdftk draws the whole value in
each widget with that widget's font, and each font draws its own letters and
leaves blank the letters of the others, at their widths (NameFont).

    generate_diplome.py OUTPUT.pdf [FONT_DIRECTORY]
"""

import hashlib
import io
import math
import os
import sys
import zlib

from fontTools import agl, subset, ttLib
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

sys.dont_write_bytecode = True  # nothing of the generators left in the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools"))
import generator_inputs  # noqa: E402 (found through the line above)

PAGE_WIDTH, PAGE_HEIGHT = 842, 595  # A4 landscape, in points
NAVY = (0.11, 0.20, 0.42)
GOLD = (0.72, 0.56, 0.22)
INK = (0.15, 0.15, 0.18)


def characters(first, last, leaving_out=""):
    return "".join(chr(c) for c in range(first, last + 1) if chr(c) not in leaving_out)


# Letters that pdftk's glyph list has no name for, each with a character
# that the list does name (its first character for that name) and the name:
# the form-data writer sends the character, every font of the name and the
# date lists the name in its /Differences, and the font that prints the
# letter draws it, and reads it back, at that code. Δ μ Ω go by the signs
# that pdftk finds first under their names; the others by private-use
# characters, which nobody types (the writer turns a typed one into the
# box). The writer reads this table as generation/borrowed_letters.h, made
# by generate_borrowed_letters.py.
BORROWED = (
    # Greek letters held as the signs that share their names.
    ("Δ", "\u2206", "Delta"), ("Ω", "\u2126", "Omega"), ("μ", "\u00B5", "mu"),
    # Romanian T comma below.
    ("Ț", "\uF6BE", "dotlessj"), ("ț", "\uF6BF", "LL"),
    # The Cyrillic E and I with grave.
    ("Ѐ", "\uF6C0", "ll"), ("Ѝ", "\uF6C3", "commaaccent"), ("ѐ", "\uF6C9", "Acute"), ("ѝ", "\uF6CA", "Caron"),
    # The Vietnamese letters of Latin Extended Additional.
    ("Ạ", "\uF6CB", "Dieresis"), ("ạ", "\uF6CC", "DieresisAcute"), ("Ả", "\uF6CD", "DieresisGrave"),
    ("ả", "\uF6CE", "Grave"), ("Ấ", "\uF6CF", "Hungarumlaut"), ("ấ", "\uF6D0", "Macron"), ("Ầ", "\uF6D1", "cyrBreve"),
    ("ầ", "\uF6D2", "cyrFlex"), ("Ẩ", "\uF6D3", "dblGrave"), ("ẩ", "\uF6D4", "cyrbreve"), ("Ẫ", "\uF6D5", "cyrflex"),
    ("ẫ", "\uF6D6", "dblgrave"), ("Ậ", "\uF6D7", "dieresisacute"), ("ậ", "\uF6D8", "dieresisgrave"),
    ("Ắ", "\uF6D9", "copyrightserif"), ("ắ", "\uF6DA", "registerserif"), ("Ằ", "\uF6DB", "trademarkserif"),
    ("ằ", "\uF6DC", "onefitted"), ("Ẳ", "\uF6DD", "rupiah"), ("ẳ", "\uF6DE", "threequartersemdash"),
    ("Ẵ", "\uF6DF", "centinferior"), ("ẵ", "\uF6E0", "centsuperior"), ("Ặ", "\uF6E1", "commainferior"),
    ("ặ", "\uF6E2", "commasuperior"), ("Ẹ", "\uF6E3", "dollarinferior"), ("ẹ", "\uF6E4", "dollarsuperior"),
    ("Ẻ", "\uF6E5", "hypheninferior"), ("ẻ", "\uF6E6", "hyphensuperior"), ("Ẽ", "\uF6E7", "periodinferior"),
    ("ẽ", "\uF6E8", "periodsuperior"), ("Ế", "\uF6E9", "asuperior"), ("ế", "\uF6EA", "bsuperior"),
    ("Ề", "\uF6EB", "dsuperior"), ("ề", "\uF6EC", "esuperior"), ("Ể", "\uF6ED", "isuperior"),
    ("ể", "\uF6EE", "lsuperior"), ("Ễ", "\uF6EF", "msuperior"), ("ễ", "\uF6F0", "osuperior"),
    ("Ệ", "\uF6F1", "rsuperior"), ("ệ", "\uF6F2", "ssuperior"), ("Ỉ", "\uF6F3", "tsuperior"),
    ("ỉ", "\uF6F4", "Brevesmall"), ("Ị", "\uF6F5", "Caronsmall"), ("ị", "\uF6F6", "Circumflexsmall"),
    ("Ọ", "\uF6F7", "Dotaccentsmall"), ("ọ", "\uF6F8", "Hungarumlautsmall"), ("Ỏ", "\uF6F9", "Lslashsmall"),
    ("ỏ", "\uF6FA", "OEsmall"), ("Ố", "\uF6FB", "Ogoneksmall"), ("ố", "\uF6FC", "Ringsmall"),
    ("Ồ", "\uF6FD", "Scaronsmall"), ("ồ", "\uF6FE", "Tildesmall"), ("Ổ", "\uF6FF", "Zcaronsmall"),
    ("ổ", "\uF721", "exclamsmall"), ("Ỗ", "\uF724", "dollaroldstyle"), ("ỗ", "\uF726", "ampersandsmall"),
    ("Ộ", "\uF730", "zerooldstyle"), ("ộ", "\uF731", "oneoldstyle"), ("Ớ", "\uF732", "twooldstyle"),
    ("ớ", "\uF733", "threeoldstyle"), ("Ờ", "\uF734", "fouroldstyle"), ("ờ", "\uF735", "fiveoldstyle"),
    ("Ở", "\uF736", "sixoldstyle"), ("ở", "\uF737", "sevenoldstyle"), ("Ỡ", "\uF738", "eightoldstyle"),
    ("ỡ", "\uF739", "nineoldstyle"), ("Ợ", "\uF73F", "questionsmall"), ("ợ", "\uF760", "Gravesmall"),
    ("Ụ", "\uF761", "Asmall"), ("ụ", "\uF762", "Bsmall"), ("Ủ", "\uF763", "Csmall"), ("ủ", "\uF764", "Dsmall"),
    ("Ứ", "\uF765", "Esmall"), ("ứ", "\uF766", "Fsmall"), ("Ừ", "\uF767", "Gsmall"), ("ừ", "\uF768", "Hsmall"),
    ("Ử", "\uF769", "Ismall"), ("ử", "\uF76A", "Jsmall"), ("Ữ", "\uF76B", "Ksmall"), ("ữ", "\uF76C", "Lsmall"),
    ("Ự", "\uF76D", "Msmall"), ("ự", "\uF76E", "Nsmall"), ("Ỵ", "\uF76F", "Osmall"), ("ỵ", "\uF770", "Psmall"),
    ("Ỷ", "\uF771", "Qsmall"), ("ỷ", "\uF772", "Rsmall"), ("Ỹ", "\uF773", "Ssmall"), ("ỹ", "\uF774", "Tsmall"),
)
SENT = {letter: sent for letter, sent, _ in BORROWED}


def sent(text):
    """The characters the writer sends for the letters of `text`."""
    return "".join(SENT.get(ch, ch) for ch in text)


# The fonts of the name and of the date, by script: each key with the
# characters it prints, as the writer sends them; the first also draws the
# box for what none prints. Each font has 255 codes for its own characters
# and for one blank code per width of the other fonts' characters. A field
# has one widget per script, all at the same place.
SCRIPTS = {
    "Latin": characters(0x21, 0x7E) + characters(0xC0, 0xFF, "×÷") + "ªº",
    "LatinEtendu": characters(0x100, 0x17F) + "\u0218\u0219" + sent("Țț") + "«»‘’‚“”„‹›–—·ʼ",
    "GrecCyrillique": sent(characters(0x386, 0x3CE, "\u0387\u038B\u038D\u03A2"))
                      + characters(0x401, 0x45F, "\u040D\u0450\u045D") + sent("ЀЍѐѝ") + "Ґґ",
    "Vietnamien": "ƠơƯư" + sent(characters(0x1EA0, 0x1EF9)),
}

# What a font draws, and text extraction reads, at the code pdftk gives a
# character the writer sent for a letter: that letter.
DRAWN_AS = {sent: letter for letter, sent, _ in BORROWED}

# Widths of the name's characters are rounded to this many thousandths of an
# em, so that few blank codes stand for every width.
WIDTH_STEP = 5

# Glyph names for the characters whose name in the Adobe Glyph List for New
# Fonts is missing: the names pdftk knows them by. The Cyrillic letters go by
# their AFII numbers, in order of the Russian, then of the other alphabets.
GLYPH_NAMES = {
    0x0122: "Gcommaaccent", 0x0123: "gcommaaccent", 0x0136: "Kcommaaccent", 0x0137: "kcommaaccent",
    0x013B: "Lcommaaccent", 0x013C: "lcommaaccent", 0x0145: "Ncommaaccent", 0x0146: "ncommaaccent",
    0x0156: "Rcommaaccent", 0x0157: "rcommaaccent", 0x0162: "Tcommaaccent", 0x0163: "tcommaaccent",
    0x0218: "Scommaaccent", 0x0219: "scommaaccent", 0x02BC: "afii57929",
    0xFB01: "fi", 0xFB02: "fl",
}
GLYPH_NAMES.update((ord(sent), name) for _, sent, name in BORROWED)
for letters, first_number in (("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", 10017), ("ҐЂЃЄЅІЇЈЉЊЋЌЎ", 10050),
                              ("абвгдеёжзийклмнопрстуфхцчшщъыьэюя", 10065), ("ґђѓєѕіїјљњћќў", 10098),
                              ("Џ", 10145), ("џ", 10193)):
    GLYPH_NAMES.update((ord(ch), f"afii{first_number + i}") for i, ch in enumerate(letters))

# Where pdftk starts from before it reads a font's /Differences: the standard
# encoding. Its characters that the name field does not print are sent to
# code 0 too, so that none of them is printed as the letter now on its code.
STANDARD_ENCODING = (
    list(range(0x20, 0x27)) + [0x2019] + list(range(0x28, 0x60)) + [0x2018] + list(range(0x61, 0x7F))
    + [0xA1, 0xA2, 0xA3, 0x2044, 0xA5, 0x192, 0xA7, 0xA4, 0x27, 0x201C, 0xAB, 0x2039, 0x203A, 0xFB01,
       0xFB02, 0x2013, 0x2020, 0x2021, 0xB7, 0xB6, 0x2022, 0x201A, 0x201E, 0x201D, 0xBB, 0x2026, 0x2030,
       0xBF, 0x60, 0xB4, 0x2C6, 0x2DC, 0xAF, 0x2D8, 0x2D9, 0xA8, 0x2DA, 0xB8, 0x2DD, 0x2DB, 0x2C7, 0x2014,
       0xC6, 0xAA, 0x141, 0xD8, 0x152, 0xBA, 0xE6, 0x131, 0x142, 0xF8, 0x153, 0xDF])


def pdf_string(text):
    """A literal string of Windows-1252 bytes, with the delimiters escaped."""
    raw = text.encode("cp1252")
    return b"(" + raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


def number(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


class Document:
    """Indirect objects numbered from 1, written with a computed xref table."""

    def __init__(self):
        self.objects = []

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, ref, body):
        self.objects[ref - 1] = body

    def add(self, body):
        ref = self.reserve()
        self.set(ref, body)
        return ref

    def add_stream(self, data, extra=b"", compress=True):
        if compress:
            data = zlib.compress(data, 9)
            extra += b" /Filter /FlateDecode"
        head = b"<< /Length %d%s >>\nstream\n" % (len(data), extra)
        return self.add(head + data + b"\nendstream")

    def serialise(self, root, info):
        out = io.BytesIO()
        out.write(b"%PDF-1.6\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for index, body in enumerate(self.objects, start=1):
            offsets.append(out.tell())
            out.write(b"%d 0 obj\n" % index + body + b"\nendobj\n")
        xref = out.tell()
        out.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1))
        for offset in offsets:
            out.write(b"%010d 00000 n \n" % offset)
        digest = hashlib.md5(b"".join(self.objects)).hexdigest().encode()
        out.write(b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R /ID [<%s> <%s>] >>\n"
                  % (len(self.objects) + 1, root, info, digest, digest))
        out.write(b"startxref\n%d\n%%%%EOF\n" % xref)
        return out.getvalue()


class EmbeddedFont:
    """A simple TrueType font in WinAnsiEncoding, subset to the given text."""

    FLAGS = 32  # non-symbolic

    def __init__(self, path, text):
        self.path = path
        self.text = "".join(sorted(set(text) | {" "}))
        source = ttLib.TTFont(path)
        self.units = source["head"].unitsPerEm
        cmap = source.getBestCmap()
        metrics = source["hmtx"].metrics
        self.advance = {ch: metrics[cmap[ord(ch)]][0] * 1000 / self.units
                        for ch in self.text if ord(ch) in cmap}
        missing = [ch for ch in self.text if ord(ch) not in cmap]
        if missing:
            raise SystemExit(f"{path}: no glyph for {missing!r}")
        self.source = source
        self.name = source["name"].getDebugName(6)

    def width(self, text, size):
        return sum(self.advance[ch] for ch in text) * size / 1000

    def _subset(self):
        options = subset.Options()
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.recalc_timestamp = False
        options.hinting = False
        options.layout_features = []
        options.drop_tables += ["FFTM"]
        font = ttLib.TTFont(self.path, recalcTimestamp=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=self.text)
        subsetter.subset(font)
        return font

    def font_program(self):
        buffer = io.BytesIO()
        self._subset().save(buffer)
        return buffer.getvalue()

    def embed(self, doc):
        data = self.font_program()
        tag = "".join(chr(65 + b % 26) for b in hashlib.sha256(data).digest()[:6])
        base = f"{tag}+{self.name}".encode()
        head = self.source["head"]
        os2 = self.source["OS/2"]
        scale = 1000 / self.units
        bbox = " ".join(number(v * scale) for v in (head.xMin, head.yMin, head.xMax, head.yMax))
        italic = self.source["post"].italicAngle
        file_ref = doc.add_stream(data, b" /Length1 %d" % len(data))
        descriptor = doc.add(
            b"<< /Type /FontDescriptor /FontName /%s /Flags %d /FontBBox [%s]"
            b" /ItalicAngle %s /Ascent %s /Descent %s /CapHeight %s /StemV 80"
            b" /FontFile2 %d 0 R >>"
            % (base, self.FLAGS | (64 if italic else 0), bbox.encode(), number(italic).encode(),
               number(os2.sTypoAscender * scale).encode(),
               number(os2.sTypoDescender * scale).encode(),
               number(getattr(os2, "sCapHeight", 700) * scale).encode(), file_ref))
        first, widths, encoding = self.encoding_entries(doc)
        return doc.add(
            b"<< /Type /Font /Subtype /TrueType /BaseFont /%s /FirstChar %d /LastChar 255"
            b" /Widths [%s] %s /FontDescriptor %d 0 R >>"
            % (base, first, " ".join(map(number, widths)).encode(), encoding, descriptor))

    def encoding_entries(self, doc):
        """First code, widths from it to 255, and the encoding entries."""
        widths = []
        for code in range(32, 256):
            try:
                ch = bytes([code]).decode("cp1252")
            except UnicodeDecodeError:
                ch = None
            widths.append(self.advance.get(ch, 0))
        return 32, widths, b"/Encoding /WinAnsiEncoding"


def glyph_name(ch):
    """The glyph name by which pdftk finds `ch`."""
    return GLYPH_NAMES.get(ord(ch)) or agl.UV2AGL[ord(ch)]


class NameFont(EmbeddedFont):
    """One of the name field's fonts. pdftk gives each character of the name
    the code that the font's /Differences name it on, code 0 when none does:
    codes 1 and up are the font's own characters, then one blank code per
    width for the characters of the other fonts and the space, so that every
    widget measures, centres and sizes the whole name alike. The widths are
    the one table `widths` of every font. Code 0, and every code left over
    (255 among them, where pdftk puts U+0000), draws the missing-glyph box in
    the font that `draws_box`, and is blank in the others: one box, not one
    per widget.

    The font is symbolic: viewers draw code c with the glyph that its
    (3,0) cmap gives to 0xF000 + c, whatever the glyph names say."""

    FLAGS = 4 | 2  # symbolic, serif

    def __init__(self, path, own, printed, widths, draws_box):
        super().__init__(path, [DRAWN_AS.get(ch, ch) for ch in own])
        self.widths = widths
        self.codes = {ch: code for code, ch in enumerate(own, start=1)}
        blank_widths = sorted({widths[ch] for ch in printed + " " if ch not in self.codes})
        if len(own) + len(blank_widths) > 254:
            raise SystemExit(f"{len(own)} characters and {len(blank_widths)} blank widths do not fit in 254 codes")
        blank_codes = {width: code for code, width in enumerate(blank_widths, start=len(own) + 1)}
        self.codes.update((ch, blank_codes[widths[ch]]) for ch in printed + " " if ch not in self.codes)
        # What each code draws: a character, a blank, or the box (None).
        self.drawn = dict.fromkeys(range(256), None if draws_box else " ")
        self.drawn.update((code, " ") for code in blank_codes.values())
        self.drawn.update((self.codes[ch], DRAWN_AS.get(ch, ch)) for ch in own)

    def encoding(self):
        # A code before each name: a run of names would take consecutive codes.
        unprinted = [cp for cp in STANDARD_ENCODING if chr(cp) not in self.codes]
        differences = [f"0 /{glyph_name(chr(cp))}" for cp in unprinted]
        differences += [f"{code} /{glyph_name(ch)}" for ch, code in sorted(self.codes.items(), key=lambda i: i[1])]
        return "<< /Type /Encoding /Differences [%s] >>" % " ".join(differences)

    def to_unicode(self):
        """Code to character, for text extraction: blanks are spaces, and the
        box is U+FFFD."""
        entries = [f"<{code:02X}> <{ord(ch or chr(0xFFFD)):04X}>" for code, ch in self.drawn.items()]
        chunks = [entries[i:i + 100] for i in range(0, len(entries), 100)]
        body = "".join(f"{len(chunk)} beginbfchar\n" + "\n".join(chunk) + "\nendbfchar\n" for chunk in chunks)
        return ("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" + body +
                "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n").encode()

    def font_program(self):
        font = self._subset()
        glyphs = font.getBestCmap()
        symbol = CmapSubtable.newSubtable(4)
        symbol.platformID, symbol.platEncID, symbol.language = 3, 0, 0
        symbol.cmap = {0xF000 + code: glyphs[ord(ch)] for code, ch in self.drawn.items() if ch}
        font["cmap"].tables = [symbol]
        buffer = io.BytesIO()
        font.save(buffer)
        return buffer.getvalue()

    def encoding_entries(self, doc):
        widths = [self.widths[None]] * 256
        for ch, code in self.codes.items():
            widths[code] = self.widths[ch]
        to_unicode = doc.add_stream(self.to_unicode())
        return (0, widths, b"/Encoding " + self.encoding().encode() + b" /ToUnicode %d 0 R" % to_unicode)


def script_fonts(path, prefix, exact=""):
    """A field's fonts, one per script, from the face at `path`, by key
    (`prefix` and the script), with their one width table (None is the
    missing-glyph box). The characters of `exact` keep their widths
    unrounded."""
    source = ttLib.TTFont(path)
    cmap = source.getBestCmap()
    metrics = source["hmtx"].metrics
    scale = 1000 / source["head"].unitsPerEm

    def rounded(glyph):
        return WIDTH_STEP * round(metrics[glyph][0] * scale / WIDTH_STEP)

    printed = "".join(SCRIPTS.values())
    widths = {ch: rounded(cmap[ord(DRAWN_AS.get(ch, ch))]) for ch in printed + " "}
    widths.update((ch, metrics[cmap[ord(ch)]][0] * scale) for ch in exact)
    widths[None] = rounded(".notdef")
    return {prefix + script: NameFont(path, own, printed, widths, draws_box=index == 0)
            for index, (script, own) in enumerate(SCRIPTS.items())}


class Page:
    """The page's drawing operators, in PDF user space (origin bottom left)."""

    def __init__(self):
        self.ops = []

    def emit(self, text):
        self.ops.append(text)

    def stroke_colour(self, rgb):
        self.emit("%s %s %s RG" % tuple(map(number, rgb)))

    def fill_colour(self, rgb):
        self.emit("%s %s %s rg" % tuple(map(number, rgb)))

    def rectangle(self, x, y, w, h, line_width):
        self.emit(f"{number(line_width)} w {number(x)} {number(y)} {number(w)} {number(h)} re S")

    def line(self, x1, y1, x2, y2, line_width):
        self.emit(f"{number(line_width)} w {number(x1)} {number(y1)} m {number(x2)} {number(y2)} l S")

    def circle(self, cx, cy, r, paint):
        k = 0.5523 * r
        self.emit(f"{number(cx + r)} {number(cy)} m")
        for (x1, y1, x2, y2, x3, y3) in (
                (cx + r, cy + k, cx + k, cy + r, cx, cy + r),
                (cx - k, cy + r, cx - r, cy + k, cx - r, cy),
                (cx - r, cy - k, cx - k, cy - r, cx, cy - r),
                (cx + k, cy - r, cx + r, cy - k, cx + r, cy)):
            self.emit(" ".join(map(number, (x1, y1, x2, y2, x3, y3))) + " c")
        self.emit(paint)

    def polygon(self, points, paint):
        first, *rest = points
        self.emit(f"{number(first[0])} {number(first[1])} m")
        for x, y in rest:
            self.emit(f"{number(x)} {number(y)} l")
        self.emit("h " + paint)

    def text(self, font_key, font, size, text, x, y, align="center"):
        width = font.width(text, size)
        start = {"left": x, "center": x - width / 2, "right": x - width}[align]
        self.emit(f"BT /{font_key} {number(size)} Tf {number(start)} {number(y)} Td "
                  + pdf_string(text).decode("latin-1") + " Tj ET")

    def diamond(self, cx, cy, r):
        self.polygon([(cx, cy + r), (cx + r, cy), (cx, cy - r), (cx - r, cy)], "f")

    def content(self):
        return "\n".join(self.ops).encode("latin-1")


# Wording of the certificate, placed on the page's centre line.
TITLE = "Diplôme"
PRESENTED_TO = "Le présent diplôme est décerné à"
MERIT = ["en reconnaissance de son travail, de son assiduité",
         "et des compétences qu’il ou elle a acquises."]
ISSUED_ON = "Délivré le"
SIGNATORY = "Le directeur ou la présidente"
SIGNATURE_HINT = "signature et cachet"

NAME_FIELD = (96, 318, 746, 376)     # x1, y1, x2, y2 of "TextBox"
DATE_FIELD = (96, 128, 320, 148)     # where the date is written, over its line
# x1, y1, x2, y2 of "TextBox1". Its size is automatic: pdftk takes the
# largest that the box's height allows (0.4077 of it) and the text's width,
# so a long date text shrinks rather than being cut. This box draws the
# dialog's date stamp as a box of DATE_FIELD's size did at a fixed 13
# points: at 13 points, on the same baseline, and with the stamp's
# characters at their own widths (DATE_STAMP), letter for letter in place.
DATE_STAMP = "0123456789/-: "
DATE_BOX = (96, 122.06, 320, 153.95)
# The certificate's number, top right, and its verification code, bottom
# right, right-aligned inside the inner border: empty unless the run gives
# them, and then small, clear of the title, the signature and the seal.
# One widget each, in a font of every character of Windows-1252 (the
# pattern of a number may hold "N°" and the date's French words), which
# pdftk encodes as it encodes any WinAnsi font.
NUMBER_BOX = (560, 534, 800, 552)
CODE_BOX = (560, 38, 800, 52)
NUMBER_FIELD_NAME = b"Num\351ro"
CODE_FIELD_NAME = b"Code"
# The place of the QR code a list run may draw, bottom left under the date,
# inside the inner border: the square of the empty field "QR", which is
# never filled; a run draws the code's squares on the page there.
QR_BOX = (44, 40, 112, 108)
QR_FIELD_NAME = b"QR"
WINDOWS_1252 = [ch for code in range(0x21, 0x100) if code not in (0x7F, 0xAD)
                for ch in [bytes([code]).decode("cp1252", errors="ignore")] if ch]


def draw_page(page, fonts):
    centre = PAGE_WIDTH / 2
    title, serif, italic = fonts

    page.stroke_colour(NAVY)
    page.rectangle(22, 22, PAGE_WIDTH - 44, PAGE_HEIGHT - 44, 3)
    page.stroke_colour(GOLD)
    page.rectangle(31, 31, PAGE_WIDTH - 62, PAGE_HEIGHT - 62, 0.8)
    page.fill_colour(GOLD)
    for x, y in ((31, 31), (PAGE_WIDTH - 31, 31), (31, PAGE_HEIGHT - 31),
                 (PAGE_WIDTH - 31, PAGE_HEIGHT - 31)):
        page.diamond(x, y, 6)

    page.fill_colour(NAVY)
    page.text("FTitre", title[1], 58, TITLE, centre, 478)
    page.stroke_colour(GOLD)
    page.line(centre - 150, 458, centre - 12, 458, 0.8)
    page.line(centre + 12, 458, centre + 150, 458, 0.8)
    page.fill_colour(GOLD)
    page.diamond(centre, 458, 5)

    page.fill_colour(INK)
    page.text("FItalique", italic[1], 18, PRESENTED_TO, centre, 408)
    page.stroke_colour(GOLD)
    page.line(NAME_FIELD[0] + 60, NAME_FIELD[1] - 4, NAME_FIELD[2] - 60, NAME_FIELD[1] - 4, 0.6)
    page.fill_colour(INK)
    for index, line in enumerate(MERIT):
        page.text("FTexte", serif[1], 15, line, centre, 282 - 22 * index)

    page.fill_colour(INK)
    page.text("FItalique", italic[1], 13, ISSUED_ON, DATE_FIELD[0], DATE_FIELD[3] + 10, "left")
    page.stroke_colour(INK)
    page.line(DATE_FIELD[0], DATE_FIELD[1] - 3, DATE_FIELD[2], DATE_FIELD[1] - 3, 0.5)

    signature_x = PAGE_WIDTH - 96 - 224 / 2
    page.text("FItalique", italic[1], 13, SIGNATORY, signature_x, DATE_FIELD[3] + 10)
    page.line(signature_x - 112, DATE_FIELD[1] - 3, signature_x + 112, DATE_FIELD[1] - 3, 0.5)
    page.text("FItalique", italic[1], 9, SIGNATURE_HINT, signature_x, DATE_FIELD[1] - 16)

    # The seal: two ribbon tails under a gold medal with a navy ring.
    page.fill_colour(NAVY)
    page.polygon([(centre - 22, 150), (centre - 6, 150), (centre - 14, 70),
                  (centre - 24, 82), (centre - 36, 76)], "f")
    page.polygon([(centre + 22, 150), (centre + 6, 150), (centre + 14, 70),
                  (centre + 24, 82), (centre + 36, 76)], "f")
    page.fill_colour(GOLD)
    page.circle(centre, 150, 40, "f")
    page.stroke_colour((1, 1, 1))
    page.emit("1.2 w")
    page.circle(centre, 150, 33, "S")
    page.fill_colour(NAVY)
    page.circle(centre, 150, 27, "f")
    page.fill_colour((1, 1, 1))
    for i in range(5):
        angle = math.pi / 2 + i * 2 * math.pi / 5
        page.diamond(centre + 15 * math.cos(angle), 150 + 15 * math.sin(angle), 3)
    page.diamond(centre, 150, 5)


# The fields are read-only and their widgets locked, so that viewers draw the
# appearances pdftk made, as poppler and the printer do. Editable, Chromium
# and Edge (PDFium) paint a field highlight over each widget, three layers
# that wash the name out, and Firefox (pdf.js) puts an HTML input on each
# widget holding the part of the name its font draws. ReadOnly (field flag 1)
# drops the highlight and the inputs; with Locked and LockedContents, Firefox
# draws the widgets on the page itself rather than each on a canvas of its
# own, slightly soft. pdftk fills read-only fields all the same.
READ_ONLY = 1
PRINT, LOCKED, LOCKED_CONTENTS = 4, 128, 512


def widget(rect, page_ref, appearance):
    """A widget annotation's entries: printed and locked, with no border or
    background. `rect` is four numbers, or the text written between the
    brackets."""
    rect_text = rect if isinstance(rect, str) else " ".join(map(number, rect))
    return (b"/Type /Annot /Subtype /Widget /F %d /P %d 0 R /Rect [%s] /DA %s /MK << >>"
            % (PRINT | LOCKED | LOCKED_CONTENTS, page_ref, rect_text.encode(), pdf_string(appearance)))


def text_field(doc, page, name, keys, rect, appearance, alignment):
    """A read-only text field `name` (PDF string bytes), its one value shown
    by one widget per font key, `appearance` giving each key's /DA. Returns
    the field and its widgets."""
    ref = doc.reserve()
    widgets = [doc.add(b"<< %s /Parent %d 0 R >>" % (widget(rect, page, appearance(key)), ref)) for key in keys]
    doc.set(ref, b"<< /FT /Tx /T (%s) /Ff %d /Q %d /Kids [%s] >>"
            % (name, READ_ONLY, alignment, " ".join(f"{w} 0 R" for w in widgets).encode()))
    return ref, widgets


def add_fields(doc, page, name_font_keys, date_font_keys, name_rect, date_rect, name_appearance, date_appearance,
               name_alignment=1, date_alignment=0):
    """The name field "TextBox" and the date field "TextBox1", both
    read-only, each one value shown by one widget per font key
    (`name_appearance` and `date_appearance` give each key's /DA). Returns
    the two fields and the widgets, in page order."""

    def field(name, keys, rect, appearance, alignment):
        return text_field(doc, page, name, keys, rect, appearance, alignment)

    name_field, name_widgets = field(b"TextBox", name_font_keys, name_rect, name_appearance, name_alignment)
    date_field, date_widgets = field(b"TextBox1", date_font_keys, date_rect, date_appearance, date_alignment)
    return name_field, date_field, name_widgets + date_widgets


def font_resources(doc, fonts):
    """Embeds the (key, font) pairs; the font dictionary that names them."""
    refs = {key: f.embed(doc) for key, f in fonts}
    return b"<< " + b" ".join(b"/%s %d 0 R" % (key.encode(), ref) for key, ref in refs.items()) + b" >>"


def catalog(pages, fields, font_dict, default_appearance):
    """The document catalog, French, with the form of `fields`."""
    return (b"<< /Type /Catalog /Pages %d 0 R /Lang (fr-FR)"
            b" /AcroForm << /Fields [%s] /DR << /Font %s >> /DA %s >> >>"
            % (pages, " ".join(f"{ref} 0 R" for ref in fields).encode(), font_dict, pdf_string(default_appearance)))


def build(font_dir):
    def font(file_name, text):
        return EmbeddedFont(os.path.join(font_dir, file_name), text)

    static = PRESENTED_TO + "".join(MERIT) + ISSUED_ON + SIGNATORY + SIGNATURE_HINT
    fonts = (
        ("FTitre", font("DejaVuSerif-Bold.ttf", TITLE)),
        ("FTexte", font("DejaVuSerif.ttf", "".join(MERIT))),
        ("FItalique", font("DejaVuSerif-Italic.ttf", static)),
    )
    name_font_set = script_fonts(os.path.join(font_dir, "DejaVuSerif-BoldItalic.ttf"), "FNom")
    date_font_set = script_fonts(os.path.join(font_dir, "DejaVuSerif.ttf"), "FDate", DATE_STAMP)
    mark_font = font("DejaVuSerif.ttf", "".join(WINDOWS_1252))

    doc = Document()
    root = doc.reserve()
    pages = doc.reserve()
    page = doc.reserve()
    font_dict = font_resources(doc, fonts + tuple(name_font_set.items()) + tuple(date_font_set.items())
                               + (("FMarque", mark_font),))

    drawing = Page()
    draw_page(drawing, fonts)
    contents = doc.add_stream(drawing.content())

    name_field, date_field, annotations = add_fields(
        doc, page, name_font_set, date_font_set, NAME_FIELD, DATE_BOX, lambda key: f"/{key} 0 Tf 0.11 0.2 0.42 rg",
        lambda key: f"/{key} 0 Tf 0.15 0.15 0.18 rg")
    mark_fields = []
    for name, rect, size in ((NUMBER_FIELD_NAME, NUMBER_BOX, 11), (CODE_FIELD_NAME, CODE_BOX, 9),
                             (QR_FIELD_NAME, QR_BOX, 9)):
        field, widgets = text_field(doc, page, name, ["FMarque"], rect,
                                    lambda key, size=size: f"/{key} {size} Tf 0.15 0.15 0.18 rg", 2)
        mark_fields.append(field)
        annotations += widgets
    doc.set(page, b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d]"
                  b" /Resources << /Font %s >> /Contents %d 0 R /Annots [%s] >>"
            % (pages, PAGE_WIDTH, PAGE_HEIGHT, font_dict, contents,
               " ".join(f"{ref} 0 R" for ref in annotations).encode()))
    doc.set(pages, b"<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    info = doc.add(b"<< /Title (Dipl\\364me) /Producer (Tamsel) >>")
    doc.set(root, catalog(pages, (name_field, date_field, *mark_fields), font_dict, "/FTexte 12 Tf 0 g"))
    return doc.serialise(root, info)


# The fonts the certificate form is drawn with.
FONT_FILES = ("DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-BoldItalic.ttf", "DejaVuSerif-Italic.ttf")


def main(argv, make=build, usage=__doc__, font_files=FONT_FILES):
    """OUTPUT [FONT_DIRECTORY]: writes what `make` builds with the fonts, and
    in OUTPUT.inputs the versions of fontTools, zlib and the fonts."""
    if len(argv) not in (2, 3):
        raise SystemExit(usage)
    font_dir = argv[2] if len(argv) == 3 else "/usr/share/fonts/truetype/dejavu"
    data = make(font_dir)
    with open(argv[1], "wb") as out:
        out.write(data)
    generator_inputs.record(argv[1], [generator_inputs.fonttools(), generator_inputs.zlib_library()]
                            + [generator_inputs.font(os.path.join(font_dir, name)) for name in font_files])


if __name__ == "__main__":
    main(sys.argv)
