// Rich-text bodies of the internal-audit reports, through the rich-text
// layer when it is built in.
#include "audit/AuditRichText.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditTexts.h"

#include "runtime/MFunctions.h"

#ifdef QV_HAVE_RICHTEXT
#include "richtext/RichText.h"
#endif

namespace QvInformes::audit {
namespace {

QString wrapHeaderB(const QString &text)
{
#ifdef QV_HAVE_RICHTEXT
    return qv::richtext::wrapPlainText(text, qv::richtext::RtfHeader::B);
#else
    // Until the rich-text layer is linked: the same escaping, by hand.
    QString body;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            body += QLatin1Char('\\') + c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            body += QStringLiteral("\\par ");
        } else if (c.unicode() > 127) {
            body += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        } else {
            body += c;
        }
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs20 ")
           + body + QStringLiteral("\\par }");
#endif
}

} // namespace

bool isRtfDocument(const QString &text) { return text.contains(QStringLiteral("{\\rtf1")); }

QString richTextOf(const qv::Variant &value)
{
    const QString text = textOf(value);
    return isRtfDocument(text) ? text : wrapHeaderB(text);
}

QString actionPlanRichText(const qv::Variant &plan)
{
    const QString text = textOf(plan);
    return wrapHeaderB(text.isEmpty() ? texts::SinComentarios : RtfToText(text));
}

} // namespace QvInformes::audit
