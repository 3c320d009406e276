// The audits of C09R01 with their task scope: the task rows of each audit
// condensed into one text line per cycle and process naming the tasks that
// carry a scope text.
#pragma once
#include "automation/Variant.h"

#include <QList>
#include <QString>

namespace QvInformes::planning {

// One task row of the query, in its order (entity, audit, cycle, process,
// objective, task).
struct TaskScopeRow
{
    QString auditoriaId;
    QString auditoriaNumero;
    QString auditoria;
    qv::Variant cicloId;
    qv::Variant procesoId;
    QString proceso;
    QString tarea;
    qv::Variant alcance; // only tested: empty or missing names no task
};

struct AuditScope
{
    QString auditoriaNumero;
    QString auditoria;
    QString alcance; // "Proceso : tarea; tarea; " lines joined by CR LF
    bool operator==(const AuditScope &) const = default;
};

// One entry per audit, in the order the audits come.
QList<AuditScope> condenseTaskScope(const QList<TaskScopeRow> &rows);

} // namespace QvInformes::planning
