// The page flow: pages opened and closed with their header and footer, a
// new page asked for by the layout or when a band does not fit, a band
// placed on the body in parts cut at its page breaks and sub-reports, and
// a band taller than what is left split between its text lines.
#include "report/ReportRunner_p.h"

#include "report/RichTextRuns.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <utility>

namespace qv::report {

namespace {

QString plainSlice(QTextDocument &d, int from, int to)
{
    QTextCursor cur(&d);
    cur.setPosition(from);
    cur.setPosition(std::min(to, d.characterCount() - 1), QTextCursor::KeepAnchor);
    QString t = cur.selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

QString fragmentHtml(QTextDocument &d, int from, int to)
{
    to = std::min(to, d.characterCount() - 1);
    // A part that ends where a paragraph ends leaves the paragraph's end
    // to the next part: taken along, it would be an empty paragraph
    // more in every output that lays the part out again.
    if (to > from && d.characterAt(to - 1) == QChar::ParagraphSeparator)
        --to;
    QTextCursor cur(&d);
    cur.setPosition(from);
    cur.setPosition(to, QTextCursor::KeepAnchor);
    return cur.selection().toHtml();
}

// The runs of the lines of a rich text's part.
QList<RichRun> partRuns(const FlowItem &fi)
{
    QList<RichRun> runs;
    fi.doc->blocks(fi.docStart, [&](const LaidOutText::Block &b) {
        if (b.position >= fi.docEnd)
            return false;
        appendRichRuns(runs, b.block, b.top, fi.docStart - b.position, fi.docEnd - b.position, fi.docY0);
        return true;
    });
    return runs;
}

// The level rules of a remainder that holds nothing to read, drawn at
// the foot of the part before it instead (one of each span, the
// highest); its boxes and upright rules already end at the cut.
void closeWithRules(Band &first, const Band &rest)
{
    QList<const FlowItem *> rules;
    for (const FlowItem &fi : rest.items) {
        const PageItem &it = fi.item;
        if (it.kind != PageItem::Line || it.line.y1() != it.line.y2() || !showsInk(it))
            continue;
        const auto same = std::find_if(rules.begin(), rules.end(), [&](const FlowItem *r) {
            return std::min(r->item.line.x1(), r->item.line.x2()) == std::min(it.line.x1(), it.line.x2())
                   && std::max(r->item.line.x1(), r->item.line.x2()) == std::max(it.line.x1(), it.line.x2());
        });
        if (same == rules.end())
            rules << &fi;
        else if (it.line.y1() < (*same)->item.line.y1())
            *same = &fi;
    }
    const int foot = std::max(0, first.height - 1);
    for (const FlowItem *r : rules) {
        FlowItem closing = *r;
        closing.item.line.setLine(r->item.line.x1(), foot, r->item.line.x2(), foot);
        closing.item.rect.moveTop(foot);
        first.items << closing;
    }
}

} // namespace

void ReportRunner::Impl::startPage()
{
    doc->pages.append(Page());
    page = &doc->pages.open();
    for (Summary &sm : main.summaries)
        sm.page.reset();
    y = layout.pageTopMargin;
    pageHeaderHeld = holdPageHeader;
    holdPageHeader = false;
    if (!pageHeaderHeld)
        placePageHeader();
    bodyTop = y;
    bodyBottom = doc->paperHeight - layout.pageBottomMargin - footerReserve;
    pageHasBody = false;
    placed.clear();
    pageRows.clear();
}

void ReportRunner::Impl::placePageHeader()
{
    Band header = format(main, main.pageHeader, true);
    emitBand(header, 0, y);
    y += header.height;
}

// Called once the main report header is placed: the first page's header
// goes under it, unless the report header already ran onto a new page.
void ReportRunner::Impl::releasePageHeader()
{
    if (!pageHeaderHeld)
        return;
    pageHeaderHeld = false;
    placePageHeader();
}

void ReportRunner::Impl::finishPage()
{
    if (!page)
        return;
    Band footer = format(main, main.pageFooter, true);
    emitBand(footer, 0, bodyBottom);
}

void ReportRunner::Impl::askNewPage(bool byLayout)
{
    pendingNewPage = true;
    pendingByLayout = pendingByLayout || byLayout;
}

// A new page asked for on a page that holds no body yet is this page:
// no page ends with nothing between its header and footer.
void ReportRunner::Impl::takePendingPage()
{
    if (!pendingNewPage)
        return;
    if (pageHasBody)
        newPage(pendingByLayout);
    pendingNewPage = pendingByLayout = false;
}

// `byLayout`: the page ends where the layout asked for a new page, not
// because it is full.
void ReportRunner::Impl::newPage(bool byLayout)
{
    page->endsAtBreak = byLayout;
    // A report header broken onto a new page still leaves the first
    // page's header under its first part, where it fits.
    if (pageHeaderHeld && main.pageHeader && y + main.pageHeader->height <= bodyBottom)
        releasePageHeader();
    pageHeaderHeld = false;
    finishPage();
    startPage();
}

void ReportRunner::Impl::emitBand(const Band &band, int xOff, int atY, const QList<quint8> &keeping)
{
    const int x0 = layout.pageLeftMargin + xOff;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const FlowItem &fi = band.items[i];
        PageItem it = fi.item;
        if (i < keeping.size())
            it.keeping |= keeping[i];
        it.bandBottom = atY + band.height;
        it.rect.translate(x0, atY);
        if (it.kind == PageItem::Line)
            it.line.translate(x0, atY);
        if (fi.textInDoc)
            it.text = partText(fi);
        if (fi.doc && fi.item.kind == PageItem::RichText) {
            QTextDocument &text = fi.doc->text();
            const bool whole = fi.docStart == 0 && fi.docEnd >= fi.doc->end();
            it.html = whole ? text.toHtml() : fragmentHtml(text, fi.docStart, fi.docEnd);
            it.text = plainSlice(text, fi.docStart, fi.docEnd);
            it.richLaidOut = fi.doc->runsCarry();
            if (it.richLaidOut)
                it.richRuns = partRuns(fi);
            if (it.text.endsWith(QLatin1Char('\n')))
                it.text.chop(1);
        }
        page->items.append(std::move(it));
    }
}

namespace {

// Whether a text's words are in its document rather than in the item:
// a rich text's, and the rest of a split field's.
bool textInDocument(const FlowItem &fi)
{
    return fi.doc && (fi.item.kind == PageItem::RichText || fi.textInDoc);
}

// Whether the part of its document an item shows holds a visible character.
bool documentPartShows(const FlowItem &fi)
{
    const QTextDocument &text = fi.doc->text();
    const int end = std::min(fi.docEnd, fi.doc->end());
    for (int pos = fi.docStart; pos < end; ++pos)
        if (!text.characterAt(pos).isSpace())
            return true;
    return false;
}

} // namespace

bool shows(const Band &band, bool content)
{
    // The items' own texts first: a document is read only when they show nothing.
    const auto &items = band.items;
    return std::any_of(items.begin(), items.end(),
                       [&](const FlowItem &fi) { return content ? showsContent(fi.item) : showsInk(fi.item); })
           || std::any_of(items.begin(), items.end(),
                          [](const FlowItem &fi) { return textInDocument(fi) && documentPartShows(fi); });
}

bool itemShows(const FlowItem &fi)
{
    return showsInk(fi.item) || (textInDocument(fi) && documentPartShows(fi));
}

// Page-break controls and sub-reports cut the band where they stand: the
// part above goes first, then the break or the sub-report's own bands,
// then the rest of the section.
void ReportRunner::Impl::placeBand(Band band, int xOff)
{
    if ((band.newPage & 1) && pageHasBody)
        askNewPage(true);
    const int newPageFlags = band.newPage;
    struct Cut
    {
        int top;
        bool pageBreak;
        SubRun sub;
    };
    QList<Cut> cuts;
    for (int br : band.breaks)
        if (br < band.height)
            cuts.append(Cut{br, true, {}});
    for (const SubRun &sub : band.subs)
        cuts.append(Cut{sub.top, false, sub});
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut &a, const Cut &b) { return a.top < b.top; });
    band.breaks.clear();
    band.subs.clear();
    const bool whole = cuts.isEmpty();
    bool firstPart = true;
    auto placePart = [&](const Band &part) {
        if (part.height <= 0 && part.items.isEmpty())
            return;
        const bool opening = std::exchange(firstPart, false);
        if (!shows(part)) {
            // Room only: kept between bands on a page, never at its top
            // or where it does not fit, and it releases no heading.
            if (pendingNewPage || !pageHasBody || y + part.height > bodyBottom)
                return;
            placeSegment(part, xOff, whole);
            return;
        }
        if (!held.isEmpty())
            releaseHeld(part);
        takePendingPage();
        if (opening && isFooter(part.kind))
            carryRowsWith(part);
        placeSegment(part, xOff, whole);
    };
    int consumed = 0;
    for (const Cut &cut : cuts) {
        const int at = std::min(cut.top - consumed, band.height);
        if (at > 0) {
            auto [first, rest] = split(band, at, true);
            placePart(first);
            consumed += first.height;
            band = rest;
        }
        if (cut.pageBreak) {
            // Headers held above a page break stay on its page, as
            // designed; the new page opens with what shows after it.
            if (!held.isEmpty())
                releaseHeld(Band());
            if (pageHasBody)
                askNewPage(true);
        } else {
            runSubReport(cut.sub, xOff);
        }
    }
    placePart(band);
    if (newPageFlags & 2) {
        if (!held.isEmpty())
            releaseHeld(Band());
        askNewPage(true);
    }
}

