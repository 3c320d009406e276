// Query texts of the final audit report (C04R38, C04R39) and the working
// papers (C04R51 to C04R53, C04R55), as the database receives them.
#pragma once
#include <QString>

namespace QvInformes::audit::finalq {

// Header of the final report: the branch must exist (inner join).
QString finalHeader(const QString &auditCondition);
QString addressee(const QString &auditoriaId);
QString observations(const QString &auditoriaId, const QString &riskList);
// The one-row chapter of pending observations.
QString pendingFallback();
QString tasks(const QString &auditoriaId);

QString indexDetail(const QString &auditCondition);
QString keyAuditors(const QString &auditoriaId);
// titleSheets: the sheets by observation title (C04R52, scope as VarChar(2000) and the
// synthetic rows of the inner union); false: tasks only (C04R53).
QString keySheets(const QString &auditCondition, bool titleSheets);
QString samplesDetail(const QString &auditCondition, const QString &riskList);

} // namespace QvInformes::audit::finalq
