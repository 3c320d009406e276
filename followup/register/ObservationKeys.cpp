// The next follow-up key: above the observations, what relates to them and
// what is kept of them after a deletion.
#include "register/ObservationKeys.h"

#include "register/ObservationTrail.h"

#include <QStringList>

#include <stdexcept>

namespace QvSeguimiento::ObservationKeys {

QString HighestKeyQuery()
{
    // The history, the log and the requests outlive "Borrar"; a related
    // observation's main key is read as well.
    static const char *const parts[][2] = {
        {"ObservacionSeguimientoId", "ObservacionesSeguimiento"},
        {"ObservacionRelacionId", "ObservacionesSeguimiento"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoHistorico"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoAcciones"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoPedidos"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoRecomendaciones"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoRiesgos"},
        {"ObservacionSeguimientoId", "ObservacionesSeguimientoAtributos"},
    };
    QStringList selects;
    for (const auto &[column, table] : parts)
        selects << QStringLiteral("Select Coalesce(Max(%1),0) As K From %2").arg(QLatin1String(column), QLatin1String(table));
    return QStringLiteral("Select Max(K) As ObservacionSeguimientoId From ( ") + selects.join(QStringLiteral(" Union All "))
           + QStringLiteral(" ) A");
}

qint64 NextKey(const qv::ObjectPtr &procedure)
{
    const qv::data::RecordsetPtr rows = ObservationTrail::Query(procedure, HighestKeyQuery());
    if (!rows || rows->isEOF() || rows->value(0).isNull())
        throw std::runtime_error("the highest follow-up key could not be read: "
                                 + ObservationTrail::ErrDescription(procedure).toStdString());
    return rows->value(0).toInt() + 1;
}

} // namespace QvSeguimiento::ObservationKeys
