// The RTF export's texts: font and colour tables, escaping, runs, and a text
// item's content (or a picture's) as paragraphs of runs.
#include "report/Fonts.h"
#include "report/OutputFormat.h"
#include "report/PagePainter.h"
#include "report/RichTextRuns.h"
#include "report/RtfExport_p.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <cmath>
#include <optional>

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
            const QString &text, bool kerning, int pageField)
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
        .arg(pageField == 0 ? escape(text)
                            : QStringLiteral("{\\field{\\*\\fldinst  %1 }{\\fldrslt %2}}")
                                  .arg(pageField == 1 ? QLatin1String("PAGE") : QLatin1String("NUMPAGES"), escape(text)));
}

namespace {

struct TextParagraph
{
    QString text;
    int lines = 0;
};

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

// The paragraphs of a rich text as its document lays them out in the
// item's text area, as the run did: each block a paragraph (a line break
// of its own ends one too), its lines joined, each line as high as the
// block's lines are on average.
Content richContent(const PageItem &it, Tables &t)
{
    const ItemStyle &st = it.style;
    QTextDocument d;
    readItemDocument(it, d);
    d.setTextWidth(textWidth(it));
    QAbstractTextDocumentLayout *layout = d.documentLayout();
    Content c;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        // The layout lays a long document out a part at a time: asking for
        // the block's place lays it out, so that no paragraph past the
        // first part is taken for an empty one.
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() == 0)
            continue;
        const QTextLine first = tl->lineAt(0), last = tl->lineAt(tl->lineCount() - 1);
        const double top = box.top() + first.y();
        const double bottom = box.top() + last.y() + last.height();
        Paragraph p;
        p.alignment = b.blockFormat().hasProperty(QTextFormat::BlockAlignment)
            ? alignmentOf(b.blockFormat().alignment(), st.alignment)
            : st.alignment;
        p.linePitch = std::max(1, int(std::lround((bottom - top) / tl->lineCount())));
        p.spaceBefore = std::max(0, int(std::lround(top)) - c.height);
        // Pieces in one format, on a line or from one line to the next,
        // are one run: a paragraph's words stand together in the file.
        struct Piece
        {
            QString family;
            double points;
            bool bold, italic, underline, kerning;
            qint64 color;
            bool operator==(const Piece &) const = default;
        };
        std::optional<Piece> format;
        QString pending;
        const auto flush = [&] {
            if (format && !pending.isEmpty())
                p.runs += run(t, format->family, format->points, format->bold, format->italic, format->underline,
                              format->color, pending, format->kerning);
            pending.clear();
        };
        const auto endParagraph = [&] {
            flush();
            c.height += p.spaceBefore + p.linePitch * p.lines;
            c.paragraphs << p;
            p.runs.clear();
            p.spaceBefore = 0;
            p.lines = 0;
        };
        const QString text = b.text();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const int from = line.textStart(), to = from + line.textLength();
            ++p.lines;
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QTextFragment frag = f.fragment();
                const int fs = frag.position() - b.position(), fe = fs + frag.length();
                const int s = std::max(fs, from), e = std::min(fe, to);
                if (s >= e)
                    continue;
                // Its own line break ends the paragraph below.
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
                const Piece here{font.family(), points, font.bold(), font.italic(), font.underline(), font.kerning(), color};
                if (format != here)
                    flush();
                format = here;
                pending += piece;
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

// The paragraphs of a text as its own line ends make them, from the lines
// the page shows (`lines`, wrapped by the engine, perhaps fewer than the
// text has): each paragraph the words of its lines joined again, so that a
// word processor wraps it as a document does, and the lines it takes. Lines
// that cannot be found in the text, in order, are a paragraph each.
QList<TextParagraph> textParagraphs(const QString &text, QStringList lines)
{
    const auto chopEnd = [](QString &s) {
        while (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    };
    QStringList own = text.split(QLatin1Char('\n'));
    for (QString &p : own)
        chopEnd(p);
    for (QString &l : lines)
        chopEnd(l);
    const auto blank = [](QChar ch) { return ch == QLatin1Char(' '); };
    QList<TextParagraph> out;
    qsizetype k = 0, at = 0;
    bool started = false;
    bool lost = false;
    for (const QString &line : std::as_const(lines)) {
        while (!lost) {
            if (k >= own.size()) {
                lost = true;
                break;
            }
            const QStringView p(own[k]);
            if (!started) {
                // A paragraph's first line starts where it does.
                if (!p.startsWith(line)) {
                    lost = true;
                    break;
                }
                out << TextParagraph{line, 1};
                at = line.size();
                started = true;
                break;
            }
            // A later line starts after the blanks it broke at, or where a
            // word broke; an empty line is a paragraph of its own.
            qsizetype j = at;
            while (j < p.size() && blank(p[j]) && !p.sliced(j).startsWith(line))
                ++j;
            if (!line.isEmpty() && p.sliced(j).startsWith(line)) {
                TextParagraph &tp = out.last();
                if (j > at)
                    tp.text += QLatin1Char(' ');
                tp.text += line;
                ++tp.lines;
                at = j + line.size();
                break;
            }
            // The rest of this paragraph is blanks: the line opens the next.
            while (j < p.size() && blank(p[j]))
                ++j;
            if (j < p.size()) {
                lost = true;
                break;
            }
            ++k;
            at = 0;
            started = false;
        }
        if (lost)
            break;
    }
    if (lost) {
        out.clear();
        for (const QString &l : std::as_const(lines))
            out << TextParagraph{l, 1};
    }
    return out;
}

// The widest a page number or the page count may read: the count as the
// field's format shows it, with each digit the font's widest. The footer
// the document shares is the first page's, whose number has one digit: a
// cell made for that one put page 1,000 of a box of three digits as "100"
// with "0" on a line below, the footer a line taller.
int fieldWidth(const FontSpec &f, const QString &format, int count)
{
    const QString shown = formatValue(Variant(std::max(1, count)), format);
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        QString s = shown;
        for (QChar &ch : s)
            if (ch.isDigit())
                ch = QChar(digit);
        widest = std::max(widest, lineAdvance(f, s));
    }
    return int(std::ceil(widest));
}

} // namespace

