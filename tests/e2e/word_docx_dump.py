"""Prints what an independent reader finds in a document, one tab-separated line per item:
page <width pt> <height pt> <orientation> <top> <bottom> <left> <right>
header|footer <text> <font> <size pt> <bold> <italic> <colour RRGGBB> <alignment>
para <page breaks> <text> <formats>
where <formats> lists the distinct run formats of the paragraph as font|size|bold|underline,
joined by ";". Texts are escaped (backslash, tab, CR, LF)."""
import sys

from dump_support import esc, need

docx = need("docx")


def flag(value):
    return "1" if value else "0"


def points(length):
    return "" if length is None else "%g" % length.pt


def texts(paragraph):
    return "".join(t.text or "" for t in paragraph._p.xpath(".//w:t"))


def alignment(paragraph):
    return "" if paragraph.alignment is None else str(int(paragraph.alignment))


document = docx.Document(sys.argv[1])
section = document.sections[0]
print("\t".join(["page", points(section.page_width), points(section.page_height),
                 str(int(section.orientation)), points(section.top_margin),
                 points(section.bottom_margin), points(section.left_margin),
                 points(section.right_margin)]))
for kind, part in (("header", section.header), ("footer", section.footer)):
    for paragraph in part.paragraphs:
        for run in paragraph.runs:
            colour = run.font.color.rgb if run.font.color and run.font.color.type else None
            print("\t".join([kind, esc(run.text), run.font.name or "", points(run.font.size),
                             flag(run.font.bold), flag(run.font.italic),
                             str(colour) if colour is not None else "", alignment(paragraph)]))
for paragraph in document.paragraphs:
    breaks = len(paragraph._p.xpath('.//w:br[@w:type="page"]'))
    formats = []
    for run in paragraph.runs:
        if not run.text:
            continue
        f = "%s|%s|%s|%s" % (run.font.name or "", points(run.font.size), flag(run.font.bold),
                             flag(run.font.underline))
        if f not in formats:
            formats.append(f)
    print("\t".join(["para", str(breaks), esc(texts(paragraph)), ";".join(formats)]))
