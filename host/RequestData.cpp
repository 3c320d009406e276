#include "RequestData.h"

#include "Modules.h"

#include "data/KDProcedure.h"

namespace qv::host {
namespace {

// Rows of `query` with each row's columns as text; false on a failure.
bool readRows(data::KDProcedure &proc, const QString &query, int columns, QList<QStringList> *rows, QString *error)
{
    auto rs = proc.fetch(ReportsApplication, query, Variant::null(), data::KDProcedure::CommandText);
    if (!rs) {
        *error = proc.errDescription();
        return false;
    }
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const Variant v = rs->value(c);
            row << (v.isNull() ? QString() : v.toText());
        }
        rows->append(row);
    }
    return true;
}

} // namespace

RequestData loadRequestData()
{
    RequestData d;
    data::KDProcedure proc;
    QList<QStringList> rows;
    if (!readRows(proc, QStringLiteral("Select EntidadId , Entidad From Entidades Order By EntidadId"), 2, &rows,
                  &d.error))
        return d;
    for (const QStringList &r : rows)
        d.entities.append({r[0], r[1]});
    rows.clear();
    if (!readRows(proc,
                  QStringLiteral("Select A.AuditoriaId , A.AuditoriaNumero , A.EjercicioId , A.Auditoria , "
                                 "A.EntidadId , E.Estado From AuditoriasHeader A Left Join TipoEstadosAuditorias E "
                                 "On A.EstadoId = E.EstadoId Order By A.EjercicioId Desc , A.AuditoriaNumero"),
                  6, &rows, &d.error))
        return d;
    for (const QStringList &r : rows)
        d.audits.append({r[0], r[1], r[2], r[3], r[4], r[5]});
    rows.clear();
    if (!readRows(proc, QStringLiteral("Select PlanId , [Plan] From Planes Order By PlanId"), 2, &rows, &d.error))
        return d;
    for (const QStringList &r : rows)
        d.plans.append({r[0], r[1]});
    const struct
    {
        const char *query;
        QList<NamedRow> *into;
    } lists[] = {
        {"Select Distinct EjercicioId , EjercicioId From ObservacionesSeguimiento Where EjercicioId Is Not Null "
         "Order By EjercicioId Desc",
         &d.years},
        {"Select RiesgoId , Riesgo From Riesgos Order By RiesgoId", &d.risks},
        {"Select EstadoId , Estado From TipoEstadosSeguimiento Order By EstadoId", &d.followUpStates},
    };
    for (const auto &list : lists) {
        rows.clear();
        if (!readRows(proc, QString::fromLatin1(list.query), 2, &rows, &d.error))
            return d;
        for (const QStringList &r : rows)
            list.into->append({r[0], r[1]});
    }
    return d;
}

} // namespace qv::host
