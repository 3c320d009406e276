// The writer's check of the file it wrote: a workbook is taken whole only
// when reading it back finds every row, cell and text handed to it. The
// library writes its working files (a sheet's rows, each part before it is
// zipped) without checking those writes, so a disk full even for a moment
// leaves a workbook short of rows, or not well formed, that it still calls
// saved.
#pragma once
#include <QString>

#include <vector>

namespace qv::workbook::detail {

// What a sheet was handed, counted as the file holds it.
struct SheetTally
{
    qint64 rows = 0;      // rows holding a cell
    qint64 cells = 0;
    qint64 textBytes = 0; // the texts' UTF-8 bytes, each escaped control character as its 7-byte code
    bool operator==(const SheetTally &) const = default;
};

// The bytes `utf8` takes in a cell of the file: the library writes each
// control character but tab and line feed as "_xHHHH_".
qint64 storedTextBytes(const char *utf8, qsizetype size);

// Reads the workbook at `path` back: every part to its end (so libzip checks
// its checksum), every XML part well formed, and sheet i
// (xl/worksheets/sheet<i+1>.xml) holding `sheets[i]`. Empty when it does;
// else what is wrong, in English.
QString writtenShortfall(const QString &path, const std::vector<SheetTally> &sheets);

} // namespace qv::workbook::detail
