// The RTF export's texts: font and colour tables, escaping, runs, and a text
// item's content as paragraphs of runs.
#include "report/Fonts.h"
#include "report/PagePainter.h"
#include "report/RichTextRuns.h"
#include "report/RtfExport_p.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <cmath>

namespace qv::report::rtf {

int Tables::font(const QString &family)
{
    const QString f = freeFontFamily(family);
    qsizetype i = m_fonts.indexOf(f);
    if (i < 0) {
        i = m_fonts.size();
        m_fonts << f;
    }
    return int(i);
}

int Tables::color(qint64 ole)
{
    qsizetype i = m_colors.indexOf(ole);
    if (i < 0) {
        i = m_colors.size();
        m_colors << ole;
    }
    return int(i) + 1;
}

QString Tables::text()
{
    if (m_fonts.isEmpty())
        m_fonts << QStringLiteral("Liberation Sans");
    QString out = QStringLiteral("{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(escape(m_fonts[i]));
    out += QStringLiteral("}{\\colortbl;");
    for (qint64 c : m_colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    return out + QStringLiteral("}");
}

// A blank after a blank is written as a fixed blank (\~): LibreOffice
// widens a run of ordinary blanks by about half beyond the font's blank,
// which pushed texts aligned with blanks ("S / D") past their place.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    QChar before;
    for (QChar c : text) {
        const ushort u = c.unicode();
        const bool blankRun = c == u' ' && before == u' ';
        before = c;
        if (blankRun) {
            out += QStringLiteral("\\~");
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == u'\n' || u == 0x2028) {
            out += QStringLiteral("\\line ");
        } else if (c == u'\r' || u == 0xFFFC) {
            continue; // no text of their own
        } else if (c == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(short(u));
        }
    }
    return out;
}

QString run(Tables &t, const QString &family, double points, bool bold, bool italic, bool underline, qint64 color,
            const QString &text, bool kerning)
{
    // Sizes go in half points; a text the engine set a quarter point
    // smaller to fit keeps its width by the nearest half point scaled
    // across (8.25 points: 8.5 at 97 %).
    const double halves = points * 2;
    const int size = std::max(1, int(std::lround(halves)));
    const int scale = int(std::lround(100 * halves / size));
    return QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6%7 %8}")
        .arg(t.font(family))
        .arg(scale != 100 ? QStringLiteral("%1\\charscalex%2").arg(size).arg(scale) : QString::number(size))
        .arg(t.color(color))
        .arg(bold ? QStringLiteral("\\b") : QString())
        .arg(italic ? QStringLiteral("\\i") : QString())
        .arg(underline ? QStringLiteral("\\ul") : QString())
        .arg(kerning ? QStringLiteral("\\kerning1") : QString())
        .arg(escape(text));
}

namespace {

qint64 oleOf(const QColor &c) { return c.red() | (c.green() << 8) | (qint64(c.blue()) << 16); }

int alignmentOf(Qt::Alignment a, int otherwise)
{
    if (a & Qt::AlignJustify)
        return 3;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return 1;
    if (a & (Qt::AlignLeft | Qt::AlignLeading))
        return 0;
    return otherwise;
}

// The lines of a rich text as its document lays them out in the item's
// text area, as the run did: each block a paragraph, its lines ended by
// \line, each line as high as the block's lines are on average.
Content richContent(const PageItem &it, Tables &t)
{
    const ItemStyle &st = it.style;
    QTextDocument d;
    readItemDocument(it, d);
    d.setTextWidth(textWidth(it));
    QAbstractTextDocumentLayout *layout = d.documentLayout();
    Content c;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLine first = tl->lineAt(0), last = tl->lineAt(tl->lineCount() - 1);
        const double top = box.top() + first.y();
        const double bottom = box.top() + last.y() + last.height();
        Paragraph p;
        p.alignment = b.blockFormat().hasProperty(QTextFormat::BlockAlignment)
            ? alignmentOf(b.blockFormat().alignment(), st.alignment)
            : st.alignment;
        p.linePitch = std::max(1, int(std::lround((bottom - top) / tl->lineCount())));
        p.spaceBefore = std::max(0, int(std::lround(top)) - c.height);
        int lines = 0;
        const auto endParagraph = [&] {
            c.height += p.spaceBefore + p.linePitch * lines;
            c.paragraphs << p;
            p.runs.clear();
            p.spaceBefore = 0;
            lines = 0;
        };
        const QString text = b.text();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const int from = line.textStart(), to = from + line.textLength();
            if (lines > 0)
                p.runs += QStringLiteral("\\line ");
            ++lines;
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QTextFragment frag = f.fragment();
                const int fs = frag.position() - b.position(), fe = fs + frag.length();
                const int s = std::max(fs, from), e = std::min(fe, to);
                if (s >= e)
                    continue;
                // The line's own break is written above.
                QString piece = text.mid(s, e - s);
                piece.remove(QChar::LineSeparator);
                if (piece.isEmpty())
                    continue;
                const QTextCharFormat cf = frag.charFormat();
                // The engine's fonts are sized in twips (pixel size), a
                // stored point size aside.
                const QFont font = cf.font().resolve(d.defaultFont());
                const double points = font.pixelSize() > 0 ? font.pixelSize() / 20.0 : font.pointSizeF();
                const qint64 color = cf.hasProperty(QTextFormat::ForegroundBrush) ? oleOf(cf.foreground().color())
                                                                                    : st.foreColor;
                p.runs += run(t, font.family(), points, font.bold(), font.italic(), font.underline(), color, piece,
                              font.kerning());
            }
            c.widest = std::max(c.widest, int(std::ceil(line.naturalTextWidth())));
            // A line that ends where the text breaks it ends a paragraph of
            // its own: a word processor stretches a justified line that ends
            // in a line break, the document does not.
            if (i + 1 < tl->lineCount() && to > from && text[to - 1] == QChar::LineSeparator)
                endParagraph();
        }
        endParagraph();
    }
    return c;
}

} // namespace

Content contentOf(const PageItem &it, Tables &t)
{
    if (it.kind == PageItem::RichText)
        return richContent(it, t);
    const FontSpec &f = it.style.font;
    const QString lines = shownLines(it);
    Content c;
    Paragraph p{it.style.alignment, run(t, f.name, f.size, f.bold, f.italic, f.underline, it.style.foreColor, lines)};
    // Lines a whole number of twips apart, as the engine sets them.
    p.linePitch = int(std::lround(linesHeight(f, 2) - linesHeight(f, 1)));
    c.paragraphs << p;
    qsizetype n = 0;
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        c.widest = std::max(c.widest, int(std::ceil(lineAdvance(f, line))));
        ++n;
    }
    c.height = lines.isEmpty() ? 0 : int(n) * p.linePitch;
    return c;
}

} // namespace qv::report::rtf
