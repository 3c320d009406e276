#include "planning/TaskScope.h"

namespace QvInformes::planning {

QList<AuditScope> condenseTaskScope(const QList<TaskScopeRow> &rows)
{
    QList<AuditScope> audits;
    qsizetype i = 0;
    while (i < rows.size()) {
        const TaskScopeRow &first = rows.at(i);
        AuditScope audit{first.auditoriaNumero, first.auditoria, first.proceso + QStringLiteral(" : ")};
        const QString key = first.auditoriaId;
        qv::Variant ciclo = first.cicloId;
        qv::Variant proceso = first.procesoId;
        while (i < rows.size()) {
            const TaskScopeRow &row = rows.at(i);
            if (row.auditoriaId != key)
                break;
            if (row.cicloId == ciclo && row.procesoId == proceso) {
                // Blanks count as a scope text; only an empty or missing one does not.
                if (!row.alcance.isNull() && !row.alcance.toText().isEmpty())
                    audit.alcance += row.tarea + QStringLiteral("; ");
                ++i;
            } else {
                // The row opens the next process line and is read again there.
                ciclo = row.cicloId;
                proceso = row.procesoId;
                audit.alcance += QStringLiteral("\r\n") + row.proceso + QStringLiteral(" : ");
            }
        }
        audits.append(audit);
    }
    return audits;
}

} // namespace QvInformes::planning
