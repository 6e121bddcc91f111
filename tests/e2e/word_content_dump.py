"""Prints what python-docx finds in a document's content, one tab-separated line per item:
para <text>                          each body paragraph outside tables, in order
cell <table> <row> <column> <text>   each table cell
header|footer <text>                 each paragraph of the first section's own header and footer
picture <content type> <bytes> <width EMU> <height EMU>   each inline picture and its part
field <instruction>                  each simple field of the body
sections <count>
Texts are escaped (backslash, tab, CR, LF)."""
import sys

from dump_support import esc, need

docx = need("docx")


document = docx.Document(sys.argv[1])
for paragraph in document.paragraphs:
    print("para\t" + esc(paragraph.text))
for t, table in enumerate(document.tables):
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            print("\t".join(["cell", str(t), str(r), str(c), esc(cell.text)]))
section = document.sections[0]
for kind, part in (("header", section.header), ("footer", section.footer)):
    # A linked header has no part of its own; asking for its paragraphs would make one.
    if not part.is_linked_to_previous:
        for paragraph in part.paragraphs:
            print(kind + "\t" + esc(paragraph.text))
for shape in document.inline_shapes:
    blip = shape._inline.graphic.graphicData.pic.blipFill.blip
    part = document.part.related_parts[blip.embed]
    print("\t".join(["picture", part.content_type, str(len(part.blob)), str(shape.width),
                     str(shape.height)]))
for field in document.element.body.xpath(".//w:fldSimple"):
    print("field\t" + esc(field.get(docx.oxml.ns.qn("w:instr")).strip()))
print("sections\t%d" % len(document.sections))
