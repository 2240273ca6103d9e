#!/usr/bin/python3
"""Writes the six report templates (Plantilla_*.docx) from the table layouts below.

The report fills tables by their position in the document and the placeholders of
their last row, so every template keeps its tables in the order listed here, each
with one title row and one data row, on a uniform grid.

    python3 ictreport/templates/make_templates.py suite/KVR_CRTV
"""
import sys
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
TEXT_WIDTH = 11906 - 2 * 1134  # A4 less the side margins, in twips

# Each table: heading, column titles, data row (placeholders or the template's own text).
AMP = ("Niveles a la entrada y a la salida de los amplificadores de cabecera",
       ["Tipo canal", "Canal", "Frecuencia (MHz)", "Observaciones", "Medida", "Entrada (dBµV)", "Salida (dBµV)"],
       ["{Tipo}", "{Canal}", "{Frec}", "", "Pv", "{Nivel_IN}", "{Nivel_OUT}"])
OUT = ("Niveles en las tomas de usuario (dBµV)",
       ["Tipo canal", "Canal", "Frecuencia (MHz)", "Medida", "{TitToma1}", "{TitToma2}"],
       ["{TipoToma}", "{CanalToma}", "{FrecToma}", "Pv", "{Nivel_mejor}", "{Nivel_peor}"])
OUTN = ("Niveles en las tomas de usuario (dBµV), del ramal 5 en adelante",
        ["Tipo canal", "Canal", "Frecuencia (MHz)", "Medida", "{TitTomaN1}", "{TitTomaN2}"],
        ["{TipoTomaN}", "{CanalTomaN}", "{FrecTomaN}", "Pv", "{Nivel_mejorN}", "{Nivel_peorN}"])
FI = ("Banda de 950 a 2150 MHz con el simulador de FI (dBµV)",
      ["Frecuencia (MHz)", "Nivel salida simulador FI cabecera", "{TitFI1}", "{TitFI2}"],
      ["{FI}", "{Nivel_simul}", "{N_mejor}", "{N_peor}"])
FIN = ("Banda de 950 a 2150 MHz con el simulador de FI (dBµV), del ramal 5 en adelante",
       ["Frecuencia (MHz)", "Nivel salida simulador FI cabecera", "{TitFIN1}", "{TitFIN2}"],
       ["{FIN}", "{Nivel_simulN}", "{N_mejorN}", "{N_peorN}"])
SAT = ("Banda de 950 a 2150 MHz: niveles de satélite (dBµV)",
       ["Frecuencia (MHz)", "Entrada cabecera", "Salida cabecera", "{TitFI1}", "{TitFI2}"],
       ["{FI}", "{Nivel_entrada}", "{Nivel_salida}", "{N_mejor}", "{N_peor}"])
SATN = ("Banda de 950 a 2150 MHz: niveles de satélite (dBµV), del ramal 5 en adelante",
        ["Frecuencia (MHz)", "Entrada cabecera", "Salida cabecera", "{TitFIN1}", "{TitFIN2}"],
        ["{FIN}", "{Nivel_entradaN}", "{Nivel_salidaN}", "{N_mejorN}", "{N_peorN}"])
BERT = ("Tasa de error (BER) de los canales digitales terrestres en la peor toma",
        ["Frecuencia (MHz)", "{TitBER1}"], ["{F_BER}", "{BER}"])
BERS = ("Tasa de error (BER) de los canales de satélite en la peor toma",
        ["Frecuencia (MHz)", "{TitBER_Sat_1}"], ["{FrecSat}", "{BER_Sat}"])



def first_four(t):
    """In the templates for five to eight branches the first table holds branches 1 to 4."""
    return (t[0] + ", ramales 1 a 4",) + t[1:]


# A building of one to four branches has them all in one table; its headings name no branches.
TEMPLATES = {
    "Plantilla_ICT_Ter": ("Informe de medidas de la instalación ICT", [AMP, OUT, FI, BERT]),
    "Plantilla_ICT_Ter_2": ("Informe de medidas de la instalación ICT",
                            [AMP, first_four(OUT), OUTN, first_four(FI), FIN, BERT]),
    "Plantilla_ICT_Sat": ("Informe de medidas de la instalación ICT", [AMP, OUT, BERT, SAT, BERS]),
    "Plantilla_ICT_Sat_2": ("Informe de medidas de la instalación ICT",
                            [AMP, first_four(OUT), OUTN, BERT, first_four(SAT), SATN, BERS]),
    "Plantilla_TDT": ("Informe de medidas de la instalación TDT", [AMP, OUT, BERT, SAT, BERS]),
    "Plantilla_TDT_2": ("Informe de medidas de la instalación TDT",
                        [AMP, first_four(OUT), OUTN, BERT, first_four(SAT), SATN, BERS]),
}


