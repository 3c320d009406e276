// Font substitution and the cache of twips-sized fonts and metrics.
#include "report/Fonts.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

namespace qv::report {

QString freeFontFamily(const QString &family)
{
    const QString f = family.trimmed().toLower();
    if (f == u"verdana" || f == u"ms sans serif" || f == u"tahoma" || f == u"microsoft sans serif"
        || f == u"ms shell dlg" || f.isEmpty())
        return QStringLiteral("DejaVu Sans");
    if (f == u"arial" || f == u"helvetica" || f == u"arial narrow")
        return QStringLiteral("Liberation Sans");
    if (f == u"times new roman" || f == u"times" || f == u"ms serif")
        return QStringLiteral("Liberation Serif");
    if (f == u"courier new" || f == u"courier")
        return QStringLiteral("Liberation Mono");
    return family;
}

size_t qHash(const FontSpec &f, size_t seed = 0)
{
    return ::qHash(f.name, seed) ^ ::qHash(int(f.size * 100)) ^ (f.bold ? 1 : 0) ^ (f.italic ? 2 : 0)
           ^ (f.underline ? 4 : 0);
}

namespace {
struct Entry
{
    QFont font;
    std::shared_ptr<QFontMetricsF> metrics;
};
QHash<FontSpec, Entry> &cache()
{
    static QHash<FontSpec, Entry> c;
    return c;
}
Entry &entry(const FontSpec &wanted)
{
    auto &c = cache();
    auto it = c.find(wanted);
    if (it == c.end()) {
        Entry e;
        e.font = QFont(freeFontFamily(wanted.name));
        e.font.setPixelSize(std::max(1, int(std::lround(wanted.size * kTwipsPerPoint))));
        e.font.setBold(wanted.bold);
        e.font.setItalic(wanted.italic);
        e.font.setUnderline(wanted.underline);
        e.metrics = std::make_shared<QFontMetricsF>(e.font);
        it = c.insert(wanted, std::move(e));
    }
    return it.value();
}
} // namespace

QFont twipsFont(const FontSpec &wanted)
{
    return entry(wanted).font;
}

const QFontMetricsF &twipsMetrics(const FontSpec &wanted)
{
    return *entry(wanted).metrics;
}

QTextOption textOption(int flags)
{
    QTextOption o(Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    o.setWrapMode(!(flags & Qt::TextWordWrap)       ? QTextOption::ManualWrap
                  : (flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                   : QTextOption::WordWrap);
    o.setTabStopDistance(kTabStop);
    return o;
}

QRectF textBounds(const FontSpec &font, const QRectF &box, int flags, const QString &text)
{
    // Font metrics alone would break a long word anywhere, not only where it must.
    if (!(flags & Qt::TextWrapAnywhere) && !text.contains(QLatin1Char('\t')))
        return twipsMetrics(font).boundingRect(box, flags, text);
    // Font metrics take no layout option, a painter does. The font's size is
    // in pixels, so the device's resolution does not change the measure. Kept
    // for the life of the process: opening a painter per measure is slow.
    struct Measurer
    {
        QImage device{1, 1, QImage::Format_ARGB32_Premultiplied};
        QPainter painter{&device};
    };
    static Measurer *m = new Measurer;
    m->painter.setFont(entry(font).font);
    return m->painter.boundingRect(box, text, textOption(flags));
}

double grownTextHeight(const Control &c, const QString &text)
{
    const QString shown = c.wordWrap && c.multiLine ? wrappedLines(c.font, c.width, text).join(QLatin1Char('\n')) : text;
    return textBounds(c.font, QRectF(0, 0, c.width, 1e9), Qt::AlignLeft | Qt::AlignTop, shown).height();
}

double lineAdvance(const FontSpec &font, QStringView line)
{
    const QFontMetricsF &fm = twipsMetrics(font);
    double x = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != QLatin1Char('\t'))
            continue;
        if (i > from)
            x += fm.horizontalAdvance(line.mid(from, i - from).toString());
        if (i < line.size())
            x = (std::floor(x / kTabStop + 1e-9) + 1) * kTabStop;
        from = i + 1;
    }
    return x;
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Breaks one paragraph [from, to) of `text` into lines, appending their starts.
void wrapParagraph(const FontSpec &font, double width, const QString &text, qsizetype from, qsizetype to,
                   bool keepWords, QList<qsizetype> &starts)
{
    // Pieces end after a run of blanks or after a hyphen that follows a letter or digit.
    qsizetype lineStart = from;
    qsizetype i = from;
    while (i < to) {
        qsizetype end = i;
        while (end < to && !isBlank(text[end])) {
            const bool hyphen = text[end] == QLatin1Char('-') && end > i && text[end - 1].isLetterOrNumber();
            ++end;
            if (hyphen && end < to && !isBlank(text[end]))
                break;
        }
        qsizetype pieceEnd = end; // without its trailing blanks
        while (end < to && isBlank(text[end]))
            ++end;
        const QStringView candidate = QStringView(text).mid(lineStart, pieceEnd - lineStart);
        if (lineStart < i && lineAdvance(font, candidate) > width) {
            // The piece goes to a line of its own.
            starts << i;
            lineStart = i;
        }
        // A piece wider than the box on its own breaks where it must.
        while (!keepWords && lineAdvance(font, QStringView(text).mid(lineStart, pieceEnd - lineStart)) > width) {
            qsizetype fit = lineStart + 1;
            while (fit < pieceEnd && lineAdvance(font, QStringView(text).mid(lineStart, fit + 1 - lineStart)) <= width)
                ++fit;
            if (fit >= pieceEnd)
                break;
            starts << fit;
            lineStart = fit;
        }
        i = end;
    }
}

} // namespace

QList<qsizetype> lineStarts(const FontSpec &font, double width, const QString &text, bool keepWords)
{
    QList<qsizetype> starts{0};
    qsizetype from = 0;
    for (;;) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype to = nl < 0 ? text.size() : nl;
        const qsizetype end = to > from && text[to - 1] == QLatin1Char('\r') ? to - 1 : to;
        // Most texts fit on one line: measure once before breaking.
        if (end > from && lineAdvance(font, QStringView(text).mid(from, end - from)) > width)
            wrapParagraph(font, width, text, from, end, keepWords, starts);
        if (nl < 0)
            break;
        from = nl + 1;
        starts << from;
    }
    return starts;
}

QStringList wrappedLines(const FontSpec &font, double width, const QString &text, bool keepWords)
{
    const QList<qsizetype> starts = lineStarts(font, width, text, keepWords);
    QStringList lines;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        QString line = text.mid(starts[i], end - starts[i]);
        while (!line.isEmpty() && (line.back() == QLatin1Char('\n') || line.back() == QLatin1Char('\r')
                                   || line.back() == QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace qv::report
