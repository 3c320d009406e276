// What every workbook fuzz target checks of what was read: each row's last
// column holds a value, the last row has one, every kept cell gives its shown
// text, and nothing lies right of the columns asked for.
#pragma once
#include "workbook/Workbook.h"

#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

template <class Book>
void checkCells(const Book &book, int columns)
{
    const int last = book.lastRow();
    if (last < 0 || last > qv::workbook::Workbook::kMaxRows || (last > 0 && book.lastColumn(last) == 0)) {
        std::fprintf(stderr, "last row %d without a cell\n", last);
        std::abort();
    }
    qint64 rowsWithCells = 0;
    for (int r = 1; r <= last; ++r) {
        const int lastColumn = book.lastColumn(r);
        if (lastColumn == 0)
            continue;
        ++rowsWithCells;
        if (lastColumn > columns || book.cell(r, lastColumn).isEmpty()) {
            std::fprintf(stderr, "row %d: last column %d of %d empty or past the limit\n", r, lastColumn, columns);
            std::abort();
        }
        for (int c = 1; c <= lastColumn && c <= 64; ++c)
            (void)book.cell(r, c).shownText();
        (void)book.cell(r, lastColumn).shownText();
    }
    if (!book.cell(last + 1, 1).isEmpty() || !book.cell(0, 1).isEmpty() || !book.cell(1, 0).isEmpty()) {
        std::fprintf(stderr, "a cell outside the sheet\n");
        std::abort();
    }
    (void)rowsWithCells;
}

} // namespace qv::fuzz