def run(text, bold=False, size=None):
    props = ("<w:b/>" if bold else "") + (f'<w:sz w:val="{size}"/>' if size else "")
    rpr = f"<w:rPr>{props}</w:rPr>" if props else ""
    return f'<w:r>{rpr}<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'


def para(text="", bold=False, size=None, align=None, before=0, after=0):
    ppr = f'<w:spacing w:before="{before}" w:after="{after}"/>'
    if align:
        ppr += f'<w:jc w:val="{align}"/>'
    return f"<w:p><w:pPr>{ppr}</w:pPr>{run(text, bold, size) if text else ''}</w:p>"


def cell(text, width, title):
    shade = '<w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/>' if title else ""
    return (f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/>{shade}<w:vAlign w:val="center"/></w:tcPr>'
            f'{para(text, bold=title, size=16, align="center")}</w:tc>')


def widths(titles):
    """The value columns, which the report multiplies, narrower than the others."""
    values = sum(1 for t in titles if t.startswith("{Tit"))
    if len(titles) == 2:
        return [2400, 2400]
    if values == 0:
        return [TEXT_WIDTH // len(titles)] * len(titles)
    return [1500] * (len(titles) - values) + [1100] * values


def table(titles, data):
    cols = widths(titles)
    borders = "".join(f'<w:{b} w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
                      for b in ("top", "left", "bottom", "right", "insideH", "insideV"))
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in cols)
    rows = "".join(f"<w:tr>{''.join(cell(t, w, title) for t, w in zip(texts, cols))}</w:tr>"
                   for texts, title in ((titles, True), (data, False)))
    return (f'<w:tbl><w:tblPr><w:tblW w:w="{sum(cols)}" w:type="dxa"/><w:tblBorders>{borders}'
            f'</w:tblBorders><w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid>{grid}</w:tblGrid>{rows}</w:tbl>')


def document(title, tables):
    body = [para(title, bold=True, size=28, align="center", after=240),
            para("Resultados de las medidas de la instalación de recepción de televisión del edificio.", after=120)]
    for number, (heading, titles, data) in enumerate(tables, 1):
        body.append(para(f"{number}. {heading}", bold=True, size=20, before=240, after=120))
        body.append(table(titles, data))
    body.append(para("Firma del instalador:", before=480))
    sect = ('<w:sectPr><w:headerReference w:type="default" r:id="rIdHeader"/>'
            '<w:footerReference w:type="default" r:id="rIdFooter"/>'
            '<w:pgSz w:w="11906" w:h="16838"/>'
            '<w:pgMar w:top="2268" w:right="1134" w:bottom="2268" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/>'
            "</w:sectPr>")
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {W} {R}><w:body>'
            + "".join(body) + sect + "</w:body></w:document>")


HEADER = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:hdr {W} {R}>'
          + para("{Linea1}", bold=True, size=18)
          + "".join(para("{Linea%d}" % i, size=16) for i in range(2, 6)) + "</w:hdr>")
# The logo sits above the footer's paragraph, at the left margin.
FOOTER = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:ftr {W} {R}>'
          + para("Certificado de la instalación de telecomunicaciones", size=14, align="right") + "</w:ftr>")
STYLES = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:styles {W}><w:docDefaults><w:rPrDefault><w:rPr>'
          '<w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/>'
          '<w:sz w:val="20"/><w:lang w:val="es-ES"/></w:rPr></w:rPrDefault></w:docDefaults></w:styles>')
CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>
<Override PartName="/word/footer1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>
</Types>"""
RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""
DOC_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rIdHeader" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>
<Relationship Id="rIdFooter" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>
</Relationships>"""


def write(folder, name, title, tables):
    parts = {"[Content_Types].xml": CONTENT_TYPES, "_rels/.rels": RELS, "word/_rels/document.xml.rels": DOC_RELS,
             "word/document.xml": document(title, tables), "word/styles.xml": STYLES,
             "word/header1.xml": HEADER, "word/footer1.xml": FOOTER}
    with zipfile.ZipFile(folder / f"{name}.docx", "w", zipfile.ZIP_DEFLATED) as z:
        for part, xml in parts.items():
            # A fixed date keeps the files the same from one run to the next.
            z.writestr(zipfile.ZipInfo(part, date_time=(2026, 1, 1, 0, 0, 0)), xml.encode("utf-8"),
                       zipfile.ZIP_DEFLATED)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "suite/KVR_CRTV")
    for name, (title, tables) in TEMPLATES.items():
        write(folder, name, title, tables)


if __name__ == "__main__":
    main()