void ReportRunner::Impl::emitPlaced(const Band &band, int xOff, bool whole)
{
    placed << Placed{band, xOff, y, page->items.size(), whole};
    emitBand(band, xOff, y, keepingOf(band, whole));
}

// `whole`: the band is a section placed in one piece (not a part of one
// cut at a page break or a sub-report).
void ReportRunner::Impl::placeSegment(Band band, int xOff, bool whole)
{
    const bool underHeadings = std::exchange(splitUnderHeadings, false);
    const bool footerHere = std::exchange(footerSplitsHere, false);
    const int full = bodyBottom - bodyTop;
    if (full <= 0) {
        // Page header and footer leave no body: print in place, clipped.
        emitPlaced(band, xOff, false);
        y += band.height;
        pageHasBody = true;
        return;
    }
    for (int guard = 0; guard < 100000; ++guard) {
        const int avail = bodyBottom - y;
        if (band.height <= avail) {
            // Room only at a page's top is left out.
            if (!pageHasBody && !shows(band))
                return;
            emitPlaced(band, xOff, whole);
            y += band.height;
            pageHasBody = pageHasBody || band.height > 0;
            return;
        }
        if (!shows(band))
            return;
        if (band.height <= full && pageHasBody && !underHeadings && !footerHere) {
            newPage();
            continue;
        }
        auto [first, rest] = split(band, avail, false, !pageHasBody);
        if (first.height <= 0) {
            if (pageHasBody) {
                newPage();
                continue;
            }
            // Nothing splits inside a page: print it clipped rather than loop.
            emitPlaced(band, xOff, false);
            y = bodyBottom;
            pageHasBody = true;
            return;
        }
        // A remainder that shows nothing opens no page, nor one that
        // holds only rules and boxes: its level rules close the band at
        // the foot of its part on this page, where its texts end.
        if (!shows(rest, true)) {
            closeWithRules(first, rest);
            emitPlaced(first, xOff, false);
            pageHasBody = true;
            y += first.height;
            return;
        }
        emitPlaced(first, xOff, false);
        pageHasBody = true;
        newPage();
        band = rest;
        whole = false;
    }
}

} // namespace qv::report
