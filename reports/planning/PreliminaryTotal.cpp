/*
 * Adds up the weighted total from untyped recordset values, checking each through number so that a
 * bad one stops the sum with its row and column named.
 */
#include "planning/PreliminaryTotal.h"

#include <stdexcept>

namespace QvInformes::planning {
namespace {

double number(const qv::Variant &v, const char *column, int row)
{
    // Rows are counted from 0 in code but from 1 in the message.
    if (!v.isNumeric())
        throw std::runtime_error(QStringLiteral("row %1: %2 is \"%3\", no number")
                                     .arg(row + 1)
                                     .arg(QLatin1String(column), v.toText())
                                     .toStdString());
    return v.toDouble();
}

} // namespace

double preliminaryTotal(const QList<PreliminaryRow> &rows)
{
    double total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const PreliminaryRow &r = rows.at(i);
        const double tpct = number(r.tpctCiclo, "TPCTCiclo", i);
        if (tpct == 0)
            throw std::runtime_error(QStringLiteral("row %1: TPCTCiclo is 0, no cycle weight to share out").arg(i + 1).toStdString());
        const double calificacion = number(r.calificacionProceso, "CalificacionProceso", i);
        const double pct = number(r.pctCiclo, "PCTCiclo", i);
        // Rating 80 with weight 30 of 60: 30 * 100 / 60 = 50, and 80 * 50 / 100 adds 40.
        total = total + ((calificacion * ((pct * 100) / tpct)) / 100);
    }
    return total;
}

} // namespace QvInformes::planning