QRect pictureRect(const PageItem &it)
{
    if (it.image.isNull())
        return {};
    const QSizeF size = QSizeF(it.image.size()).scaled(QSizeF(it.rect.size()), Qt::KeepAspectRatio);
    double x = it.rect.left();
    if (it.style.pictureAlignment == 1)
        x = it.rect.right() - size.width();
    else if (it.style.pictureAlignment == 2)
        x = it.rect.left() + (it.rect.width() - size.width()) / 2;
    return QRect(int(std::lround(x)), it.rect.top(), std::max(1, int(std::lround(size.width()))),
                 std::max(1, int(std::lround(size.height()))));
}

QString pictureData(const QImage &image, QSize size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4 %5}")
        .arg(image.width())
        .arg(image.height())
        .arg(size.width())
        .arg(size.height())
        .arg(QString::fromLatin1(png.toHex()));
}

Content contentOf(const PageItem &it, Tables &t)
{
    if (it.kind == PageItem::RichText)
        return richContent(it, t);
    if (it.kind == PageItem::Picture) {
        // A character as high as the picture less the small font's depth
        // below its baseline, in a line at least as high as the picture:
        // the line keeps the picture's height and nothing of it is cut.
        constexpr int depth = 5; // twips below the baseline of a 1-point font
        const QRect r = pictureRect(it);
        Content c;
        Paragraph p;
        p.kind = Paragraph::Picture;
        p.runs = pictureData(it.image, QSize(r.width(), std::max(1, r.height() - depth)));
        p.linePitch = r.height();
        p.lines = 1;
        c.paragraphs << p;
        c.height = r.height();
        c.widest = r.width();
        c.left = r.left();
        return c;
    }
    if (it.kind == PageItem::Line) {
        // A level rule within a row: its paragraph's border, drawn under a
        // line of a twip.
        const int weight = std::max(1, it.style.lineWeight) * 15;
        Content c;
        Paragraph p;
        p.kind = Paragraph::Mark;
        p.runs = QStringLiteral("\\brdrb%1\\brdrw%2\\brdrcf%3")
                     .arg(it.style.lineStyle == 2   ? QLatin1String("\\brdrdash")
                          : it.style.lineStyle == 3 ? QLatin1String("\\brdrdot")
                                                    : QLatin1String("\\brdrs"))
                     .arg(std::min(weight, 75))
                     .arg(t.color(it.style.lineColor));
        p.linePitch = 1;
        p.lines = 1;
        c.paragraphs << p;
        c.height = 1 + weight;
        c.widest = std::abs(it.line.dx()) + 1;
        c.left = std::min(it.line.x1(), it.line.x2());
        return c;
    }
    const FontSpec &f = it.style.font;
    const QStringList lines = shownLines(it).split(QLatin1Char('\n'));
    Content c;
    // Lines a whole number of twips apart, as the engine sets them.
    const int pitch = int(std::lround(linesHeight(f, 2) - linesHeight(f, 1)));
    for (const QString &line : lines)
        c.widest = std::max(c.widest, int(std::ceil(lineAdvance(f, line))));
    if (it.pageField != 0)
        c.widest = std::max(c.widest, fieldWidth(f, it.outputFormat, t.pageCount()));
    const auto paragraph = [&](const QString &text, int count) {
        Paragraph p{it.style.alignment,
                    run(t, f.name, f.size, f.bold, f.italic, f.underline, it.style.foreColor, text, false, it.pageField)};
        p.linePitch = pitch;
        p.lines = count;
        c.paragraphs << p;
    };
    if (lines.size() == 1 && lines.first().isEmpty()) {
        paragraph(QString(), 0);
    } else {
        QList<bool> blank;
        for (const TextParagraph &p : textParagraphs(it.text, lines)) {
            paragraph(p.text, p.lines);
            blank << p.text.trimmed().isEmpty();
        }
        // Line ends that close a text print nothing: their lines are room
        // under its last paragraph, which a row that breaks at a sheet's
        // foot carries on with that paragraph's last line, where paragraphs
        // of nothing could go on alone to a sheet with nothing to read.
        if (const qsizetype last = blank.lastIndexOf(false); last >= 0)
            while (c.paragraphs.size() > last + 1) {
                c.paragraphs[last].spaceAfter += c.paragraphs.last().lines * pitch;
                c.paragraphs.removeLast();
            }
    }
    c.height = lines.size() == 1 && lines.first().isEmpty() ? 0 : int(lines.size()) * pitch;
    return c;
}

} // namespace qv::report::rtf
