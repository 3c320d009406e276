// Placeholder values and replacement of the final audit report.
#include "audit/FinalTexts.h"

#include "report/OutputFormat.h"

#include <QDate>
#include <optional>

namespace QvInformes::audit {
namespace {

// Turns an audit's header values into placeholder and value pairs and substitutes them in a report
// text. A date that is null, blank or fails to convert counts as absent, and its placeholders are
// then filled with an empty text. objectivePlaceholders builds the pairs, and fillPlaceholders
// takes them in list order, escaping the values when the text holds an RTF document.
std::optional<QDate> dateOf(const qv::Variant &value)
{
    if (value.isNull() || value.isEmpty() || value.toText().trimmed().isEmpty())
        return std::nullopt;
    try {
        const QDate d = value.toDateTime().date();
        if (d.isValid())
            return d;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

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

QString textOrEmpty(const qv::Variant &value) { return value.isNull() ? QString() : value.toText(); }

QList<Placeholder> objectivePlaceholders(const qv::Variant &fechaRealIni, const qv::Variant &fechaRealFin,
                                         const qv::Variant &sucursal, const qv::Variant &entidad)
{
    const std::optional<QDate> from = dateOf(fechaRealIni);
    const std::optional<QDate> to = dateOf(fechaRealFin);
    // Month and year come from the end date alone. The invalid QTime makes QDateTime use midnight.
    const QString month = to ? qv::report::formatValue(qv::Variant(QDateTime(*to, QTime())), QStringLiteral("mmmm")) : QString();
    return {
        {QStringLiteral("@pAuditoriaDiaD"), from ? QString::number(from->day()) : QString()},
        {QStringLiteral("@pAuditoriaDiaH"), to ? QString::number(to->day()) : QString()},
        {QStringLiteral("@pAuditoriaMes"), month},
        {QStringLiteral("@pAuditoriaAnio"), to ? QString::number(to->year()) : QString()},
        {QStringLiteral("@pAuditoriaSucursal"), textOrEmpty(sucursal)},
        {QStringLiteral("@pEntidad"), textOrEmpty(entidad)},
    };
}

QString fillPlaceholders(QString text, const QList<Placeholder> &placeholders)
{
    // Decided once, before the loop, so an inserted value cannot change how later ones are
    // escaped.
    const bool rtf = text.contains(QLatin1String("{\\rtf1"));
    for (const Placeholder &p : placeholders)
        text.replace(p.name, rtf ? rtfEscaped(p.value) : p.value);
    return text;
}

} // namespace QvInformes::audit
