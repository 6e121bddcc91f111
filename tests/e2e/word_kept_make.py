"""Makes the documents the keeping tests open, with python-docx:
    word_kept_make.py letter OUT   a letter with styles, lists, a bordered table with merged
                                   cells, letters outside Windows-1252 and a symbol the server
                                   does not model, a first-page header and a default header
    word_kept_make.py template OUT a letter template: a heading, a header and a footer
    word_kept_make.py table OUT    a merge source: a table whose cells hold a line break and a tab
"""
import sys

from dump_support import need

docx = need("docx")
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Mm

UNICODE_LINE = "Łódź – “quoted” — Ω ✓ café"


def letter(out):
    d = docx.Document()
    s = d.sections[0]
    s.page_width, s.page_height = Mm(210), Mm(297)
    s.different_first_page_header_footer = True
    s.first_page_header.paragraphs[0].text = "Primera página"
    s.header.paragraphs[0].text = "Encabezado Ł"
    d.add_heading("Informe mensual", level=1)
    d.add_paragraph(UNICODE_LINE)
    d.add_paragraph("uno", style="List Bullet")
    d.add_paragraph("dos", style="List Bullet")
    d.add_paragraph("primero", style="List Number")
    p = d.add_paragraph("Símbolo: ")
    sym = OxmlElement("w:sym")
    sym.set(qn("w:font"), "Wingdings")
    sym.set(qn("w:char"), "F04A")
    p.add_run()._r.append(sym)
    d.add_paragraph("Estimado cliente")
    t = d.add_table(rows=3, cols=3)
    t.style = "Table Grid"
    t.cell(0, 0).merge(t.cell(0, 1))
    borders = OxmlElement("w:tblBorders")
    bottom = OxmlElement("w:bottom")
    for k, v in (("w:val", "double"), ("w:sz", "12"), ("w:space", "0"), ("w:color", "FF0000")):
        bottom.set(qn(k), v)
    borders.append(bottom)
    t._tbl.tblPr.append(borders)
    t.cell(0, 0).text = "Título ✓"
    t.cell(0, 2).text = "Ω"
    for r in (1, 2):
        for c in range(3):
            t.cell(r, c).text = "%d.%d" % (r, c)
    d.add_paragraph("Final", style="Quote")
    d.save(out)


def template(out):
    d = docx.Document()
    s = d.sections[0]
    s.header.paragraphs[0].text = "Membrete – Łódź"
    s.footer.paragraphs[0].text = "Pie de plantilla"
    d.add_heading("Carta modelo", level=1)
    d.add_paragraph("Texto de la plantilla")
    d.save(out)


def table(out):
    d = docx.Document()
    t = d.add_table(rows=4, cols=2)
    rows = [("Nombre", "Nota"), ("Ana", None), ("Luis", "Sin deuda"), ("Eva", "Pagado")]
    for r, (a, b) in enumerate(rows):
        t.cell(r, 0).text = a
        if b is not None:
            t.cell(r, 1).text = b
    p = t.cell(1, 1).paragraphs[0]
    run = p.add_run("Amount due: 100")
    run.add_break()
    run.add_text("plus\ttax")
    d.save(out)


{"letter": letter, "template": template, "table": table}[sys.argv[1]](sys.argv[2])
