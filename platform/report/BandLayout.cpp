// The rules that set a section's controls in its band: a text fitted to
// its box, rows that move as one when a text grows, breaks and sub-reports
// that follow, the cut of a section that does not grow.
#include "report/Band_p.h"

#include "report/Fonts.h"

#include <cmath>

namespace qv::report {

FittedText fitted(const Control &c, int width, const QString &text)
{
    if (!(c.wordWrap && c.multiLine))
        return {fittedFont(c.font, width, text, false), {}};
    FittedText f{c.font, lineStarts(c.font, width, text)};
    if (breaksInsideWord(text, f.starts)) {
        const FontSpec smaller = fittedFont(c.font, width, text, true);
        if (!(smaller == c.font))
            f = {smaller, lineStarts(smaller, width, text)};
    }
    return f;
}

void fitText(const Control &c, FlowItem &fi, const FontSpec *column)
{
    PageItem &it = fi.item;
    FontSpec &font = it.style.font;
    it.textInset = textInset(c);
    const bool wraps = c.wordWrap && c.multiLine;
    const int width = textWidth(it);
    FittedText f = fitted(c, width, it.text);
    // One size for a column's rows: the smallest any of them needs.
    if (column && column->size < f.font.size) {
        f.font = *column;
        if (wraps)
            f.starts = lineStarts(f.font, width, it.text);
    }
    font = f.font;
    const QList<qsizetype> &starts = f.starts;
    // A text set smaller keeps its first line's baseline where the
    // designed size has it, level with the captions of its row.
    if (!(font == c.font) && c.verticalAlignment == 0) {
        const int lower = int(std::lround(twipsMetrics(c.font).ascent() - twipsMetrics(font).ascent()));
        it.rect.adjust(0, lower, 0, 0);
    }
    if (!c.canGrow)
        return;
    double h = 0;
    if (wraps) {
        const QStringList lines = linesAt(it.text, starts);
        h = linesHeight(font, lines.size());
        it.wrapped = lines.join(QLatin1Char('\n'));
    } else {
        h = linesHeight(font, it.text.count(QLatin1Char('\n')) + 1);
    }
    it.textFits = true;
    if (h > it.rect.height()) {
        it.rect.setHeight(int(std::ceil(h)));
        fi.splittable = true;
    }
}

// Rows move as one: a control whose designed top is at or below the
// designed bottom of another moves down by as much as that one's bottom
// moved (the most of all such controls), whatever its column, so a
// caption stays beside its value and growths down a column add up; a
// control beside a grown one (overlapping its height) stays. A box (a
// shape, or an upright line) spanning a grown control's height grows by
// as much, so a frame still encloses its texts and a cell its row. Rects
// are in band coordinates; `designed` holds each item's rect as laid
// out, before any growth.
void flowBelowGrown(Band &band, const QList<QRect> &designed)
{
    const int n = int(band.items.size());
    bool grown = false;
    for (int i = 0; i < n && !grown; ++i)
        grown = band.items[i].item.rect.bottom() > designed[i].bottom();
    if (!grown)
        return;
    // Bottom first: whatever moves an item ends above it; items of one
    // bottom, the smaller first, so an enclosed text comes before its box.
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QRect &ra = designed[a], &rb = designed[b];
        return ra.bottom() != rb.bottom() ? ra.bottom() < rb.bottom() : ra.height() < rb.height();
    });
    QList<int> moved(n, 0);  // how far each item's bottom went down
    QList<bool> done(n, false);
    for (int i : order) {
        FlowItem &fi = band.items[i];
        const QRect &d = designed[i];
        const bool upright = fi.item.kind == PageItem::Line && fi.item.line.x1() == fi.item.line.x2();
        const bool box = fi.item.kind == PageItem::Shape || upright;
        int shift = 0, stretch = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i || !done[j] || moved[j] <= 0)
                continue;
            const QRect &o = designed[j];
            if (d.top() > o.bottom())
                shift = std::max(shift, moved[j]);
            else if (box && d.top() <= o.top() && d.bottom() >= o.bottom())
                stretch = std::max(stretch, moved[j]);
        }
        const int growth = fi.item.kind == PageItem::Line ? 0 : std::max(0, fi.item.rect.bottom() - d.bottom());
        stretch = std::max(stretch - shift, 0);
        if (shift) {
            fi.item.rect.translate(0, shift);
            fi.item.line.translate(0, shift);
        }
        if (stretch) {
            if (fi.item.kind == PageItem::Line) {
                QLine &l = fi.item.line;
                (l.y1() > l.y2() ? l.setP1(QPoint(l.x1(), l.y1() + stretch)) : l.setP2(QPoint(l.x2(), l.y2() + stretch)));
                fi.item.rect.setHeight(fi.item.rect.height() + stretch);
            } else {
                fi.item.rect.setHeight(fi.item.rect.height() + stretch);
            }
        }
        moved[i] = shift + std::max(growth, stretch);
        done[i] = true;
    }
}

// A page break or a sub-report moves down by as much as the lowest
// bottom of what stands above it moved, so a grown text above a break
// still ends before it.
void moveCutsBelowGrown(Band &band, const QList<QRect> &designed)
{
    auto shiftAt = [&](int top) {
        int shift = 0;
        for (int i = 0; i < band.items.size(); ++i)
            if (designed[i].bottom() <= top)
                shift = std::max(shift, band.items[i].item.rect.bottom() - designed[i].bottom());
        return shift;
    };
    for (int &top : band.breaks)
        top += shiftAt(top);
    for (SubRun &sub : band.subs)
        sub.top += shiftAt(sub.top);
}

// A section that does not grow prints at its stored height, unless a
// control of it grows past its foot: then it grows by as much as that
// control's bottom went down, since cutting the text or drawing it over the
// next band are both wrong. Only growth counts: what the layout places at
// or below the stored height is left out, as what crosses the foot as
// designed is cut there (a section of height 0 shows nothing).
void cutAt(Band &band, int height, const QList<QRect> &designed)
{
    int grown = height;
    for (int i = 0; i < band.items.size(); ++i) {
        const QRect &r = band.items[i].item.rect;
        if (designed[i].top() < height && r.top() + r.height() > height)
            grown = std::max(grown, height + r.bottom() - designed[i].bottom());
    }
    QList<FlowItem> kept;
    for (int i = 0; i < band.items.size(); ++i) {
        FlowItem &fi = band.items[i];
        QRect &r = fi.item.rect;
        if (designed[i].top() >= height || r.top() >= grown)
            continue;
        if (r.top() + r.height() > grown) {
            r.setHeight(grown - r.top());
            fi.splittable = false;
            fi.item.textFits = false;
            fi.item.wrapped.clear();
            if (fi.item.kind == PageItem::Line) {
                QLine &l = fi.item.line;
                l.setLine(l.x1(), std::min(l.y1(), grown), l.x2(), std::min(l.y2(), grown));
            }
        }
        kept << fi;
    }
    band.items = kept;
    band.height = grown;
}

} // namespace qv::report
