#!/usr/bin/python3
"""Reads an .xlsx with openpyxl and prints sheets, the active sheet, cells (type,
value, number format) and what openpyxl's own chart reader makes of each chart
sheet, as JSON."""
import json
import sys

import openpyxl


def categories(cat):
    if cat is None:
        return None
    ref = cat.strRef if cat.strRef is not None else cat.numRef
    return ref.f if ref is not None else None


def chart_of(cs):
    if not cs._charts:
        return None
    c = cs._charts[0]
    series = []
    for s in c.series:
        series.append({
            "name": s.tx.v if s.tx is not None else None,
            "values": s.val.numRef.f,
            "categories": categories(s.cat),
            "category_format": s.cat.numRef.numCache.formatCode
            if s.cat is not None and s.cat.numRef is not None and s.cat.numRef.numCache is not None else None,
            "points": [[p.idx, p.marker.symbol, p.marker.size] for p in s.dPt],
        })
    ml = c.layout.manualLayout if c.layout is not None else None
    return {
        "type": type(c).__name__,
        "series": series,
        "y": [c.y_axis.scaling.min, c.y_axis.scaling.max, c.y_axis.majorUnit, c.y_axis.minorUnit],
        "x": [c.x_axis.tickLblSkip, c.x_axis.tickMarkSkip, c.x_axis.tickLblPos],
        "legend": c.legend is not None,
        "title": ["".join(r.t for r in p.r) for p in c.title.tx.rich.p] if c.title is not None else [],
        "inner": [ml.layoutTarget, ml.x, ml.y, ml.w, ml.h] if ml is not None else None,
    }


wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": [], "active": wb.active.title, "cells": {}, "charts": {}}
for name in wb.sheetnames:
    ws = wb[name]
    chart = ws.__class__.__name__ == "Chartsheet"
    out["sheets"].append({"name": name, "chart": chart})
    if chart:
        out["charts"][name] = chart_of(ws)
        continue
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = [type(c.value).__name__, c.value, c.number_format]
    out["cells"][name] = cells
print(json.dumps(out, ensure_ascii=False))
