// Composition of the header texts of the audit reports.
#include "AuditHeaderTexts.h"
#include "AuditTexts.h"

#include "runtime/MFunctions.h"
#include "system/RegionalSettings.h"

namespace QvInformes::audit {

// Turns nullable column values into the texts and dates of the report headers. Names and codes
// pass through textOf, while dates pass through dateOf before they are formatted or used to derive
// a deadline. The functions keep no state between calls; formatDate alone depends on the system,
// through its date separator.
QString textOf(const qv::Variant &value)
{
    return ValueOrEmpty(value).toText();
}

QString codeAndName(const qv::Variant &code, const qv::Variant &name)
{
    return textOf(code) + texts::SeparadorGuion + textOf(name);
}

// The separator is joined between the parts and kept out of the pattern, so no character of it can
// be read as a format letter. Day 5 of month 3 starts "05/03/" where the separator is a slash.
QString formatDate(const QDate &date)
{
    const QChar sep = qv::sys::RegionalSettings::current().dateSeparator;
    return date.toString(QStringLiteral("dd")) + sep + date.toString(QStringLiteral("MM")) + sep
           + date.toString(QStringLiteral("yyyy"));
}

std::optional<QDate> dateOf(const qv::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    // A real date value needs no parsing; other types go through their text. Either way the time
    // of day is dropped.
    if (value.type() == qv::Variant::Type::Date)
        return value.toDateTime().date();
    QDateTime dt;
    if (!qv::Variant::parseDate(value.toText(), &dt))
        return std::nullopt;
    return dt.date();
}

std::optional<QDate> shownDateOf(const qv::Variant &value)
{
    std::optional<QDate> d = dateOf(value);
    if (d && *d == QDate(1900, 1, 1))
        return std::nullopt;
    return d;
}

QString formatDateHyphen(const qv::Variant &value)
{
    const std::optional<QDate> d = shownDateOf(value);
    return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString plannedDuration(const qv::Variant &start, const qv::Variant &end)
{
    return texts::DelDia + formatDateHyphen(start) + texts::AlDia + formatDateHyphen(end);
}

std::optional<DeliveryDates> deliveryDates(const std::optional<qv::Variant> &fechaRealEvento,
                                           const std::optional<QDate> &reportDate)
{
    QDate entrega;
    if (fechaRealEvento) {
        const std::optional<QDate> d = dateOf(*fechaRealEvento);
        // An event whose date can't be read ends here and does not fall back to the report date.
        if (!d)
            return std::nullopt;
        entrega = *d;
    } else if (reportDate) {
        entrega = *reportDate;
    } else {
        return std::nullopt;
    }
    // Counts calendar days: delivery on the 3rd makes the answer due on the 10th.
    return DeliveryDates{entrega, entrega.addDays(7)};
}

QString joinNames(const QList<qv::Variant> &names, const QString &separator)
{
    QString text;
    for (const qv::Variant &name : names)
        text += textOf(name) + separator;
    // An empty list has no trailing separator to cut off.
    if (!text.isEmpty())
        text.chop(separator.size());
    return text;
}

ManagerAndChiefs managerAndChiefs(const QList<qv::Variant> &auditados)
{
    ManagerAndChiefs r;
    if (auditados.isEmpty())
        return r;
    r.hasManager = true;
    r.gerente = textOf(auditados.first());
    // With a single auditee mid(1) is empty, and so is jefes.
    r.jefes = joinNames(auditados.mid(1), texts::SeparadorBarras);
    return r;
}

QString internalAuditAuditors(const QList<qv::Variant> &auditores)
{
    if (auditores.isEmpty())
        return texts::AuditoresVacio;
    return joinNames(auditores, texts::SeparadorBarras);
}

QString texts::noDataWithError(const QString &description)
{
    return NoData + QStringLiteral(" : [") + description + QStringLiteral("]");
}

} // namespace QvInformes::audit
