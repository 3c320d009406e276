// Query texts of the work plan and procedures manual (C01R06, C01R08), the
// audit events (C08R05) and the reports across audits (C09R01, C09R02,
// C09R04). The filter is the host's condition on the derived table A.
#pragma once
#include <QString>

namespace QvInformes::planning::queries {

// One row per working paper of a task (one with placeholder texts when the
// task has none): the methodology tree, the task's texts and its state.
QString workPlan(const QString &filter);
// One row per task of the methodology tree.
QString manualContents(const QString &filter);
// One row per enabled event of the enabled audits.
QString auditEvents(const QString &filter);
// One row per task of each audit, with its scope text.
QString auditsWithTaskScope(const QString &filter);
// The analytic detail of every audit the filter selects: the rows of the
// single-audit analytic report with the audit's header, its auditors and
// its delivery date. `inList` is the risk list, "(1,2)".
QString analyticAcrossAudits(const QString &filter, const QString &inList);
// The closed audits (state 5); an empty filter takes all of them.
QString managementSummary(const QString &filter);

} // namespace QvInformes::planning::queries
