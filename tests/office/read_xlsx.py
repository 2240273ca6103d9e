#!/usr/bin/python3
"""Reads an .xlsx with openpyxl and prints sheets, the active sheet and cells as JSON."""
import json
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": [], "active": wb.active.title, "cells": {}}
for name in wb.sheetnames:
    ws = wb[name]
    chart = ws.__class__.__name__ == "Chartsheet"
    out["sheets"].append({"name": name, "chart": chart})
    if chart:
        continue
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = [type(c.value).__name__, c.value]
    out["cells"][name] = cells
print(json.dumps(out, ensure_ascii=False))
