// Query texts of the synthetic, executive-summary, scope and internal-audit
// reports. The header queries end ready for the host's audit condition;
// every value taken from the database is quoted, and the risk lists reach
// the text only as whole numbers (queries::riskInList).
#pragma once
#include <QString>

namespace QvInformes::audit::queries {

// Entity, branch and audit type all required: an audit without a branch row
// has no header.
QString headerWithBranch();
// One row per cycle of the audit's plan.
QString headerByCycle();
// Left joins throughout, ending in "Where A.": the condition starts with a
// bare column of AuditoriasHeader. With the report body of AuditoriasInformes.
QString headerWithBody();
QString headerLeftJoined();

// Observations of the synthetic report, for an In-list of risks.
QString syntheticObservations(const QString &auditoriaId, const QString &inList);
// Enabled recommendations of those observations; an observation without
// one gives a row "ATENCIÓN FALTA RECOMENDACIÓN".
QString syntheticRecommendations(const QString &auditoriaId, const QString &inList);

// Enabled, active observations of risk 1 with their task's text.
QString executiveDetail(const QString &auditoriaId);

// Observations of the internal-audit report with their enabled
// recommendations, risk name and the auditee's management unit.
QString internalAuditObservations(const QString &auditoriaId, const QString &inList);
// The audit's auditees with their management unit.
QString copyList(const QString &auditoriaId);

} // namespace QvInformes::audit::queries
