// Rich-text values of grid cells reduced to their plain text.
#include "audit/PlainCells.h"
#include "audit/AuditRichText.h"

#include "report/Layout.h"
#include "runtime/MFunctions.h"

namespace QvInformes::audit {
namespace {

const QString DocumentStart = QStringLiteral("{\\rtf1");

// Just past the brace that closes the group opening at `start`; the end of
// the text when it never closes. Escaped braces and backslashes are skipped.
qsizetype groupEnd(const QString &text, qsizetype start)
{
    int depth = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth == 0)
            return i + 1;
    }
    return text.size();
}

} // namespace

QString cellPlainText(const QString &text)
{
    if (!isRtfDocument(text))
        return text;
    QString plain;
    qsizetype pos = 0;
    for (qsizetype at = text.indexOf(DocumentStart); at >= 0; at = text.indexOf(DocumentStart, pos)) {
        plain += text.mid(pos, at - pos);
        const qsizetype end = groupEnd(text, at);
        plain += RtfToText(text.mid(at, end - at)).trimmed();
        pos = end;
    }
    plain += text.mid(pos);
    return plain.trimmed();
}

void showRichTextAsPlain(qv::report::Layout &layout, const QStringList &fields)
{
    for (const QString &name : fields) {
        const qv::report::ControlPtr c = layout.control(name);
        if (c && isRtfDocument(c->text()))
            c->setText(cellPlainText(c->text()));
    }
}

} // namespace QvInformes::audit
