# Prints the first sheet of a workbook as JSON for the tests: cell values,
# fonts and alignment, and the width set on column A and how far it reaches.
import json, sys, datetime
import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.isoformat()
        cells.append({"v": v, "font": c.font.name, "size": c.font.sz, "bold": bool(c.font.b),
                      "wrap": bool(c.alignment.wrap_text), "h": c.alignment.horizontal,
                      "vert": c.alignment.vertical})
    rows.append(cells)
# A run of equal columns is stored once, under its first letter, with its span.
dim = ws.column_dimensions["A"]
print(json.dumps({"rows": rows, "width": dim.width, "span": [dim.min, dim.max]}))
