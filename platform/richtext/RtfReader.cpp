// Reading RTF: into a QTextDocument with its formatting, or into the plain
// text a rich-text box would show.
#include "richtext/RichText.h"
#include "richtext/RtfParser_p.h"

#include <QTextCursor>
#include <QTextDocument>

namespace qv::richtext {

// Accepts the marker anywhere in the text and requires the 1, whereas rtfStart allows only blanks
// before it and no digit.
bool isRtf(const QString &text)
{
    return text.contains(QLatin1String("{\\rtf1"));
}

void readRtf(const QString &rtf, QTextDocument *doc)
{
    if (!doc)
        return;
    // Filling the document must not become an undo step. Both ways out restore the caller's
    // setting.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    if (rtfStart(rtf) < 0) {
        QString plain = rtf;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(u'\r', u'\n');
        // Control characters other than tab and line break are no text.
        plain.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
        doc->setPlainText(plain);
        doc->setUndoRedoEnabled(undo);
        return;
    }
    const RtfContent content = parseRtf(rtf, true);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph &p : content.paragraphs) {
        const QTextCharFormat blockChars =
            p.runs.isEmpty() ? QTextCharFormat() : p.runs.first().format;
        // A cleared document still has one empty block. The first paragraph formats that block and
        // the others insert theirs, so three paragraphs give three blocks.
        if (first) {
            cursor.setBlockFormat(p.format);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(p.format, blockChars);
        }
        for (const RtfRun &r : p.runs)
            cursor.insertText(r.text, r.format);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

QString rtfToPlainText(const QString &rtf)
{
    if (rtfStart(rtf) < 0)
        return rtf;
    const RtfContent content = parseRtf(rtf, false);
    QString out;
    // Line breaks go between paragraphs, not after the last: "a\par b\par" gives "a", a break and
    // "b".
    for (qsizetype i = 0; i < content.paragraphs.size(); ++i) {
        if (i > 0)
            out += u'\n';
        out += content.paragraphs.at(i).text();
    }
    // Line breaks inside a paragraph become the same character as those between paragraphs.
    out.replace(QChar(0x2028), u'\n');
    return out;
}

} // namespace qv::richtext
