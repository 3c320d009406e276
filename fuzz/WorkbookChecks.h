// What the workbook fuzz targets share: the input written to a file of
// this process, and the checks of what was read (each row's last column
// holds a value, the last row has one, every kept cell gives its shown text,
// nothing lies right of the columns asked for).
#pragma once
#include "workbook/Workbook.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace qv::fuzz {

// The input as a file the reader can open (one a process, rewritten each time).
inline QString inputFile(const uint8_t *data, size_t size, const char *suffix)
{
    static const QString file = QDir::temp().filePath(QStringLiteral("quovant-fuzz-%1.%2").arg(getpid()).arg(QLatin1String(suffix)));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return file;
}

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
