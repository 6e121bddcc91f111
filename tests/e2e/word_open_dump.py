"""Prints what python-docx finds in an opened and saved document, one tab-separated line per
item:
para <text>                          each body paragraph outside tables, in order
cell <table> <row> <column> <text>   each table cell
header|footer <text>                 each paragraph of the first section's header and footer
field <instruction>                  each simple field of the body
Texts are escaped (backslash, tab, CR, LF)."""
import sys

try:
    import docx
except ImportError:
    print("python-docx missing")
    sys.exit(77)


def esc(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r")
            .replace("\n", "\\n"))


document = docx.Document(sys.argv[1])
for paragraph in document.paragraphs:
    print("para\t" + esc(paragraph.text))
for t, table in enumerate(document.tables):
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            print("\t".join(["cell", str(t), str(r), str(c), esc(cell.text)]))
section = document.sections[0]
for kind, part in (("header", section.header), ("footer", section.footer)):
    for paragraph in part.paragraphs:
        print(kind + "\t" + esc(paragraph.text))
for field in document.element.body.xpath(".//w:fldSimple"):
    print("field\t" + esc(field.get(docx.oxml.ns.qn("w:instr")).strip()))
