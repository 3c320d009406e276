// Figure cells of the statistics layouts.
#include "followup/StatisticsCells.h"

#include "automation/Variant.h"

#include <cmath>

namespace QvInformes::followup {

qint64 cellNumber(qv::report::Layout &layout, const QString &cell)
{
    double d = 0;
    if (!qv::Variant::parseNumber(layout.control(cell)->text(), &d))
        return 0;
    // Halves round away from zero, and each cell is rounded before cellSum adds it: 1.5 and 1.5
    // give 4, not 3.
    return qint64(std::llround(d));
}

void setCellNumber(qv::report::Layout &layout, const QString &cell, qint64 value)
{
    layout.control(cell)->setText(QString::number(value));
}

qint64 cellSum(qv::report::Layout &layout, const QStringList &cells)
{
    qint64 sum = 0;
    // Adds the texts as they stand now, so a sub-total must be written before a sum that names it,
    // as fiscalYearHandlers does.
    for (const QString &c : cells)
        sum += cellNumber(layout, c);
    return sum;
}

} // namespace QvInformes::followup
