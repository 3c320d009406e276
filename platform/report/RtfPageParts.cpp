// A page split into the parts a word-processor document holds apart: its
// page header and page footer (the document's own, repeated on every sheet
// an edit adds) and its body; and each item as the flow takes it: texts and
// pictures as the paragraphs of cells, lines and boxes as the borders and
// backgrounds of the cells they frame, anything else as a drawing beside
// its row.
#include "report/RtfExport_p.h"

#include <algorithm>
#include <climits>

namespace qv::report::rtf {

namespace {

// Twips an item reaches above and below its box: a line half its weight.
int reach(const PageItem &it)
{
    return it.kind == PageItem::Line ? std::max(1, it.style.lineWeight) * 15 / 2 : 0;
}
int itemTop(const PageItem &it) { return it.rect.top() - reach(it); }
int itemBottom(const PageItem &it) { return it.rect.top() + it.rect.height() + reach(it); }

QString property(const char *name, const QString &value)
{
    return QStringLiteral("{\\sp{\\sn %1}{\\sv %2}}").arg(QLatin1String(name), value);
}

QString rgb(qint64 ole)
{
    const QColor c = colorFromOle(ole);
    return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
}

int lineStyleOf(const ItemStyle &st) { return st.lineStyle == 2 || st.lineStyle == 3 ? st.lineStyle : 1; }

// The four sides of a box as level and upright rules.
void addSides(Part &part, const QRect &r, const bool sides[4], int weight, qint64 color, int style)
{
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    if (sides[1])
        part.rules << Rule{r.left(), right + 1, r.top() - weight / 2, weight, color, style};
    if (sides[3])
        part.rules << Rule{r.left(), right + 1, bottom - weight / 2, weight, color, style};
    if (sides[0])
        part.uprights << Upright{r.left(), r.top(), bottom, weight, color, style};
    if (sides[2])
        part.uprights << Upright{right, r.top(), bottom, weight, color, style};
}

// An item's own borders (a text's or a picture's), each side drawn or not.
void addBorders(Part &part, const PageItem &it)
{
    const ItemStyle &st = it.style;
    const bool sides[4] = {st.borderStyle[0] != 0, st.borderStyle[1] != 0, st.borderStyle[2] != 0,
                           st.borderStyle[3] != 0};
    addSides(part, it.rect, sides, 15, st.borderColor, 1);
}

} // namespace

Drawing outlined(int type, const QRect &r, const ItemStyle &st, bool flipV, bool filled)
{
    QString p = property("lineColor", rgb(st.lineColor))
                + property("lineWidth", QString::number(qint64(std::max(1, st.lineWeight) * 15) * 635));
    if (st.lineStyle == 2 || st.lineStyle == 3)
        p += property("lineDashing", QString::number(st.lineStyle == 2 ? 1 : 2));
    if (st.lineStyle == 0)
        p += property("fLine", QStringLiteral("0"));
    p += property("fFilled", QString::number(filled ? 1 : 0));
    if (filled)
        p += property("fillColor", rgb(st.backColor));
    if (flipV)
        p += property("fFlipV", QStringLiteral("1"));
    return Drawing{r, type, p, filled};
}

int Part::top() const
{
    int y = INT_MAX;
    for (const PageItem *it : items)
        y = std::min(y, it->rect.top());
    for (const Rule &r : rules)
        y = std::min(y, r.top);
    for (const Upright &u : uprights)
        y = std::min(y, u.top);
    for (const Fill &f : fills)
        y = std::min(y, f.rect.top());
    for (const Drawing &d : drawings)
        y = std::min(y, d.rect.top());
    return y == INT_MAX ? 0 : y;
}

int Part::bottom() const
{
    int y = 0;
    for (const PageItem *it : items)
        y = std::max(y, it->rect.top() + it->rect.height());
    for (const Rule &r : rules)
        y = std::max(y, r.top + r.weight);
    for (const Upright &u : uprights)
        y = std::max(y, u.bottom);
    for (const Fill &f : fills)
        y = std::max(y, f.rect.top() + f.rect.height());
    for (const Drawing &d : drawings)
        y = std::max(y, d.rect.top() + d.rect.height());
    return y;
}

void addItem(Part &part, const PageItem &it)
{
    const ItemStyle &st = it.style;
    const int weight = std::max(1, st.lineWeight) * 15;
    switch (it.kind) {
    case PageItem::Line: {
        const QLine &l = it.line;
        if (st.lineStyle == 0)
            return;
        if (l.dy() == 0) {
            part.rules << Rule{std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()) + 1, l.y1() - weight / 2, weight,
                               st.lineColor, lineStyleOf(st)};
        } else if (l.dx() == 0) {
            part.uprights << Upright{l.x1(), std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2()), weight, st.lineColor,
                                     lineStyleOf(st)};
        } else {
            const QRect r(QPoint(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                          QPoint(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
            part.drawings << outlined(20, r, st, (l.dx() < 0) != (l.dy() < 0), false);
        }
        return;
    }
    case PageItem::Shape:
        if (st.shape != 0) {
            part.drawings << outlined(st.shape == 1 ? 3 : 2, it.rect, st, false, st.backStyle == 1);
            return;
        }
        if (st.backStyle == 1)
            part.fills << Fill{it.rect, st.backColor};
        if (st.lineStyle != 0) {
            const bool all[4] = {true, true, true, true};
            addSides(part, it.rect, all, weight, st.lineColor, lineStyleOf(st));
        }
        return;
    case PageItem::Picture: {
        if (!it.image.isNull())
            part.items << &it;
        addBorders(part, it);
        return;
    }
    case PageItem::Text:
    case PageItem::RichText: {
        // A text's borders are rules and upright lines beside it; a box
        // with nothing to read is its background and its borders.
        if (!it.text.trimmed().isEmpty())
            part.items << &it;
        else if (st.backStyle == 1)
            part.fills << Fill{it.rect, st.backColor};
        addBorders(part, it);
        return;
    }
    }
}

PageParts partsOf(const Page &page)
{
    PageParts parts;
    int headerBottom = 0, footerTop = INT_MAX, bodyTop = INT_MAX, bodyBottom = 0;
    for (const PageItem &it : page.items) {
        if (!showsInk(it))
            continue;
        if (it.sectionKind == SectionKind::PageHeader) {
            headerBottom = std::max(headerBottom, itemBottom(it));
        } else if (it.sectionKind == SectionKind::PageFooter) {
            footerTop = std::min(footerTop, itemTop(it));
        } else {
            bodyTop = std::min(bodyTop, itemTop(it));
            bodyBottom = std::max(bodyBottom, itemBottom(it));
        }
    }
    // Twips a page header's items may reach into the body's first (a
    // rule's weight), and the body's last into the footer.
    constexpr int overlap = 30;
    const bool headerApart = headerBottom <= bodyTop + overlap;
    const bool footerApart = footerTop >= bodyBottom - overlap && footerTop >= headerBottom - overlap;
    for (const PageItem &it : page.items) {
        if (it.sectionKind == SectionKind::PageHeader && headerApart)
            parts.header << &it;
        else if (it.sectionKind == SectionKind::PageFooter && footerApart)
            parts.footer << &it;
        else
            parts.body << &it;
    }
    return parts;
}

bool alike(const QList<PageItem> &a, const QList<PageItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const PageItem &x = a[i], &y = b[i];
        const bool same = x.kind == y.kind && x.rect == y.rect && x.line == y.line && x.pageField == y.pageField
                          && (x.pageField != 0 || (x.text == y.text && x.wrapped == y.wrapped)) && x.html == y.html
                          && x.style == y.style && x.textInset == y.textInset
                          && (x.image.cacheKey() == y.image.cacheKey() || x.image == y.image);
        if (!same)
            return false;
    }
    return true;
}

} // namespace qv::report::rtf
