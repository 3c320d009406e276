// Reading and writing the figure cells of the statistics layouts from their
// handlers: cells hold whole numbers as text.
#pragma once
#include "report/Layout.h"

namespace QvInformes::followup {

// The whole number a cell shows; 0 when it shows none.
qint64 cellNumber(qv::report::Layout &layout, const QString &cell);
void setCellNumber(qv::report::Layout &layout, const QString &cell, qint64 value);
// The sum of the named cells.
qint64 cellSum(qv::report::Layout &layout, const QStringList &cells);

} // namespace QvInformes::followup
