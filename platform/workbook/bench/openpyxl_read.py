# The peer of `workbook_bench --read FILE`: openpyxl's read-only mode opens the
# workbook and every value of its first 31 columns is read as text, row by row
# from the second; prints the cells holding one.
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
shown = 0
for row in sheet.iter_rows(min_row=2, max_col=31, values_only=True):
    for value in row:
        if value is not None and str(value).strip():
            shown += 1
book.close()
print(f"cells={shown}")
