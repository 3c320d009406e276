// The reader in force for rich-text controls.
#include "report/RichTextSeam.h"

#include "richtext/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qv::report {

namespace {

// The engine lays documents out in twips; the rich-text layer reads sizes in
// points and lengths in 1/96 inch, so both are carried over.
constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerUnit = 15.0; // one 1/96 inch

void lengthsToTwips(QTextBlockFormat &f)
{
    f.setLeftMargin(f.leftMargin() * TwipsPerUnit);
    f.setRightMargin(f.rightMargin() * TwipsPerUnit);
    f.setTopMargin(f.topMargin() * TwipsPerUnit);
    f.setBottomMargin(f.bottomMargin() * TwipsPerUnit);
    f.setTextIndent(f.textIndent() * TwipsPerUnit);
    QList<QTextOption::Tab> tabs = f.tabPositions();
    for (QTextOption::Tab &t : tabs)
        t.position *= TwipsPerUnit;
    f.setTabPositions(tabs);
}

// Point sizes become pixel sizes of one twip each, as the engine's fonts are.
void sizesToTwips(QTextCharFormat &f)
{
    if (!f.hasProperty(QTextFormat::FontPointSize))
        return;
    const double points = f.doubleProperty(QTextFormat::FontPointSize);
    f.clearProperty(QTextFormat::FontPointSize);
    f.setProperty(QTextFormat::FontPixelSize, int(points * TwipsPerPoint + 0.5));
}

void toTwips(QTextDocument *doc)
{
    QTextCursor cursor(doc);
    // One edit: the layout is told once, and no paragraph is laid out
    // (nor given a layout) for the cursor's sake.
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        lengthsToTwips(bf);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(bf);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat cf = fragment.charFormat();
            sizesToTwips(cf);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(cf);
        }
    }
    cursor.endEditBlock();
}

// Whole RTF documents show formatted; anything else is plain text.
void defaultReader(const QString &text, QTextDocument *doc)
{
    if (qv::richtext::isRtf(text)) {
        qv::richtext::readRtf(text, doc);
        toTwips(doc);
    } else {
        doc->setPlainText(text);
    }
}
RichTextReader g_reader = &defaultReader;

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

QString documentText(const QString &rtf)
{
    try {
        return qv::richtext::rtfToPlainText(rtf).trimmed();
    } catch (const std::exception &) {
        // Unreadable markup still must not print as codes.
        return {};
    }
}

} // namespace

QString storedRichTextAsPlain(const QString &text)
{
    static const QString start = QStringLiteral("{\\rtf1");
    if (!text.contains(start))
        return text;
    QString plain;
    qsizetype pos = 0;
    for (qsizetype at = text.indexOf(start); at >= 0; at = text.indexOf(start, pos)) {
        plain += text.mid(pos, at - pos);
        const qsizetype end = groupEnd(text, at);
        plain += documentText(text.mid(at, end - at));
        pos = end;
    }
    plain += text.mid(pos);
    return plain.trimmed();
}

void setRichTextReader(RichTextReader reader)
{
    g_reader = reader ? reader : &defaultReader;
}

void readRichText(const QString &text, QTextDocument *doc)
{
    g_reader(text, doc);
}

} // namespace qv::report
