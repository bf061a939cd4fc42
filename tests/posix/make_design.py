#!/usr/bin/python3
"""Writes a design as a school would export it: a PDF without fields whose
pages carry a frame, a band across the top and a seal, in page space, so
that a rotated page shows them turned.

    make_design.py OUTPUT WIDTH HEIGHT [--rotate DEGREES] [--crop X1,Y1,X2,Y2] [--pages N] [--paper R,G,B]

Sizes are in points, the paper's colour from 0 to 1 (cream by default).
The certificate form's generator writes the PDF.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res"))
from generate_diplome import GOLD, NAVY, Document, Page, number  # noqa: E402


def drawing(width, height, paper):
    page = Page()
    page.fill_colour(paper)
    page.emit(f"0 0 {number(width)} {number(height)} re f")
    page.stroke_colour(NAVY)
    page.rectangle(18, 18, width - 36, height - 36, 4)
    page.fill_colour(NAVY)
    page.emit(f"18 {number(height - 70)} {number(width - 36)} 52 re f")
    page.fill_colour(GOLD)
    page.circle(width - 90, 90, 40, "f")
    return page.content()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("width", type=float)
    parser.add_argument("height", type=float)
    parser.add_argument("--rotate", type=int, default=0)
    parser.add_argument("--crop")
    parser.add_argument("--pages", type=int, default=1)
    parser.add_argument("--paper", default="0.97,0.95,0.89")
    options = parser.parse_args()

    doc = Document()
    catalog = doc.reserve()
    pages = doc.reserve()
    box = f"[0 0 {number(options.width)} {number(options.height)}]"
    crop = f" /CropBox [{options.crop.replace(',', ' ')}]" if options.crop else ""
    kids = []
    for _ in range(options.pages):
        paper = tuple(float(v) for v in options.paper.split(","))
        contents = doc.add_stream(drawing(options.width, options.height, paper))
        kids.append(doc.add(f"<< /Type /Page /Parent {pages} 0 R /MediaBox {box}{crop} /Rotate {options.rotate}"
                            f" /Contents {contents} 0 R >>".encode()))
    doc.set(pages, f"<< /Type /Pages /Kids [{' '.join(f'{k} 0 R' for k in kids)}] /Count {len(kids)} >>".encode())
    doc.set(catalog, f"<< /Type /Catalog /Pages {pages} 0 R >>".encode())
    info = doc.add(b"<< /Producer (LibreOffice) >>")
    with open(options.output, "wb") as out:
        out.write(doc.serialise(catalog, info))


if __name__ == "__main__":
    main()
