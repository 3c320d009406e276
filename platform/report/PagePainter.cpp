// Text, rich text, lines, shapes and pictures of a page.
#include "report/PagePainter.h"

#include "report/Fonts.h"
#include "report/RichTextRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qv::report {

namespace {

Qt::PenStyle penStyle(int s)
{
    switch (s) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

void paintBorders(QPainter &p, const PageItem &it)
{
    const ItemStyle &st = it.style;
    if (!(st.borderStyle[0] | st.borderStyle[1] | st.borderStyle[2] | st.borderStyle[3]))
        return;
    const QRect r = it.rect;
    QPen pen(colorFromOle(st.borderColor), 15);
    p.setPen(pen);
    if (st.borderStyle[0]) p.drawLine(r.topLeft(), r.bottomLeft());
    if (st.borderStyle[1]) p.drawLine(r.topLeft(), r.topRight());
    if (st.borderStyle[2]) p.drawLine(r.topRight(), r.bottomRight());
    if (st.borderStyle[3]) p.drawLine(r.bottomLeft(), r.bottomRight());
}

int textFlags(const ItemStyle &st)
{
    int f = st.alignment == 1 ? Qt::AlignRight : st.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    f |= st.verticalAlignment == 1 ? Qt::AlignVCenter : st.verticalAlignment == 2 ? Qt::AlignBottom : Qt::AlignTop;
    if (st.wordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

// The text as drawn: wrapped by the engine's own rule (blanks, hyphens,
// only an overlong word broken, and only in a box that grows), so every
// output breaks it alike.
QString shownText(const PageItem &it)
{
    if (!it.style.wordWrap)
        return it.text;
    if (it.textFits && !it.wrapped.isEmpty())
        return it.wrapped;
    return wrappedLines(it.style.font, textWidth(it), it.text, !it.textFits).join(QLatin1Char('\n'));
}

// A box that does not grow shows the lines that fit in it whole, not the
// top half of a line cut by its bottom edge; its first line always shows.
// Text that fits (a grown box, a part split between pages) is drawn whole:
// the allowance of a third of a line covers rounding between the measures
// of the run and of the painter.
QString linesThatFit(const QString &text, const PageItem &it)
{
    const ItemStyle &st = it.style;
    const QRect &r = it.rect;
    const QFontMetricsF &fm = twipsMetrics(st.font);
    const double room = r.height() + fm.height() / 3;
    const int flags = textFlags(st) & ~Qt::TextWordWrap;
    if (linesHeight(st.font, text.count(QLatin1Char('\n')) + 1) <= room)
        return text;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, twipsFont(st.font));
    layout.setTextOption(textOption(flags));
    layout.beginLayout();
    double bottom = 0;
    int end = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textWidth(it));
        bottom += line.height();
        if (end > 0 && bottom > room)
            break;
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    QString shown = t.left(end);
    while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
        shown.chop(1);
    return shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// Text holding tabs is drawn piece by piece: each piece after a tab starts
// at the next stop from the box's left. (Qt scales its own tab stops by the
// device's resolution, which would throw them off the page in a PDF.)
void drawTabbedText(QPainter &p, const QRectF &r, const QString &text, const ItemStyle &st)
{
    const QFontMetricsF &fm = twipsMetrics(st.font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double y = r.top() + fm.ascent();
    const double total = lines.size() * fm.lineSpacing() - fm.leading();
    if (st.verticalAlignment == 1)
        y += (r.height() - total) / 2;
    else if (st.verticalAlignment == 2)
        y += r.height() - total;
    p.save();
    p.setClipRect(r);
    for (const QString &line : lines) {
        const double width = lineAdvance(st.font, line);
        double x0 = r.left();
        if (st.alignment == 1)
            x0 = r.right() - width;
        else if (st.alignment == 2)
            x0 = r.left() + (r.width() - width) / 2;
        double x = 0;
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                x = (std::floor(x / kTabStop + 1e-9) + 1) * kTabStop;
            if (!pieces[i].isEmpty()) {
                p.drawText(QPointF(x0 + x, y), pieces[i]);
                x += fm.horizontalAdvance(pieces[i]);
            }
        }
        y += fm.lineSpacing();
    }
    p.restore();
}

} // namespace

QString shownLines(const PageItem &it)
{
    const QString shown = shownText(it);
    return it.textFits ? shown : linesThatFit(shown, it);
}

double inkBottom(const PageItem &it)
{
    const ItemStyle &st = it.style;
    const double boxBottom = it.rect.top() + it.rect.height();
    if (it.kind == PageItem::Line)
        return std::max(it.line.y1(), it.line.y2());
    bool boxed = st.backStyle == 1;
    for (int side : st.borderStyle)
        boxed = boxed || side != 0;
    if (it.kind != PageItem::Text || boxed)
        return boxBottom;
    const QString shown = shownLines(it);
    const double height = linesHeight(st.font, std::max<qsizetype>(1, shown.count(QLatin1Char('\n')) + 1));
    const double room = it.rect.height() - height;
    const double top = st.verticalAlignment == 1 ? room / 2 : st.verticalAlignment == 2 ? room : 0;
    // Painting clips a text to its box.
    return std::min(boxBottom, it.rect.top() + top + height);
}

void paintPage(QPainter &p, const Page &page)
{
    // A painter takes a font afresh on every setFont, looking its glyphs up
    // again: the items of a page mostly share a few fonts, so it is set only
    // when it changes.
    const FontSpec *fontSet = nullptr;
    for (const PageItem &it : page.items) {
        const ItemStyle &st = it.style;
        switch (it.kind) {
        case PageItem::Text:
            if (st.backStyle == 1)
                p.fillRect(it.rect, colorFromOle(st.backColor));
            if (!it.text.isEmpty()) {
                if (!fontSet || !(*fontSet == st.font)) {
                    p.setFont(twipsFont(st.font));
                    fontSet = &st.font;
                }
                p.setPen(colorFromOle(st.foreColor));
                const QString shown = shownText(it);
                const int flags = textFlags(st) & ~Qt::TextWordWrap;
                const QString fitting = it.textFits ? shown : linesThatFit(shown, it);
                if (fitting.contains(QLatin1Char('\t')))
                    drawTabbedText(p, textArea(it), fitting, st);
                else
                    p.drawText(textArea(it), fitting, textOption(flags));
            }
            paintBorders(p, it);
            break;
        case PageItem::RichText: {
            if (st.backStyle == 1)
                p.fillRect(it.rect, colorFromOle(st.backColor));
            const QRectF area = textArea(it);
            p.save();
            p.setClipRect(QRectF(area.left(), area.top(), area.width(), it.rect.height() + 1));
            if (it.richLaidOut) {
                paintRichRuns(p, area.topLeft(), it.richRuns, colorFromOle(st.foreColor));
            } else {
                // A saved page document keeps the formatted text only.
                QTextDocument d;
                readItemDocument(it, d);
                d.setTextWidth(area.width());
                p.translate(area.topLeft());
                QAbstractTextDocumentLayout::PaintContext ctx;
                ctx.palette.setColor(QPalette::Text, colorFromOle(st.foreColor));
                ctx.clip = QRectF(0, 0, area.width(), it.rect.height() + 1);
                d.documentLayout()->draw(&p, ctx);
            }
            p.restore();
            paintBorders(p, it);
            break;
        }
        case PageItem::Line: {
            QPen pen(colorFromOle(st.lineColor), std::max(1, st.lineWeight) * 15, penStyle(st.lineStyle));
            p.setPen(pen);
            p.drawLine(it.line);
            break;
        }
        case PageItem::Shape: {
            QPen pen(colorFromOle(st.lineColor), std::max(1, st.lineWeight) * 15, penStyle(st.lineStyle));
            p.setPen(pen);
            p.setBrush(st.backStyle == 1 ? QBrush(colorFromOle(st.backColor)) : QBrush(Qt::NoBrush));
            if (st.shape == 1)
                p.drawEllipse(it.rect);
            else if (st.shape == 2)
                p.drawRoundedRect(it.rect, 120, 120);
            else
                p.drawRect(it.rect);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case PageItem::Picture: {
            if (it.image.isNull())
                break;
            QSizeF sz = QSizeF(it.image.size()).scaled(QSizeF(it.rect.size()), Qt::KeepAspectRatio);
            double x = it.rect.left();
            if (st.pictureAlignment == 1)
                x = it.rect.right() - sz.width();
            else if (st.pictureAlignment == 2)
                x = it.rect.left() + (it.rect.width() - sz.width()) / 2;
            p.drawImage(QRectF(QPointF(x, it.rect.top()), sz), it.image);
            paintBorders(p, it);
            break;
        }
        }
    }
}

namespace {

// Qt's PDF engine (a PDF file, and a print, which it writes for the print
// server) compresses every page through two buffers of 16 MB that it takes
// and frees again (it touches only what the page needs). Left to its
// defaults, glibc either maps and unmaps them for every page or hands the
// freed top of the heap back to the system, and the next page faults it in
// again: a tenth of a long export's time, more than half of a print's, and
// which of the two depends on what else the process holds. Buffers up to
// 32 MB come from the heap, and up to 64 MB freed at its top stays with the
// process.
void keepFreedHeapTop()
{
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    (void)set;
#endif
}

} // namespace

bool paintPages(QPagedPaintDevice &device, int resolution, const PageDocument &doc, const QList<int> &plan)
{
    keepFreedHeapTop();
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double scale = resolution / 1440.0;
    bool first = true;
    try {
        for (const int index : plan) {
            if (!std::exchange(first, false))
                device.newPage();
            if (scale == 1) {
                paintPage(p, doc.pages.at(index));
                continue;
            }
            p.save();
            p.scale(scale, scale);
            paintPage(p, doc.pages.at(index));
            p.restore();
        }
        p.end();
    } catch (...) {
        // The document is given up (no memory left, say). Ended by the
        // painter's destructor, the engine would write its tail while this
        // unwinds and, failing again, end the program; left unended, it
        // writes nothing more, and the caller drops what it wrote.
        if (QPaintEngine *engine = p.paintEngine())
            engine->setActive(false);
        throw;
    }
    return true;
}

} // namespace qv::report
