#!/usr/bin/env bash
# Writes the seeds of the workbook targets with the libraries that write such
# files, never by hand: .xlsx through libxlsxwriter (rich runs, shared and
# inline strings, custom date formats) and openpyxl (the 1904 date system),
# .xls through xlwt; the .xls reader's answers by running the built
# qv-xls-reader on the .xls seeds. The seeds are kept in fuzz/seeds; run this
# again only to change them.
#
# usage: fuzz/make-workbook-seeds.sh [build dir]   (default build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
seeds="$here/seeds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds/workbook" "$seeds/xls" "$seeds/xlsanswer"

cat > "$work/seeds.c" <<'C'
#include <xlsxwriter.h>
#include <string.h>

/* Rich runs and shared strings, a custom date format, a formula's value. */
static int rich(const char *path)
{
    lxw_workbook *book = workbook_new(path);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Hoja1");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy hh:mm");
    lxw_rich_string_tuple a = {.format = NULL, .string = "Auditoría "};
    lxw_rich_string_tuple b = {.format = bold, .string = "externa"};
    lxw_rich_string_tuple c = {.format = NULL, .string = " ñandú"};
    lxw_rich_string_tuple *runs[] = {&a, &b, &c, NULL};
    worksheet_write_string(sheet, 0, 0, "Numero", bold);
    worksheet_write_string(sheet, 0, 1, "Auditoria", bold);
    worksheet_write_string(sheet, 0, 2, "Fecha", bold);
    worksheet_write_string(sheet, 1, 0, "G000001", NULL);
    worksheet_write_rich_string(sheet, 1, 1, runs, NULL);
    lxw_datetime when = {2009, 12, 31, 16, 20, 0};
    worksheet_write_datetime(sheet, 1, 2, &when, date);
    worksheet_write_number(sheet, 2, 0, 20091231, NULL);
    worksheet_write_string(sheet, 2, 1, "G000001", NULL);
    worksheet_write_formula_num(sheet, 2, 2, "=A3+1", NULL, 20091232);
    worksheet_write_boolean(sheet, 3, 0, 1, NULL);
    worksheet_write_string(sheet, 3, 30, "columna AE", NULL);
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}

/* Constant memory: strings written inline, row after row. */
static int inlined(const char *path)
{
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
    lxw_workbook *book = workbook_new_opt(path, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, NULL);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "[$-409]d\\-mmm\\-yy;@");
    for (int r = 0; r < 6; ++r) {
        worksheet_write_string(sheet, r, 0, r % 2 ? "texto en línea" : "otro\tcon tab", NULL);
        worksheet_write_number(sheet, r, 1, r * 1.25, NULL);
        lxw_datetime when = {2010, 3, 1 + r, 0, 0, 0};
        worksheet_write_datetime(sheet, r, 3, &when, date);
    }
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}

int main(int argc, char **argv)
{
    return rich(argv[1]) | inlined(argv[2]);
}
C
cc -o "$work/seeds" "$work/seeds.c" $(pkg-config --cflags --libs xlsxwriter)
"$work/seeds" "$seeds/workbook/xlsxwriter-rich.xlsx" "$seeds/workbook/xlsxwriter-inline.xlsx"

/usr/bin/python3 - "$seeds" <<'PY'
import datetime, sys
import openpyxl, xlwt
from openpyxl.utils.datetime import CALENDAR_MAC_1904

seeds = sys.argv[1]
book = openpyxl.Workbook()
book.epoch = CALENDAR_MAC_1904
sheet = book.active
sheet["A1"] = "Numero"
sheet["B1"] = "Fecha"
sheet["A2"] = "G000002"
sheet["B2"] = datetime.datetime(2009, 12, 31)
sheet["B2"].number_format = "yyyy\\-mm\\-dd;@"
sheet["C2"] = 0.5
sheet["C2"].number_format = "0.00%"
sheet["D2"] = True
sheet["AE3"] = "  con blancos  "
book.save(f"{seeds}/workbook/openpyxl-1904.xlsx")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Hoja1")
date = xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm")
sheet.write(0, 0, "Numero")
sheet.write(0, 1, "Auditoría ñandú")
sheet.write(1, 0, 20091231)
sheet.write(1, 1, datetime.datetime(2010, 3, 15, 16, 20), date)
sheet.write(1, 2, 12.5)
sheet.write(2, 30, "línea\ncon salto")
book.save(f"{seeds}/xls/xlwt-kinds.xls")
PY

for xls in "$seeds"/xls/*.xls; do
  "$build/bin/qv-xls-reader" "$xls" > "$seeds/xlsanswer/$(basename "$xls" .xls).answer"
done
printf 'ERR\testá protegido con contraseña\tthe workbook is protected by a password\n' > "$seeds/xlsanswer/refused.answer"
ls -l "$seeds/workbook" "$seeds/xls" "$seeds/xlsanswer"
