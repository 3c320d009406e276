/*
 * Turns stored texts and dates into printable text, keeping no state between calls. Plain text
 * goes through ReportFrame::wrapRichText, where header and observation texts differ only in the
 * RTF header chosen. The correction line and the study period test their dates first, so a value
 * that is no date picks a fallback.
 */
#include "audit/SyntheticTexts.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditRichText.h"

#include "runtime/MFunctions.h"
#include "runtime/ReportFrame.h"

namespace QvInformes::audit::synthetic {

QString headerRichText(const QString &text)
{
    return ReportFrame::wrapRichText(text, ReportFrame::RtfHeader::A);
}

QString observationRichText(const QString &text)
{
    return ReportFrame::wrapRichText(text, ReportFrame::RtfHeader::B);
}

Considerations considerations(const QString &text)
{
    // Markup does not count: a document whose words come to 3 characters is hidden, as plain "N/A"
    // is. It still comes back in richText, so go by shown.
    if (isRtfDocument(text))
        return {RtfToText(text).size() > 3, text};
    if (text.size() > 3)
        return {true, headerRichText(text)};
    return {};
}

QString orMissing(const QString &text, const QString &missing) { return text.size() < 5 ? missing : text; }

CorrectionLine correctionLine(const qv::Variant &real, const qv::Variant &estimated)
{
    const std::optional<QDate> r = dateOf(real);
    // The year 2000 itself is treated differently on each side: a real date in 2000 gives way to
    // the estimate, while an estimate in 2000 is printed.
    if (r && r->year() > 2000)
        return {FechaRegularizacion, formatDateHyphen(real)};
    const std::optional<QDate> e = dateOf(estimated);
    if (!e || e->year() < 2000)
        return {FechaEstimada, NoAplica};
    return {FechaEstimada, formatDateHyphen(estimated)};
}

QString copyList(const QList<qv::Variant> &gerencias)
{
    QString list;
    for (const qv::Variant &g : gerencias)
        list += QStringLiteral(" - ") + textOf(g) + QStringLiteral("\r\n");
    return list;
}

QString studyPeriod(const qv::Variant &start, const qv::Variant &end)
{
    auto part = [](const qv::Variant &v) {
        const std::optional<QDate> d = shownDateOf(v);
        return d ? formatDate(*d) : QString();
    };
    return QStringLiteral("Fecha de Estudio : ") + part(start) + QStringLiteral(" al ") + part(end);
}

QString reportDateLine(const qv::Variant &end)
{
    return QStringLiteral("Fecha de Informe : ") + formatDateHyphen(end);
}

} // namespace QvInformes::audit::synthetic
