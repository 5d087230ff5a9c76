#!/usr/bin/python3
# Reads a workbook with openpyxl and prints what the tests compare, as JSON:
# each filled cell (value, type, number format, bold, fill), the merged
# ranges and the row page breaks of every sheet, and the pictures the
# workbook holds (openpyxl reads them only with PIL, so the zip is counted).
import datetime
import json
import sys
import zipfile

try:
    import openpyxl
except ImportError:
    print("chybí python3-openpyxl: nainstalujte ho (scripts/install-deps)", file=sys.stderr)
    sys.exit(3)

book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                value = value.isoformat()
            fill = cell.fill.fgColor.rgb if cell.fill and cell.fill.fill_type == "solid" else None
            cells.append({
                "ref": cell.coordinate,
                "row": cell.row,
                "value": value,
                "type": cell.data_type,
                "format": cell.number_format,
                "bold": bool(cell.font.b),
                "fill": fill if isinstance(fill, str) else None,
                "border": bool(cell.border.bottom.style or cell.border.top.style),
                "link": cell.hyperlink.target if cell.hyperlink else None,
            })
    out.append({
        "name": sheet.title,
        "cells": cells,
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "breaks": [b.id for b in sheet.row_breaks.brk],
    })
with zipfile.ZipFile(sys.argv[1]) as archive:
    pictures = [n for n in archive.namelist() if n.startswith("xl/media/")]
out[0]["images"] = len(pictures)
print(json.dumps(out, ensure_ascii=False))
