/*
 * Turns stored values into the texts the layouts print. Both date functions go through dateValue,
 * which accepts typed dates and readable text, and each then applies its own rule for dates that
 * mean none. The functions keep no state.
 */
#include "planning/PlanningTexts.h"

#include "runtime/ReportFrame.h"

#include <QDateTime>

namespace QvInformes::planning {

QString taskState(const QString &isEnabled)
{
    return isEnabled == QLatin1String("0") ? QStringLiteral("No Activa") : QStringLiteral("Activa");
}

QString taskWithState(const QString &tarea, const QString &isEnabled)
{
    return tarea + QStringLiteral(" ( ") + taskState(isEnabled) + QStringLiteral(" ) ");
}

std::optional<QDate> dateValue(const qv::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    if (value.type() == qv::Variant::Type::Date)
        return value.toDateTime().date();
    QDateTime dt;
    if (!qv::Variant::parseDate(value.toText(), &dt))
        return std::nullopt;
    return dt.date();
}

QString shownDate(const qv::Variant &value)
{
    const std::optional<QDate> d = dateValue(value);
    // Tells nothing stored, which prints empty, from unreadable text, which prints unchanged.
    if (!d)
        return value.isNull() || value.isEmpty() ? QString() : value.toText();
    if (*d == QDate(1900, 1, 1))
        return {};
    return ReportFrame::formatDate(*d);
}

std::optional<ReplyDates> replyDates(const qv::Variant &fechaEntrega)
{
    const std::optional<QDate> d = dateValue(fechaEntrega);
    // 31 December 1999 still counts as no delivery, 1 January 2000 as one.
    if (!d || d->year() < 2000)
        return std::nullopt;
    // addDays crosses month ends: a delivery on 28/03/2024 gives 04/04/2024.
    return ReplyDates{ReportFrame::formatDate(*d), ReportFrame::formatDate(d->addDays(7))};
}

QString summaryTitle(const QString &auditoriaNumero)
{
    return QStringLiteral("Resumen para la Gerencia - Informe Nro.: ") + auditoriaNumero;
}

QString summaryReference(const QString &tipoAuditoria)
{
    return QStringLiteral("Auditoría Realizada del Tipo - ") + tipoAuditoria;
}

} // namespace QvInformes::planning
