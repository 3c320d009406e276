// What stays together across a page's foot: headings held for the band
// they introduce, a footer that takes the last row (or its last lines) to
// the next page rather than start one alone, a caption kept with its
// field; and the page totals of the rows so carried.
#include "report/ReportRunner_p.h"

#include "report/PageDocument.h"

#include <QTextDocument>
#include <algorithm>

namespace qv::report {

namespace {

// Whether a band holds a text that grew, so that it splits between lines.
bool runsOn(const Band &band)
{
    return std::any_of(band.items.begin(), band.items.end(), [](const FlowItem &fi) {
        return fi.splittable && (fi.item.kind == PageItem::Text || fi.item.kind == PageItem::RichText);
    });
}

} // namespace

// Keep with next: a header band that introduces rows (a group header,
// a sub-report's report header) waits until the first band after it
// is placed, and goes to the next page with it when the two do not fit
// together. A header with a page break, a sub-report or a new page
// after it is placed at once.
void ReportRunner::Impl::holdBand(Band band, int xOff)
{
    if (!band.breaks.isEmpty() || !band.subs.isEmpty() || (band.newPage & 2)) {
        placeBand(std::move(band), xOff);
        return;
    }
    if (band.height <= 0 && band.items.isEmpty() && !(band.newPage & 1))
        return;
    if ((band.newPage & 1) && pageHasBody)
        askNewPage(true);
    held.append(HeldBand{std::move(band), xOff});
}

// Places the held headers above `next` (empty at the end of the run):
// those that do not fit with it in what is left of this page go to the
// next page with it, the ones before them staying here (a report's
// opening band held with a group's heading keeps its page). A row
// taller than a page still splits: the headers then stay when a line of
// it fits under them.
void ReportRunner::Impl::releaseHeld(const Band &next)
{
    QList<HeldBand> bands;
    bands.swap(held);
    const int full = bodyBottom - bodyTop;
    // Once the band is to split under all of them here, the headers
    // after this one stay too.
    bool splitsHere = false;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        int heads = 0;
        for (qsizetype k = i; k < bands.size(); ++k)
            heads += bands[k].band.height;
        if (!splitsHere && !pendingNewPage && pageHasBody && full > 0 && y + heads + next.height > bodyBottom) {
            if (heads + next.height <= full) {
                askNewPage(false);
            } else {
                const int room = bodyBottom - y - heads;
                Band probe = next;
                if (room <= 0 || split(probe, room, false).first.height <= 0)
                    askNewPage(false);
                else
                    splitsHere = true;
            }
        }
        takePendingPage();
        // What the header went with, for the word processor's form.
        if (!next.items.isEmpty())
            for (FlowItem &fi : bands[i].band.items)
                fi.item.keeping |= PageItem::HeldWithNext;
        placeSegment(std::move(bands[i].band), bands[i].xOff, true);
    }
    // The band they head goes under them: when the two do not fit
    // together it splits there rather than leave them alone at the foot.
    splitUnderHeadings = !bands.isEmpty() && !next.items.isEmpty();
}

// Keep with the rows before: a footer (a group's, or the report's
// closing band) that does not fit under the last row of this page takes
// that row, with the footers already under it and the headings kept
// above it, to the next page, when they all fit there and something
// else stays on this page; so no total, delivery box or closing rule
// starts a page alone.
void ReportRunner::Impl::carryRowsWith(const Band &footer)
{
    const int full = bodyBottom - bodyTop;
    if (!pageHasBody || full <= 0 || y + footer.height <= bodyBottom)
        return;
    qsizetype from = placed.size();
    while (from > 0 && isFooter(placed[from - 1].band.kind))
        --from;
    if (from == 0)
        return;
    // No row above it (a report of its header only): the footer takes
    // the last lines of the band it follows. Where it can take nothing
    // along, a footer whose texts run on starts under what stands above
    // it and splits, rather than open the next page alone.
    if (placed[from - 1].band.kind != SectionKind::Detail) {
        if (!carryLastLinesWith(footer, from - 1))
            footerSplitsHere = runsOn(footer);
        return;
    }
    const qsizetype row = --from;
    while (from > 0 && isHeading(placed[from - 1].band.kind))
        --from;
    bool whole = from > 0;
    for (qsizetype i = from; i < placed.size(); ++i)
        whole = whole && placed[i].whole;
    const Placed &start = placed[from];
    if (!whole || !startsUnder(footer, full - (y - start.y))) {
        if (!carryLastLinesWith(footer, row))
            footerSplitsHere = runsOn(footer);
        return;
    }

    const QList<Placed> rows = placed.mid(from);
    page->items.resize(start.firstItem);
    y = start.y;
    placed.resize(from);
    const QList<PageRow> moved = pageRowsFrom(from);
    newPage();
    for (const Placed &p : rows)
        placeSegment(p.band, p.xOff, true);
    countOnThisPage(moved);
}

