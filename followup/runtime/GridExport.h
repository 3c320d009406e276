// The screens' grid export: a save dialog, then the grid as a workbook, or
// as delimited text beside it when the workbook cannot be written.
#pragma once

class QWidget;
namespace qv::grid {
class Grid;
}

namespace QvSeguimiento {

// A name ending in ".xls" or ".xlsx" (any case) is used as chosen, any other
// gets ".Xls". A failed workbook falls back to ".csv" (only the extension
// changes) with the list separator; the message tells whether a file was
// written. False when cancelled or nothing was written.
bool ExportGridToFile(QWidget *owner, const qv::grid::Grid *grid);

} // namespace QvSeguimiento
