#!/usr/bin/python3
"""Builds design_form.pdf, the form that Tamsel lays over a school's own design.

One page and nothing drawn on it: only the certificate form's two fields,
"TextBox" (the full name) and "TextBox1" (the date), each with one widget
per script and the same fonts as diplome.pdf, read-only and locked as there. The
program puts the design under it with pdftk's background.

Whatever the program chooses -- the page's size, each field's rectangle,
font size and alignment -- is written in a slot of fixed width: it
overwrites a slot with a number padded with spaces, so no byte moves and
the cross-reference table stays right. The slots as the program finds them:

    /MediaBox [0 0 W H]          the page, in points
    /Rect [X1 Y1 X2 Y2]          before each widget's /DA
    /DA (/KEY S Tf ...)          S the font size, 0 for automatic
    /T (TextBox) /Ff 1 /Q A      A the alignment, 0 left, 1 centre, 2 right

W, H, X1 .. Y2 take NUMBER_WIDTH characters, S SIZE_WIDTH, A one.

The boxes a school adds (the class, the honours) are not in the template:
the program writes each as a copy of "TextBox" and its widgets, with its
own name and place, in an incremental update after the filled template.

    generate_design_form.py OUTPUT.pdf [FONT_DIRECTORY]
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing of the generator left in the sources
from generate_diplome import Document, INK, add_fields, catalog, font_resources, main, number, script_fonts

NUMBER_WIDTH = 8  # up to 14400, the largest page, with two decimals
SIZE_WIDTH = 6

# A4 portrait with the name and the date where the program puts them on it
# by default: the template is a usable form as it stands.
PAGE = (595.28, 841.89)
NAME_RECT = (59.53, 459.95, 535.75, 516.64)
DATE_RECT = (59.53, 109.45, 267.88, 132.12)


def slot(value, width):
    text = f"{value:.2f}"
    if len(text) > width:
        raise SystemExit(f"{text} does not fit in {width} characters")
    return text.rjust(width)


def rect_slots(rect):
    return " ".join(slot(v, NUMBER_WIDTH) for v in rect)


def colour(rgb):
    return " ".join(map(number, rgb)) + " rg"


def build(font_dir):
    name_font_set = script_fonts(os.path.join(font_dir, "DejaVuSerif-BoldItalic.ttf"), "FNom")
    date_font_set = script_fonts(os.path.join(font_dir, "DejaVuSerif.ttf"), "FDate")

    doc = Document()
    root = doc.reserve()
    pages = doc.reserve()
    page = doc.reserve()
    font_dict = font_resources(doc, tuple(date_font_set.items()) + tuple(name_font_set.items()))
    automatic = slot(0, SIZE_WIDTH)
    name_field, date_field, annotations = add_fields(
        doc, page, name_font_set, date_font_set, rect_slots(NAME_RECT), rect_slots(DATE_RECT),
        lambda key: f"/{key} {automatic} Tf {colour(INK)}", lambda key: f"/{key} {automatic} Tf {colour(INK)}")
    doc.set(page, b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %s] /Resources << >> /Annots [%s] >>"
            % (pages, rect_slots(PAGE).encode(), " ".join(f"{ref} 0 R" for ref in annotations).encode()))
    doc.set(pages, b"<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page)
    info = doc.add(b"<< /Producer (Tamsel) >>")
    doc.set(root, catalog(pages, (name_field, date_field), font_dict, "/FDateLatin 12 Tf 0 g"))
    return doc.serialise(root, info)


if __name__ == "__main__":
    main(sys.argv, build, __doc__, ("DejaVuSerif.ttf", "DejaVuSerif-BoldItalic.ttf"))
