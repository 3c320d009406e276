// The query texts of the import screens, as pure functions of the screens'
// filters and values, so they can be read and run on their own.
#pragma once
#include <QString>
#include <QStringList>

namespace QvSeguimiento::ImportQueries {

struct SearchFilters
{
    // RiesgoId of each checked risk box that holds a loaded risk, in box order.
    QStringList riskIds;
    // Combo texts ("id - name"); "" means no filter.
    QString auditoria;
    QString entidad;
    QString ejercicio;
    QString ciclo;
    QString proceso;
    // The grouping option chosen: -1 none, 0 plain, 1 by audit, 2 by cycle and process.
    int viewAs = -1;
};

// The search of importable observations of closed audits.
QString SearchQuery(const SearchFilters &filters);

// The follow-up key of an audit's observation already under follow-up (no
// row when there is none): the same audit, plan, cycle, process, objective,
// task and observation.
QString UnderFollowUpQuery(const QString &auditoriaId, qint32 planId, qint32 cicloId, qint32 procesoId,
                           qint32 objetivoId, qint32 tareaId, qint32 observacionId);
// The audit's auditors, first in order first.
QString AuditoresQuery(const QString &auditoriaId);
// The recommendations the audit gave for one observation.
QString RecomendacionesQuery(const QString &auditoriaId, qint32 planId, qint32 cicloId, qint32 procesoId,
                             qint32 objetivoId, qint32 tareaId, qint32 observacionId);
// The deletion of every observation under follow-up and of everything that
// hangs on it, in the order run; the history snapshots stay.
QStringList DeleteAllStatements();

} // namespace QvSeguimiento::ImportQueries
