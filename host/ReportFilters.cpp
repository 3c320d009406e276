// Dates go into filters as yyyy-mm-dd: the reports that rewrite a date read
// it in that order, and the others hand it to the database unchanged.
#include "ReportFilters.h"

#include <QStringList>

namespace qv::host {
namespace {

QString isoDate(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

QString quoted(const QString &value)
{
    // A quote inside a value would end the text early and let the rest of
    // the value run as part of the query.
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString auditDocumentFilter(const ReportSelection &s)
{
    QString f = auditFilter(s);
    if (s.date.isValid())
        f += QStringLiteral(" And DateDiff(dd, Convert(DateTime, '%1'), FechaInforme) = 0").arg(isoDate(s.date));
    return f;
}

QString auditFilter(const ReportSelection &s) { return QStringLiteral("AuditoriaId = ") + quoted(s.auditId); }

QString followUpKeywordFilter(const ReportSelection &s)
{
    // The report takes each value as the text after "=" with its quotes
    // removed, so a quote inside a value cannot reach its query.
    const auto bare = [](QString v) { return v.remove(QLatin1Char('\'')); };
    QStringList clauses;
    if (!s.entityId.isEmpty())
        clauses << QStringLiteral("EntidadId = '%1'").arg(bare(s.entityId));
    if (!s.yearId.isEmpty())
        clauses << QStringLiteral("EjercicioId = '%1'").arg(bare(s.yearId));
    if (!s.riskId.isEmpty())
        clauses << QStringLiteral("RiesgoId = '%1'").arg(bare(s.riskId));
    if (!s.stateId.isEmpty())
        clauses << QStringLiteral("EstadoId = '%1'").arg(bare(s.stateId));
    if (!s.auditId.isEmpty())
        clauses << QStringLiteral("AuditoriaId = '%1'").arg(bare(s.auditId));
    if (s.date.isValid())
        clauses << QStringLiteral("DateDiff(dd, Convert(DateTime, '%1'), FechaX) = 0").arg(isoDate(s.date));
    return clauses.join(QStringLiteral(" And "));
}

QString followUpPeriodFilter(const QString &code, const ReportSelection &s)
{
    // Clauses are read by position: entity, from date, to date, then the plan.
    QString f = QStringLiteral("EntidadId = ") + quoted(s.entityId);
    f += QStringLiteral(" And DateDiff(dd, Convert(DateTime, '%1',101), FechaDH) >= 0").arg(isoDate(s.from));
    f += QStringLiteral(" And DateDiff(dd, Convert(DateTime, '%1',101), FechaDH) <= 0").arg(isoDate(s.to));
    if (!s.planId.isEmpty()) {
        if (code == QLatin1String("C06R28") || code == QLatin1String("C06R29") || code == QLatin1String("C06R30"))
            f += QStringLiteral(" And PlanId = ") + quoted(s.planId);
        else if (code == QLatin1String("C06R32"))
            // This one puts whatever its fourth clause holds after "PlanId = " in
            // its query, so only a bare number restricts the plan.
            f += QStringLiteral(" And ") + QString::number(s.planId.toLongLong());
    }
    return f;
}

QString followUpDateFilter(const ReportSelection &s)
{
    return QStringLiteral("EntidadId = %1 And DateDiff(dd, Convert(DateTime, '%2'), FechaX) = 0")
        .arg(quoted(s.entityId), isoDate(s.date));
}

QString followUpWholeFilter(const ReportSelection &s)
{
    return s.entityId.isEmpty() ? QString() : QStringLiteral("EntidadId = ") + quoted(s.entityId);
}

QString workPlanFilter(const ReportSelection &s) { return QStringLiteral("PlanId = ") + quoted(s.planId); }

QString entityAuditsFilter(const ReportSelection &s)
{
    QString f = QStringLiteral("EntidadId = ") + quoted(s.entityId);
    if (!s.yearId.isEmpty())
        f += QStringLiteral(" And EjercicioId = ") + quoted(s.yearId);
    return f;
}

QString closedAuditsFilter(const ReportSelection &s)
{
    return s.entityId.isEmpty() ? QString() : QStringLiteral("EntidadId = ") + quoted(s.entityId);
}

QString ratingModelFilter(const ReportSelection &s) { return QStringLiteral("ModeloId = ") + quoted(s.modelId); }

std::optional<QString> buildReportFilter(const QString &code, const ReportSelection &s)
{
    const ReportEntry *entry = findReport(code.toUpper());
    if (!entry)
        return std::nullopt;
    switch (entry->style) {
    case FilterStyle::AuditAndDate:
        return auditDocumentFilter(s);
    case FilterStyle::Audit:
        return auditFilter(s);
    case FilterStyle::FollowUpKeyword:
        return followUpKeywordFilter(s);
    case FilterStyle::FollowUpPeriod:
        return followUpPeriodFilter(entry->code, s);
    case FilterStyle::FollowUpDate:
        return followUpDateFilter(s);
    case FilterStyle::FollowUpWhole:
        return followUpWholeFilter(s);
    case FilterStyle::WorkPlan:
        return workPlanFilter(s);
    case FilterStyle::EntityAudits:
        return entityAuditsFilter(s);
    case FilterStyle::ClosedAudits:
        return closedAuditsFilter(s);
    case FilterStyle::RatingModel:
        return ratingModelFilter(s);
    case FilterStyle::Pending:
        break; // C06R02 and C07R51: no report to ask for

    }
    return std::nullopt;
}

} // namespace qv::host