// A row that cannot go whole (it ran over from the page before, or it
// and its headings fill the page): the footer takes its last lines
// instead, when they fit on the next page with it and the footers
// already under the row, and some of the row's text stays. `row` is the
// row's part on this page (or the part of the band the footers follow).
bool ReportRunner::Impl::carryLastLinesWith(const Band &footer, qsizetype row)
{
    const int full = bodyBottom - bodyTop;
    int under = 0;
    for (qsizetype i = row + 1; i < placed.size(); ++i)
        under += placed[i].band.height;
    Band part = placed[row].band;
    int textEnd = 0;
    for (const FlowItem &fi : part.items) {
        Band one;
        one.items << fi;
        if (fi.splittable && (fi.item.kind == PageItem::Text || fi.item.kind == PageItem::RichText) && shows(one, true))
            textEnd = std::max(textEnd, fi.item.rect.top() + fi.item.rect.height());
    }
    if (textEnd <= 0)
        return false;
    auto [stays, goes] = split(part, textEnd - 1, false);
    if (stays.height <= 0 || !shows(stays, true) || !shows(goes, true)
        || !startsUnder(footer, full - goes.height - under))
        return false;

    const Placed start = placed[row];
    const QList<Placed> footers = placed.mid(row + 1);
    page->items.resize(start.firstItem);
    y = start.y;
    placed.resize(row);
    const QList<PageRow> moved = pageRowsFrom(row);
    emitPlaced(stays, start.xOff, false);
    y += stays.height;
    newPage();
    placeSegment(goes, start.xOff, false);
    for (const Placed &p : footers)
        placeSegment(p.band, p.xOff, true);
    countOnThisPage(moved);
    return true;
}

// Whether a footer carried to the next page starts there in `room`
// under what it takes along: it fits, or, taller than a page, what of
// it fits there holds something to read.
bool ReportRunner::Impl::startsUnder(const Band &footer, int room)
{
    if (footer.height <= room)
        return true;
    if (room <= 0 || footer.height <= bodyBottom - bodyTop)
        return false;
    Band probe = footer;
    const Band head = split(probe, room, false).first;
    return head.height > 0 && shows(head, true);
}

// The page's totals keep the rows placed before segment `from`; the
// rows from it on are taken off, to count on the next page.
QList<ReportRunner::Impl::PageRow> ReportRunner::Impl::pageRowsFrom(qsizetype from)
{
    QList<PageRow> moved;
    for (Summary &sm : main.summaries)
        sm.page.reset();
    for (const PageRow &r : std::as_const(pageRows)) {
        if (r.placedCount > from) {
            moved << PageRow{r.placedCount - from, r.values};
            continue;
        }
        for (int i = 0; i < main.summaries.size(); ++i)
            main.summaries[i].page.add(r.values[i]);
    }
    return moved;
}

void ReportRunner::Impl::countOnThisPage(const QList<PageRow> &rows)
{
    for (const PageRow &r : rows) {
        for (int i = 0; i < main.summaries.size(); ++i)
            main.summaries[i].page.add(r.values[i]);
        pageRows << r;
    }
}

const FlowItem *textUnder(const Band &band, const FlowItem &label)
{
    const QRect &lr = label.item.rect;
    const FlowItem *field = nullptr;
    for (const FlowItem &fi : band.items) {
        const QRect &r = fi.item.rect;
        const bool text = fi.item.kind == PageItem::Text || fi.item.kind == PageItem::RichText;
        if (&fi == &label || !text || r.top() <= lr.top() || r.right() < lr.left() || r.left() > lr.right())
            continue;
        if ((!field || r.top() < field->item.rect.top()) && itemShows(fi))
            field = &fi;
    }
    return field && !field->item.caption ? field : nullptr;
}

int captionCut(const Band &band, int c, bool atPageTop)
{
    int kept = c;
    for (const FlowItem &label : band.items) {
        const QRect &lr = label.item.rect;
        if (!label.item.caption || lr.top() >= c || (atPageTop && lr.top() <= 0) || !itemShows(label))
            continue;
        const FlowItem *field = textUnder(band, label);
        if (field && field->item.rect.top() >= c)
            kept = std::min(kept, lr.top());
    }
    return kept;
}

namespace {

// Whether a text of `band` that shows, a caption or a value as `caption`
// says, stands beside `of` (their heights overlap).
bool textBeside(const Band &band, const FlowItem &of, bool caption)
{
    const QRect &o = of.item.rect;
    return std::any_of(band.items.begin(), band.items.end(), [&](const FlowItem &fi) {
        const QRect &r = fi.item.rect;
        return &fi != &of && (fi.item.kind == PageItem::Text || fi.item.kind == PageItem::RichText)
               && fi.item.caption == caption && r.top() < o.bottom() && o.top() < r.bottom() && itemShows(fi);
    });
}

} // namespace

QList<quint8> keepingOf(const Band &band, bool whole)
{
    QList<quint8> keeping(band.items.size(), whole ? quint8(PageItem::PlacedWhole) : quint8(0));
    qsizetype first = -1;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const FlowItem &fi = band.items[i];
        const PageItem &it = fi.item;
        // A caption with its value beside it is a line of a form of its
        // own: a value under it that has its caption beside it is another
        // line's, which it need not keep with (kept, an auditor's words in
        // its value would carry both lines whole past a sheet).
        if (it.caption && itemShows(fi))
            if (const FlowItem *field = textUnder(band, fi);
                field && !(textBeside(band, fi, false) && textBeside(band, *field, true)))
                keeping[i] |= PageItem::KeptWithText;
        if (!fi.splittable || (it.kind != PageItem::Text && it.kind != PageItem::RichText) || !itemShows(fi))
            continue;
        keeping[i] |= PageItem::Grows;
        const QRect &f = band.items[first < 0 ? i : first].item.rect;
        if (first < 0 || std::pair(it.rect.top(), it.rect.left()) < std::pair(f.top(), f.left()))
            first = i;
    }
    if (first >= 0)
        keeping[first] |= PageItem::FirstGrowing;
    return keeping;
}

} // namespace qv::report
