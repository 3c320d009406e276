// Placeholder values of an audit's objective text and their replacement.
#include "audit/ObjectivePlaceholders.h"
#include "audit/AuditHeaderTexts.h"

#include "report/OutputFormat.h"

#include <QDate>
#include <optional>

namespace QvInformes::audit {
namespace {

// Builds the values for the placeholders of an audit's objective and puts them into its text.
// Dates go through shownDateOf and names through textOf, so what counts as missing is decided by
// those shared helpers. The resulting list feeds fillPlaceholders, which escapes values when the
// target is RTF.
QString rtfEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() > 127)
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else
            out += c;
    }
    return out;
}

} // namespace

QList<Placeholder> objectivePlaceholders(const qv::Variant &fechaRealIni, const qv::Variant &fechaRealFin,
                                         const qv::Variant &sucursal, const qv::Variant &entidad)
{
    const std::optional<QDate> from = shownDateOf(fechaRealIni);
    const std::optional<QDate> to = shownDateOf(fechaRealFin);
    // A period from 28 January to 3 February gives the days 28 and 3 with the month February.
    const QString month = to ? qv::report::formatValue(qv::Variant(QDateTime(*to, QTime())), QStringLiteral("mmmm")) : QString();
    return {
        {QStringLiteral("@pAuditoriaDiaD"), from ? QString::number(from->day()) : QString()},
        {QStringLiteral("@pAuditoriaDiaH"), to ? QString::number(to->day()) : QString()},
        {QStringLiteral("@pAuditoriaMes"), month},
        {QStringLiteral("@pAuditoriaAnio"), to ? QString::number(to->year()) : QString()},
        {QStringLiteral("@pAuditoriaSucursal"), textOf(sucursal)},
        {QStringLiteral("@pEntidad"), textOf(entidad)},
    };
}

QString fillPlaceholders(QString text, const QList<Placeholder> &placeholders)
{
    // One RTF marker anywhere in the text switches escaping on for every value.
    const bool rtf = text.contains(QLatin1String("{\\rtf1"));
    for (const Placeholder &p : placeholders)
        text.replace(p.name, rtf ? rtfEscaped(p.value) : p.value);
    return text;
}

} // namespace QvInformes::audit
