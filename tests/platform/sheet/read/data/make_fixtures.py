#!/usr/bin/python3
# Builds book.xlsx with openpyxl, then has LibreOffice write it again as book.xls and
# lo_book.xlsx (so both files carry the cached formula results LibreOffice computes).
# Run from this folder: /usr/bin/python3 make_fixtures.py
import os
import shutil
import subprocess
import tempfile

import openpyxl

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Datos"
ws["A1"] = "Maíz molido"
ws["B1"] = 12.5
ws["C1"] = -7
ws["D1"] = 123456789
ws["E1"] = 0.1
ws["F1"] = True
ws["G1"] = False
ws["A2"] = "=B1*2"
ws["B2"] = "=1/0"
ws["C2"] = '=A1&" x"'
ws["D2"] = "=B1>C1"
ws["E2"] = '=""'
ws["F2"] = "=SUM(B1:E1)"
ws["A3"] = "trailing  "
ws["B3"] = "0,75"
ws["C3"] = "€ Œ ñ"
ws["A4"] = "x" * 9000          # forces the shared-string table past one record
ws["A5"] = "€" * 5000          # a two-byte string split across records
ws["A6"] = '=REPT("ab",5000)'  # a long formula result string
ws["A7"] = "=NA()"
for i in range(40):
    ws.cell(row=10 + i, column=1, value="fila %d" % i)
    ws.cell(row=10 + i, column=2, value=i * 1.25)

m = wb.create_sheet("Matriz")
for c in range(2, 6):
    m.cell(row=1, column=c, value=c - 1)
    m.cell(row=2, column=c, value="Nutriente %d" % (c - 1))
m.cell(row=4, column=1, value="Maíz")
m.cell(row=4, column=2, value=8.5)
m.cell(row=4, column=3, value="0,75")
m.cell(row=4, column=5, value=1000000)
m.cell(row=5, column=1, value="Soja")
m.cell(row=5, column=2, value=44)
m.cell(row=5, column=4, value="=B5/4")

wb.save("book.xlsx")

profile = tempfile.mkdtemp(prefix="lo-profile-")
out = tempfile.mkdtemp(prefix="lo-out-")
try:
    for fmt, name in (("xls", "book.xls"), ("xlsx", "lo_book.xlsx")):
        subprocess.run(["libreoffice", "-env:UserInstallation=file://" + profile, "--headless",
                        "--convert-to", fmt, "--outdir", out, "book.xlsx"], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(out, "book." + fmt), name)
finally:
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(out, ignore_errors=True)
os.remove("book.xlsx")
