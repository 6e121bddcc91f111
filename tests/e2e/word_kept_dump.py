"""Prints what python-docx finds in a document, one tab-separated line per item, for comparing
a document with itself after it was opened and saved:
block para <style> <numbering> <alignment> <text> <symbols>
block table <style> <borders> <rows>x<columns> <spans> <cell texts>
styles <names>          numbering <nums> <abstract nums>
header|firstheader|footer <text>          page <width> <height>
Texts are escaped (backslash, tab, CR, LF)."""
import hashlib
import sys

from dump_support import esc, need

docx = need("docx")
from docx.oxml.ns import qn
from docx.table import Table
from docx.text.paragraph import Paragraph


def texts(element):
    return "".join(t.text or "" for t in element.xpath(".//w:t"))


def numbering(p):
    num = p._p.xpath("./w:pPr/w:numPr")
    if num:
        return "direct:" + ",".join(n.get(qn("w:val")) or "" for n in num[0].iter()
                                    if n.get(qn("w:val")) is not None)
    style = p.style
    while style is not None:
        if style.element.xpath("./w:pPr/w:numPr"):
            return "style:" + style.name
        style = style.base_style
    return "-"


document = docx.Document(sys.argv[1])
body = document.element.body
for child in body.iterchildren():
    if child.tag == qn("w:p"):
        p = Paragraph(child, document)
        print("\t".join(["block", "para", p.style.name if p.style is not None else "",
                         numbering(p), "" if p.alignment is None else str(int(p.alignment)),
                         esc(p.text), str(len(child.xpath(".//w:sym")))]))
    elif child.tag == qn("w:tbl"):
        t = Table(child, document)
        borders = child.xpath("./w:tblPr/w:tblBorders/*")
        border = ";".join("%s=%s/%s" % (b.tag.split("}")[1], b.get(qn("w:val")), b.get(qn("w:sz")))
                          for b in borders)
        spans = ",".join(s.get(qn("w:val")) for s in child.xpath(".//w:gridSpan"))
        cells = "|".join(esc(texts(tc)) for tc in child.xpath("./w:tr/w:tc"))
        print("\t".join(["block", "table", t.style.name if t.style is not None else "", border,
                         "%dx%d" % (len(t.rows), len(t.columns)), spans, cells]))
names = ",".join(sorted(s.name for s in document.styles if s.name))
print("styles\t%d\t%s" % (len(document.styles), hashlib.md5(names.encode()).hexdigest()))
part = document.part.numbering_part if document.part.rels and any(
    r.reltype.endswith("/numbering") for r in document.part.rels.values()) else None
if part is not None:
    print("numbering\t%d\t%d" % (len(part.element.xpath("./w:num")),
                                 len(part.element.xpath("./w:abstractNum"))))
else:
    print("numbering\tnone")
for i, s in enumerate(document.sections):
    print("page\t%d\t%s\t%s" % (i, s.page_width, s.page_height))
    print("header\t%d\t%s" % (i, esc("\n".join(p.text for p in s.header.paragraphs))))
    print("footer\t%d\t%s" % (i, esc("\n".join(p.text for p in s.footer.paragraphs))))
    if s.different_first_page_header_footer:
        print("firstheader\t%d\t%s" % (i, esc("\n".join(p.text for p in s.first_page_header.paragraphs))))
