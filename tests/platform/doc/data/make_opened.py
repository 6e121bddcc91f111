"""Makes opened.docx, the test document made by another word processor: a document is
generated here with python-docx, then LibreOffice headless saves it again as .docx, so that the
reader meets that program's way of writing. Run once with Debian's /usr/bin/python3; the result
is committed.

    /usr/bin/python3 make_opened.py && soffice --headless --convert-to docx:"MS Word 2007 XML" \
        --outdir out generated.docx && mv out/generated.docx opened.docx
"""
import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_BREAK
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
from docx.shared import Pt, Mm

d = docx.Document()
s = d.sections[0]
s.page_width, s.page_height = Mm(210), Mm(297)
s.top_margin, s.bottom_margin = Pt(50), Pt(40)
s.left_margin, s.right_margin = Pt(60), Pt(30)
s.header.paragraphs[0].text = "Planta Río Cuarto"
s.header.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER
s.footer.paragraphs[0].text = "Página de prueba"

p = d.add_paragraph()
r = p.add_run("Informe de ración")
r.bold = True
r.font.name = "Courier New"
r.font.size = Pt(14)
p.alignment = WD_ALIGN_PARAGRAPH.CENTER

p = d.add_paragraph("Estimado ")
# A merge field, as a mail-merge main document holds it.
fld = OxmlElement("w:fldSimple")
fld.set(qn("w:instr"), " MERGEFIELD Cliente ")
fr = OxmlElement("w:r")
ft = OxmlElement("w:t")
ft.text = "«Cliente»"
fr.append(ft)
fld.append(fr)
p._p.append(fld)
p.add_run(": su pedido está listo.")

p = d.add_paragraph()
start = OxmlElement("w:bookmarkStart")
start.set(qn("w:id"), "1")
start.set(qn("w:name"), "Total")
p._p.append(start)
p.add_run("Total: 1.000 Kgs.").italic = True
end = OxmlElement("w:bookmarkEnd")
end.set(qn("w:id"), "1")
p._p.append(end)

t = d.add_table(rows=3, cols=2)
for row, (a, b) in enumerate([("Ingrediente", "Kgs."), ("Maíz", "552.000"),
                              ("Soja", "301.000")]):
    t.cell(row, 0).text = a
    t.cell(row, 1).text = b

p = d.add_paragraph("Antes del salto")
p.add_run().add_break(WD_BREAK.PAGE)
d.add_paragraph("Segunda página\tcon tabulador").alignment = WD_ALIGN_PARAGRAPH.RIGHT
d.save("generated.docx")
