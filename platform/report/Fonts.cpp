// Font substitution and the cache of twips-sized fonts and metrics.
#include "report/Fonts.h"

#include "report/Section.h"

#include <QHash>
#include <array>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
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
    // Advances of the Latin-1 characters, measured when first asked (< 0: not yet).
    std::shared_ptr<std::array<double, 256>> latin1;
};
QHash<FontSpec, Entry> &cache()
{
    static QHash<FontSpec, Entry> c;
    return c;
}
Entry &entry(const FontSpec &wanted)
{
    // Runs ask for one font many times over: the last one answers first.
    static const FontSpec *lastKey = nullptr;
    static Entry *lastEntry = nullptr;
    if (lastKey && *lastKey == wanted)
        return *lastEntry;
    auto &c = cache();
    auto it = c.find(wanted);
    if (it == c.end()) {
        Entry e;
        e.font = QFont(freeFontFamily(wanted.name));
        e.font.setPixelSize(std::max(1, int(std::lround(wanted.size * kTwipsPerPoint))));
        e.font.setBold(wanted.bold);
        e.font.setItalic(wanted.italic);
        e.font.setUnderline(wanted.underline);
        // One set of metrics for measuring and for every device drawn on:
        // unhinted advances, no kerning, so a line is as wide where it is
        // drawn as where it was wrapped (the sum of its characters).
        e.font.setHintingPreference(QFont::PreferNoHinting);
        e.font.setKerning(false);
        e.metrics = std::make_shared<QFontMetricsF>(e.font);
        e.latin1 = std::make_shared<std::array<double, 256>>();
        e.latin1->fill(-1);
        it = c.insert(wanted, std::move(e));
    }
    // Entries never leave the cache, and a QHash node keeps its address
    // until the table rehashes; the key is kept by the entry's own node.
    lastKey = &it.key();
    lastEntry = &it.value();
    return it.value();
}

double advance(Entry &e, QChar ch)
{
    if (ch.unicode() < 256) {
        double &a = (*e.latin1)[ch.unicode()];
        if (a < 0)
            a = e.metrics->horizontalAdvance(ch);
        return a;
    }
    return e.metrics->horizontalAdvance(ch);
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

double linesHeight(const FontSpec &font, qsizetype lines)
{
    // Each line below the first starts a whole number of twips lower.
    const QFontMetricsF &fm = twipsMetrics(font);
    return lines <= 0 ? 0 : fm.height() + double(lines - 1) * std::ceil(fm.height() + std::max(0.0, fm.leading()));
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

// Breaks one paragraph [from, to) of `text` that does not fit on one line,
// appending the starts of its lines. Stretches are measured by the sum of
// their characters' advances (kept for the paragraph, tabs at their stops),
// which kerning only makes narrower than the text as drawn.
void wrapParagraph(const FontSpec &font, double width, const QString &text, qsizetype from, qsizetype to,
                   bool keepWords, QList<qsizetype> &starts)
{
    Entry &e = entry(font);
    QList<double> at(to - from + 1, 0.0);
    for (qsizetype k = from; k < to; ++k) {
        const QChar ch = text[k];
        const double x = at[k - from];
        at[k - from + 1] = ch == QLatin1Char('\t') ? (std::floor(x / kTabStop + 1e-9) + 1) * kTabStop
                                                    : x + advance(e, ch);
    }
    auto fits = [&](qsizetype a, qsizetype b) { return at[b - from] - at[a - from] <= width; };
    if (fits(from, to))
        return;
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
        const qsizetype pieceEnd = end; // without its trailing blanks
        while (end < to && isBlank(text[end]))
            ++end;
        if (lineStart < i && !fits(lineStart, pieceEnd)) {
            // The piece goes to a line of its own.
            starts << i;
            lineStart = i;
        }
        // A piece wider than the box on its own breaks where it must.
        while (!keepWords && !fits(lineStart, pieceEnd)) {
            qsizetype fit = lineStart + 1;
            while (fit < pieceEnd && fits(lineStart, fit + 1))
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
    const double widest = twipsMetrics(font).maxWidth();
    qsizetype from = 0;
    for (;;) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype to = nl < 0 ? text.size() : nl;
        const qsizetype end = to > from && text[to - 1] == QLatin1Char('\r') ? to - 1 : to;
        // Most texts fit on one line: a bound by the widest glyph tells
        // before any measuring.
        if (end > from && (end - from) * widest > width)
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
    return linesAt(text, lineStarts(font, width, text, keepWords));
}

QStringList linesAt(const QString &text, const QList<qsizetype> &starts)
{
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

bool breaksInsideWord(const QString &text, const QList<qsizetype> &starts)
{
    for (qsizetype k = 1; k < starts.size(); ++k) {
        const QChar before = text[starts[k] - 1];
        if (before == QLatin1Char('\n') || isBlank(before))
            continue;
        // After a hyphen a line may break, but not inside a code or a date
        // ("OS-21", "31-08-2009"): a number reads whole.
        if (before != QLatin1Char('-') || text[starts[k]].isDigit())
            return true;
    }
    return false;
}

namespace {

// Width in twips of the widest piece of `text` that should not break
// (words; a hyphen between letters may end one), or of its widest line.
double widestPiece(const FontSpec &font, const QString &text, bool wraps)
{
    Entry &e = entry(font);
    double widest = 0, width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || (wraps && isBlank(ch))) {
            width = 0;
            continue;
        }
        width = ch == QLatin1Char('\t') ? (std::floor(width / kTabStop + 1e-9) + 1) * kTabStop : width + advance(e, ch);
        widest = std::max(widest, width);
        if (wraps && ch == QLatin1Char('-') && i > 0 && text[i - 1].isLetterOrNumber() && i + 1 < text.size()
            && !text[i + 1].isDigit())
            width = 0;
    }
    return widest;
}

} // namespace

FontSpec fittedFont(const FontSpec &font, double width, const QString &text, bool wraps)
{
    const double widest = widestPiece(font, text, wraps);
    if (widest <= width || widest <= 0)
        return font;
    // A word set smaller keeps a quarter of its designed size clear of the
    // edge, so that it never reads as touching the next column's text.
    const double room = width - font.size * kFitClearance;
    if (room <= 0)
        return font;
    FontSpec f = font;
    // Advances grow with the size, so the first guess is close; a step or
    // two down covers the rounding of sizes to whole twips.
    f.size = std::floor(font.size * room / widest * 4) / 4;
    for (; f.size >= font.size * kSmallestFit; f.size -= 0.25)
        if (widestPiece(f, text, wraps) <= room)
            return f;
    return font;
}

int textInset(const Control &c)
{
    const Section *s = c.section();
    if (!s)
        return 0;
    const auto textual = [](const Control &o) {
        return o.kind() == ControlKind::Label || o.kind() == ControlKind::Field || o.kind() == ControlKind::RichText;
    };
    for (const ControlPtr &o : s->controls()) {
        if (o.get() == &c || !o->visible || !textual(*o))
            continue;
        const bool sameRow = o->top < c.top + c.height && c.top < o->top + o->height;
        const int gap = std::max(o->left - (c.left + c.width), c.left - (o->left + o->width));
        if (sameRow && gap < kTextInset)
            return std::max(0, std::min(kTextInset, c.width / 8));
    }
    return 0;
}

} // namespace qv::report
