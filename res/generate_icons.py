#!/usr/bin/python3
"""Draws Tamsel's icon, a certificate with a seal and a ribbon.

The artwork is a list of shapes in a unit square, painted in order and
anti-aliased by supersampling, so every size comes from the same drawing and
the files are the same byte for byte on every run.

    generate_icons.py OUTPUT_DIRECTORY

writes tamsel-16.png, -32 and -48 for the Linux desktop, and tamsel.ico for
Windows: nine images, 48, 32 and 16 pixels in 16 colours, then in 256 colours,
then in 24 bits per pixel, each with its one-bit transparency mask.
"""

import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # nothing of the generators left in the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools"))
import generator_inputs  # noqa: E402 (found through the line above)

SIZES = (16, 32, 48)
SAMPLES = 4  # per axis and pixel

PAPER = (255, 251, 240)
NAVY = (28, 51, 107)
GOLD = (196, 150, 52)
GREY = (150, 156, 170)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


# Painted in this order; y grows downwards.
ARTWORK = [
    (NAVY, rect(0.06, 0.10, 0.94, 0.78)),           # the sheet's border
    (PAPER, rect(0.11, 0.15, 0.89, 0.73)),          # the sheet
    (NAVY, rect(0.24, 0.23, 0.76, 0.31)),           # the title
    (GREY, rect(0.20, 0.41, 0.80, 0.45)),           # lines of wording
    (GREY, rect(0.20, 0.52, 0.58, 0.56)),
    (NAVY, polygon([(0.62, 0.70), (0.72, 0.70), (0.70, 0.97), (0.655, 0.90), (0.60, 0.95)])),
    (NAVY, polygon([(0.78, 0.70), (0.88, 0.70), (0.90, 0.95), (0.845, 0.90), (0.80, 0.97)])),
    (GOLD, circle(0.75, 0.66, 0.17)),               # the seal
    (PAPER, circle(0.75, 0.66, 0.115)),
    (GOLD, circle(0.75, 0.66, 0.085)),
]


def render(size):
    """Rows of RGBA pixels."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            totals = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for paint, shape in ARTWORK:
                        if shape(x, y):
                            colour = paint
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            totals[i] += colour[i]
            if covered:
                row += bytes(round(t / covered) for t in totals)
                row.append(round(255 * covered / SAMPLES ** 2))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# The 16 colours every Windows display has, in their usual order.
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# 256 colours: the 6 x 6 x 6 colour cube, then 40 greys between its steps.
CUBE_PALETTE = ([(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
                + [(round(i * 255 / 41),) * 3 for i in range(1, 41)])
# (bits per pixel, palette), in the order of the images in the file.
ICO_FORMATS = ((4, VGA_PALETTE), (8, CUBE_PALETTE), (24, None))
OPAQUE = 128  # coverage from which a pixel belongs to the icon's shape


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: (sum((a - b) ** 2 for a, b in zip(palette[i], colour)), i))


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def ico_image(size, rows, bits, palette):
    """One image of an icon file: header, palette, colour rows, mask rows."""
    colour_rows = []
    mask_rows = []
    for row in reversed(rows):  # bitmaps are stored bottom-up
        pixels = [row[i:i + 4] for i in range(0, len(row), 4)]
        opaque = [p[3] >= OPAQUE for p in pixels]
        bgr = [tuple(p[2::-1]) if o else (0, 0, 0) for p, o in zip(pixels, opaque)]
        if bits == 24:
            colour = b"".join(bytes(c) for c in bgr)
        else:
            indices = [nearest(palette, c[::-1]) if o else 0 for c, o in zip(bgr, opaque)]
            if bits == 4:
                colour = bytes(indices[i] << 4 | indices[i + 1] for i in range(0, size, 2))
            else:
                colour = bytes(indices)
        colour_rows.append(padded(colour))
        mask = bytearray((size + 7) // 8)
        for x, o in enumerate(opaque):
            if not o:
                mask[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(padded(bytes(mask)))
    bitmap = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(bitmap), 0, 0, 0, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette or ())
    return header + table + bitmap


def ico(renderings):
    images = []
    for bits, palette in ICO_FORMATS:
        for size in reversed(SIZES):
            images.append((size, bits, len(palette or ()), ico_image(size, renderings[size], bits, palette)))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, bits, colours, data in images:
        directory += struct.pack("<BBBBHHII", size, size, colours if colours < 256 else 0, 0, 1, bits,
                                 len(data), offset)
        offset += len(data)
    return directory + b"".join(data for *_, data in images)


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    renderings = {size: render(size) for size in SIZES}
    for size in SIZES:
        with open(os.path.join(argv[1], f"tamsel-{size}.png"), "wb") as out:
            out.write(png(size, renderings[size]))
    with open(os.path.join(argv[1], "tamsel.ico"), "wb") as out:
        out.write(ico(renderings))
    generator_inputs.record(argv[1], [generator_inputs.zlib_library()])


if __name__ == "__main__":
    main(sys.argv)
