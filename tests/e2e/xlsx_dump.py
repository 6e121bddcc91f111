"""Prints what an independent reader finds in a workbook, one tab-separated line per item:
cell <ref> <value> <formula> <number format> <bold> <fill> <font colour> <h-align> <size>
width <column> <width>
merge <range>
active <cell>
Values are those cached in the file; texts are escaped (backslash, tab, CR, LF)."""
import sys

from dump_support import need

openpyxl = need("openpyxl")


def esc(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, float):
        return repr(value)
    text = str(value)
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r")
            .replace("\n", "\\n"))


def colour(c):
    if c is None or c.type != "rgb" or not isinstance(c.rgb, str):
        return ""
    return c.rgb[-6:]


path = sys.argv[1]
values = openpyxl.load_workbook(path, data_only=True)
formulas = openpyxl.load_workbook(path, data_only=False)
for name in values.sheetnames:
    vs = values[name]
    fs = formulas[name]
    for row in vs.iter_rows():
        for cell in row:
            f = fs[cell.coordinate].value
            formula = f if isinstance(f, str) and f.startswith("=") else ""
            fill = colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else ""
            print("\t".join([
                "cell", cell.coordinate, esc(cell.value), esc(formula), esc(cell.number_format),
                "1" if cell.font.b else "0", fill, colour(cell.font.color),
                esc(cell.alignment.horizontal), esc(cell.font.sz)]))
    for dim in vs.column_dimensions.values():
        if dim.width is None or not dim.customWidth or dim.min is None:
            continue
        for index in range(dim.min, (dim.max or dim.min) + 1):
            letter = openpyxl.utils.get_column_letter(index)
            print("\t".join(["width", letter, repr(float(dim.width))]))
    for merged in vs.merged_cells.ranges:
        print("\t".join(["merge", str(merged)]))
    if vs.sheet_view.selection:
        print("\t".join(["active", vs.sheet_view.selection[0].activeCell or ""]))
