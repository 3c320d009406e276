// A page split into the parts a word-processor document holds apart: its
// page header and page footer (the document's own, repeated on every sheet
// an edit adds) and its body; and each item as the flow takes it: texts and
// pictures as the paragraphs of cells, lines and boxes as the borders and
// backgrounds of the cells they frame, anything else as a drawing beside
// its row.
#include "report/RtfExport_p.h"

#include <algorithm>
#include <climits>
#include <functional>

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

// The four sides of a box as level and upright rules, drawn for `drawn`.
void addSides(Part &part, const QRect &r, const bool sides[4], int weight, qint64 color, int style, Drawn drawn)
{
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    if (sides[1])
        part.rules << Rule{r.left(), right + 1, r.top() - weight / 2, weight, color, style, drawn};
    if (sides[3])
        part.rules << Rule{r.left(), right + 1, bottom - weight / 2, weight, color, style, drawn};
    if (sides[0])
        part.uprights << Upright{r.left(), r.top(), bottom, weight, color, style, drawn};
    if (sides[2])
        part.uprights << Upright{right, r.top(), bottom, weight, color, style, drawn};
}

// An item's own borders (a text's or a picture's), each side drawn or not.
void addBorders(Part &part, const PageItem &it)
{
    const ItemStyle &st = it.style;
    const bool sides[4] = {st.borderStyle[0] != 0, st.borderStyle[1] != 0, st.borderStyle[2] != 0,
                           st.borderStyle[3] != 0};
    addSides(part, it.rect, sides, 15, st.borderColor, 1, Drawn::of(it));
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
                               st.lineColor, lineStyleOf(st), Drawn::of(it)};
        } else if (l.dx() == 0) {
            part.uprights << Upright{l.x1(), std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2()), weight, st.lineColor,
                                     lineStyleOf(st), Drawn::of(it)};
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
            part.fills << Fill{it.rect, st.backColor, Drawn::of(it)};
        if (st.lineStyle != 0) {
            const bool all[4] = {true, true, true, true};
            addSides(part, it.rect, all, weight, st.lineColor, lineStyleOf(st), Drawn::of(it));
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
            part.fills << Fill{it.rect, st.backColor, Drawn::of(it)};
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

namespace {

// Whether two items print alike: the same item in the same place, a page
// number or count whatever it reads.
bool alike(const PageItem &x, const PageItem &y)
{
    return x.kind == y.kind && x.rect == y.rect && x.line == y.line && x.pageField == y.pageField
           && (x.pageField != 0 || (x.text == y.text && x.wrapped == y.wrapped)) && x.html == y.html
           && x.style == y.style && x.textInset == y.textInset
           && (x.image.cacheKey() == y.image.cacheKey() || x.image == y.image);
}

// Where the items of `ours` that every page prints alike end, for the
// page `theirs`: at the first item (from the top, or with `fromFoot` from
// the foot) one of the two prints and the other does not.
int sharedUpTo(const QList<PageItem> &ours, const QList<const PageItem *> &theirs, bool fromFoot)
{
    int cut = fromFoot ? INT_MIN : INT_MAX;
    const auto unshared = [&](const PageItem &it) {
        cut = fromFoot ? std::max(cut, itemBottom(it)) : std::min(cut, itemTop(it));
    };
    QList<bool> matched(ours.size(), false);
    for (const PageItem *it : theirs) {
        qsizetype i = 0;
        while (i < ours.size() && (matched[i] || !alike(ours[i], *it)))
            ++i;
        if (i < ours.size())
            matched[i] = true;
        else
            unshared(*it);
    }
    for (qsizetype i = 0; i < ours.size(); ++i)
        if (!matched[i])
            unshared(ours[i]);
    return cut;
}

// The cut moved past every item that reaches across it.
int clearOf(const QList<PageItem> &items, int cut, bool fromFoot)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const PageItem &it : items)
            if (itemTop(it) < cut && itemBottom(it) > cut) {
                cut = fromFoot ? itemBottom(it) : itemTop(it);
                moved = true;
            }
    }
    return cut;
}

} // namespace

void SharedFurniture::add(const PageParts &page)
{
    if (!m_started) {
        m_started = true;
        for (const PageItem *it : page.header)
            m_header << *it;
        for (const PageItem *it : page.footer)
            m_footer << *it;
        return;
    }
    m_headerCut = std::min(m_headerCut, sharedUpTo(m_header, page.header, false));
    m_footerCut = std::max(m_footerCut, sharedUpTo(m_footer, page.footer, true));
}

int SharedFurniture::headerCut() const { return clearOf(m_header, m_headerCut, false); }
int SharedFurniture::footerCut() const { return clearOf(m_footer, m_footerCut, true); }

QList<const PageItem *> SharedFurniture::header() const
{
    QList<const PageItem *> out;
    const int cut = headerCut();
    for (const PageItem &it : m_header)
        if (itemBottom(it) <= cut)
            out << &it;
    return out;
}

QList<const PageItem *> SharedFurniture::footer() const
{
    QList<const PageItem *> out;
    const int cut = footerCut();
    for (const PageItem &it : m_footer)
        if (itemTop(it) >= cut)
            out << &it;
    return out;
}

PageParts sharedParts(PageParts page, int headerCut, int footerCut)
{
    const auto keep = [&](QList<const PageItem *> &items, auto stays) {
        QList<const PageItem *> kept;
        for (const PageItem *it : std::as_const(items))
            (stays(*it) ? kept : page.body) << it;
        items = kept;
    };
    keep(page.header, [&](const PageItem &it) { return itemBottom(it) <= headerCut; });
    keep(page.footer, [&](const PageItem &it) { return itemTop(it) >= footerCut; });
    // In the page's order (the pointers are into its items), as the flow
    // takes the items of one height.
    std::sort(page.body.begin(), page.body.end(), std::less<>());
    return page;
}

} // namespace qv::report::rtf
