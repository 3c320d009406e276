// The screens' grid export: a save dialog, then the grid as a workbook, or
// as delimited text beside it when the workbook cannot be written.
#pragma once
#include <QString>

class QWidget;
namespace qv::grid {
class Grid;
}

namespace QvSeguimiento {

// The dialog offers "*.xlsx" and the file written says what it is: a name
// ending in ".xlsx" (any case) is used as chosen, one ending in ".xls" takes
// ".xlsx" in its place, any other gets ".xlsx" added. Only then, when a file
// of that name is there, the user is asked whether to replace it. A failed
// workbook falls back to ".csv" (only the extension changes) with the list
// separator, an existing one asked about as the workbook was; the closing
// box names the text file written and why the workbook was not, or says
// that neither could be written. False when cancelled, declined or nothing
// was written.
bool ExportGridToFile(QWidget *owner, const qv::grid::Grid *grid);

// The name a workbook is written under, as above.
QString WorkbookFileName(const QString &chosen);

} // namespace QvSeguimiento
