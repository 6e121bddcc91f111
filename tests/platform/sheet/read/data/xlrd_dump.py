#!/usr/bin/python3
# Prints every non-empty cell of an .xls as read by xlrd, one per line:
# sheet-index TAB row TAB column TAB kind TAB value (text as hex of its UTF-8 bytes).
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
for index, sheet in enumerate(book.sheets()):
    print("S\t%d\t%s" % (index, sheet.name.encode("utf-8").hex()))
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                text = repr(cell.value)
                kind, value = "N", text[:-2] if text.endswith(".0") else text
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                kind, value = "T", cell.value.encode("utf-8").hex()
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                kind, value = "B", str(int(cell.value))
            elif cell.ctype == xlrd.XL_CELL_ERROR:
                kind, value = "E", xlrd.error_text_from_code[cell.value]
            else:
                continue
            print("%d\t%d\t%d\t%s\t%s" % (index, r + 1, c + 1, kind, value))
