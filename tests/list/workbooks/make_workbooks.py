#!/usr/bin/python3
"""Makes the workbooks the list reader is tested on, with the programs that
write them at school: LibreOffice (from classe.fods), openpyxl and
xlsxwriter (the same class), and two bad files: one cut short, a zip bomb.
A workbook saved by Excel comes from Debian's r-cran-readxl package,
downloaded here and never kept in the sources.

    make_workbooks.py OUTPUT_FOLDER
"""
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
import xlsxwriter

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = ["Classe", "Nom", "Prénom", "Né le", "Moyenne", "Nom complet"]
PUPILS = [("Dupont-Châtelain", "Hélène", datetime.date(2011, 3, 5), 12.3),
          ("Wiśniewski", "Łukasz", datetime.date(2010, 12, 31), 8),
          ("山田", "Ελένη", datetime.date(2011, 1, 15), 15.5)]
TEACHERS = [("Nom", "Prénom"), ("Lefèvre", "Anaïs")]


def libreoffice(out):
    with tempfile.TemporaryDirectory() as profile:
        for kind in ("xlsx", "ods"):
            subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                            "--convert-to", kind, "--outdir", profile, os.path.join(HERE, "classe.fods")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            shutil.move(os.path.join(profile, "classe." + kind), os.path.join(out, "libreoffice." + kind))


def with_openpyxl(out):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "3B"
    sheet.append([])
    sheet.append(HEADER)
    for family, first, born, mark in PUPILS:
        sheet.append([None, family, first, born, mark, first + " " + family])
    sheet["A3"] = "3e B"
    sheet["A4"] = "caché sous la fusion"
    for row in range(3, 6):
        sheet.cell(row, 4).number_format = "mm-dd-yy"  # the built-in date format
        sheet.cell(row, 5).number_format = '0.0" pts"'
    sheet.merge_cells("A3:A5")
    teachers = book.create_sheet("Profs")
    for row in TEACHERS:
        teachers.append(row)
    book.save(os.path.join(out, "openpyxl.xlsx"))


def with_xlsxwriter(out):
    # Rows written as they go, strings inline, dates counted from 1904.
    book = xlsxwriter.Workbook(os.path.join(out, "xlsxwriter.xlsx"), {"constant_memory": True, "date_1904": True})
    sheet = book.add_worksheet("3B")
    date = book.add_format({"num_format": 14})
    mark = book.add_format({"num_format": '0.0" pts"'})
    sheet.write_row(1, 0, HEADER)
    for i, (family, first, born, value) in enumerate(PUPILS):
        row = 2 + i
        if i == 0:
            sheet.merge_range(row, 0, row + 2, 0, "3e B")
        sheet.write_string(row, 1, family)
        sheet.write_string(row, 2, first)
        sheet.write_datetime(row, 3, datetime.datetime.combine(born, datetime.time()), date)
        sheet.write_number(row, 4, value, mark)
        sheet.write_formula(row, 5, '=C%d&" "&B%d' % (row + 1, row + 1), None, first + " " + family)
    teachers = book.add_worksheet("Profs")
    for i, row in enumerate(TEACHERS):
        teachers.write_row(i, 0, row)
    book.close()


def saved_by_excel(out):
    with tempfile.TemporaryDirectory() as work:
        quiet = {"check": True, "stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                 "stderr": subprocess.DEVNULL}
        subprocess.run(["apt-get", "download", "-qq", "r-cran-readxl"], cwd=work, **quiet)
        subprocess.run(["dpkg-deb", "-x", glob.glob(os.path.join(work, "*.deb"))[0], work], **quiet)
        shutil.copy(glob.glob(os.path.join(work, "usr/lib/R/site-library/readxl/extdata/deaths.xlsx"))[0],
                    os.path.join(out, "excel.xlsx"))


def bad_files(out):
    with open(os.path.join(out, "libreoffice.xlsx"), "rb") as whole:
        data = whole.read()
    with open(os.path.join(out, "coupé.xlsx"), "wb") as cut:
        cut.write(data[:len(data) * 2 // 3])
    with zipfile.ZipFile(os.path.join(out, "bombe.ods"), "w", zipfile.ZIP_DEFLATED) as bomb:
        bomb.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        with bomb.open("content.xml", "w") as content:
            block = b" " * (1 << 20)
            for _ in range(300):
                content.write(block)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    libreoffice(out)
    with_openpyxl(out)
    with_xlsxwriter(out)
    saved_by_excel(out)
    bad_files(out)


if __name__ == "__main__":
    main()
