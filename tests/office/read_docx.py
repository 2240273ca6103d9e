#!/usr/bin/python3
"""Reads a .docx with python-docx and prints what a reader sees, as JSON."""
import json
import sys

import docx

d = docx.Document(sys.argv[1])
sec = d.sections[0]


def texts(part):
    return [p.text for p in part.paragraphs]


out = {
    "body": texts(d),
    "tables": [[[c.text for c in row.cells] for row in t.rows] for t in d.tables],
    "header": texts(sec.header),
    "even_header": texts(sec.even_page_header),
    "footer": texts(sec.footer),
    "footer_pictures": len(sec.footer._element.xpath(".//pic:pic")),
}
print(json.dumps(out, ensure_ascii=False))
