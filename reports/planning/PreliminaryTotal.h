// The weighted total of the preliminary rating: each process's rating times
// its cycle's share of all cycle weights.
#pragma once
#include "automation/Variant.h"

#include <QList>

namespace QvInformes::planning {

struct PreliminaryRow
{
    qv::Variant calificacionProceso; // CalificacionProceso
    qv::Variant pctCiclo;            // PCTCiclo
    qv::Variant tpctCiclo;           // TPCTCiclo
};

// total += (CalificacionProceso * ((PCTCiclo * 100) / TPCTCiclo)) / 100 over
// the rows, in that order of operations. A TPCTCiclo of 0 or Null (no cycle
// weight to share out) or a missing value throws std::runtime_error.
double preliminaryTotal(const QList<PreliminaryRow> &rows);

} // namespace QvInformes::planning
