// The report filter of a request, built from what the user chose. The menu
// window's request dialog and `quovant report --audit ... --date ...` share
// these, so both pass the module the same text. One small function a family.
#pragma once
#include "ReportCatalog.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qv::host {

struct ReportSelection
{
    QString entityId; // EntidadId
    QString auditId;  // AuditoriaId
    QString planId;   // PlanId
    QString yearId;   // EjercicioId
    QString riskId;   // RiesgoId
    QString stateId;  // EstadoId of the follow-up states
    QString modelId;  // ModeloId of a rating model
    QDate date;       // report date, or follow-up date
    QDate from;       // first day of a period
    QDate to;         // last day of a period (the stock date)
};

// The audit condition and the report date: "AuditoriaId = '2009001' And
// DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0".
QString auditDocumentFilter(const ReportSelection &s);
// One audit, taken whole by the report: "AuditoriaId = '2009001'".
QString auditFilter(const ReportSelection &s);
// C06R01: entity, fiscal year, risk, state, audit and follow-up date
// clauses, each when chosen.
QString followUpKeywordFilter(const ReportSelection &s);
// Entity, from date, to date and, for the reports that take it, the plan.
QString followUpPeriodFilter(const QString &code, const ReportSelection &s);
// C06R63: entity and follow-up date.
QString followUpDateFilter(const ReportSelection &s);
// One condition over the follow-up register; empty selects everything.
QString followUpWholeFilter(const ReportSelection &s);

// C01R06, C01R08: "PlanId = '1'".
QString workPlanFilter(const ReportSelection &s);
// C08R05, C09R01, C09R02: "EntidadId = '1'", and " And EjercicioId = '2009'"
// when a year is chosen. These reports need a condition: an empty one
// selects nothing.
QString entityAuditsFilter(const ReportSelection &s);
// C09R04: "EntidadId = '1'", or nothing for every closed audit.
QString closedAuditsFilter(const ReportSelection &s);
// C05R03, C05R04: "ModeloId = '1'".
QString ratingModelFilter(const ReportSelection &s);

// The filter of `code` for `s`; nothing when the code has no request form yet.
std::optional<QString> buildReportFilter(const QString &code, const ReportSelection &s);

// A value written between single quotes inside a filter.
QString quoted(const QString &value);

} // namespace qv::host
