// Taking the host's condition text apart into the audit predicate and the
// report date, and reading that date.
#include "ReportCondition.h"

#include "automation/Variant.h"

#include <QStringList>

namespace QvInformes::audit {

// Takes a filter text apart into an audit condition and a date text, and turns that date text into
// a date. A filter without a second part leaves the date text empty, which reportDate answers with
// today or with nothing, depending on the rule.
ReportCondition splitReportFilter(const QString &filter)
{
    ReportCondition c;
    if (filter.isEmpty())
        return c;
    const QStringList parts = filter.split(QStringLiteral(" And "), Qt::KeepEmptyParts, Qt::CaseSensitive);
    c.hasAuditCondition = true;
    c.auditCondition = parts.at(0);
    if (parts.size() > 1) {
        c.hasDateCondition = true;
        QString date = parts.at(1);
        date.remove(QStringLiteral("DateDiff(dd, Convert(DateTime, '"), Qt::CaseSensitive);
        date.remove(QStringLiteral("'), FechaInforme) = 0"), Qt::CaseSensitive);
        c.dateText = date.trimmed();
    }
    return c;
}

std::optional<QDate> reportDate(const QString &dateText, DateRule rule, const QDate &today)
{
    if (dateText.isEmpty() && rule == DateRule::FallbackToToday)
        return today;
    // Reached with an empty text just under Required. A text that cannot be parsed gives nothing
    // under either rule.
    QDateTime dt;
    if (dateText.isEmpty() || !qv::Variant::parseDate(dateText, &dt))
        return std::nullopt;
    return dt.date();
}

} // namespace QvInformes::audit
