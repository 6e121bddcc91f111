#!/usr/bin/python3
# Builds the matrix workbook the matrix import reads, with openpyxl, then has LibreOffice write
# it again as matrizcl.xls (binary) and matrizcl.xlsx, so both carry the formula results
# LibreOffice computes. Run from this folder: /usr/bin/python3 make_matrizcl.py
import os
import shutil
import subprocess
import tempfile

import openpyxl

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Matriz"
# Row 1: nutrient codes from column B; row 2: their names; row 3 is not read.
codes = {2: 1, 3: 5, 4: 0, 5: -3, 6: 70000, 7: 6}
names = {2: "Otro nombre", 3: "Calcio total del grano entero", 7: "Fósforo"}
for c, code in codes.items():
    ws.cell(row=1, column=c, value=code)
for c, name in names.items():
    ws.cell(row=2, column=c, value=name)
ws.cell(row=3, column=1, value="Ingrediente")
# Ingredients from row 4: name in column A, contents across.
ws["A4"] = "MAÍZ"           # named like an ingredient of the complex
ws["B4"] = 8.5
ws["C4"] = "0,75"           # decimal comma in a text cell
ws["D4"] = 3                # column without a nutrient
ws["E4"] = 2                # column with a refused code
ws["G4"] = "=B4/4"          # a formula: its computed value is stored
ws["B5"] = 6                # row without a name: skipped
ws["A6"] = "Cebada"
ws["B6"] = 0
ws["C6"] = 1.5
ws["G6"] = "abc"            # no number: told, not stored

tmp = tempfile.mkdtemp()
try:
    src = os.path.join(tmp, "matrizcl_src.xlsx")
    wb.save(src)
    profile = "file://" + os.path.join(tmp, "profile")
    for fmt, name in (("xls", "matrizcl.xls"), ("xlsx", "matrizcl.xlsx")):
        out = os.path.join(tmp, fmt)
        os.mkdir(out)
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                        "--convert-to", fmt, "--outdir", out, src], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copy(os.path.join(out, "matrizcl_src." + fmt), name)
finally:
    shutil.rmtree(tmp)
