// The two fixed headers and the wrapping of plain text into an RTF document.
// Plain text is escaped, so that "\", "{" and "}" stay text and accents do
// not depend on the code page of whoever reads the document.
#include "richtext/RichText.h"
#include "richtext/RtfCodePage.h"

namespace qv::richtext {

QString rtfHeader(RtfHeader h)
{
    if (h == RtfHeader::A)
        return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2"
                              "\\fcharset0 Verdana;}}\\viewkind4\\uc1\\pard\\lang11274\\f0\\fs18");
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil"
                          "\\fcharset0 Verdana;}}\\viewkind4\\uc1\\pard\\f0\\fs20");
}

QString wrapPlainText(const QString &text, RtfHeader h)
{
    if (isRtf(text))
        return text;
    QString out = rtfHeader(h);
    // The header ends in a control word: a blank keeps the text apart from it.
    out += u' ';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1String("\\par\n");
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20) {
            // Other control characters have no place in a document.
        } else if (const int b = cp1252Byte(c); b >= 0) {
            out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    out += QLatin1String("\\par }");
    return out;
}

} // namespace qv::richtext
