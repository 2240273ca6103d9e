#!/usr/bin/python3
"""Reads a report with python-docx: every table's cells (text and fill), the
page header and the footer's pictures, as JSON."""
import json
import sys

import docx
from docx.oxml.ns import qn

d = docx.Document(sys.argv[1])
sec = d.sections[0]


def fill(cell):
    shd = cell._tc.find(qn("w:tcPr") + "/" + qn("w:shd"))
    return "" if shd is None else shd.get(qn("w:fill"), "")


print(json.dumps({
    "body": [p.text for p in d.paragraphs],
    "tables": [[[{"text": c.text, "fill": fill(c)} for c in row.cells] for row in t.rows] for t in d.tables],
    "header": [p.text for p in sec.header.paragraphs],
    "footer_pictures": len(sec.footer._element.xpath(".//pic:pic")),
}, ensure_ascii=False))
