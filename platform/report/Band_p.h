// A section laid out as a band, and the rules that set its controls in it:
// texts fitted to their boxes, rows that move as one when a text grows, the
// page breaks and sub-reports that follow, the cut of a section that does
// not grow; and what the page flow asks of a band: whether it shows, where
// it splits. Private to the run (its files are named in ReportRunner_p.h).
#pragma once
#include "report/LaidOutText_p.h"
#include "report/Layout.h"

#include <QHash>
#include <memory>
#include <utility>

namespace qv::report {

struct FlowItem
{
    PageItem item;
    // Text that may be split between pages: its laid-out document and the
    // part of it this item still shows.
    std::shared_ptr<LaidOutText> doc;
    int docStart = 0;
    int docEnd = -1;
    double docY0 = 0;
    bool splittable = false;
    // The rest of a field split between pages: its text is copied out of
    // the document only when placed, since it may run over many more
    // pages (a copy at each cut costs the square of the text).
    bool textInDoc = false;
};

struct SubRun
{
    int top = 0;
    int left = 0;
    LayoutPtr layout;
};

struct Band
{
    int height = 0;
    QList<FlowItem> items;
    QList<int> breaks; // page-break tops
    QList<SubRun> subs;
    int newPage = 0;
    SectionKind kind = SectionKind::Detail;
    // How far its grown controls pushed their bottoms (twips).
    int growth = 0;
};

// The size a label's or field's text is set in: its own, or smaller rather
// than break a word (or a number) that does not fit whole in `width`
// twips; with the line starts of a text that wraps.
struct FittedText
{
    FontSpec font;
    QList<qsizetype> starts;
};
FittedText fitted(const Control &c, int width, const QString &text);
// Sets a label's or field's text in its box: wrapped at the width it is
// drawn at, at its fitted size or `column`'s when smaller (the size the
// rows of its column share), and, in a box that grows, the box made as
// tall as its lines.
void fitText(const Control &c, FlowItem &fi, const FontSpec *column = nullptr);
// Rows move as one when a control grew (see BandLayout.cpp); `designed`
// holds each item's rect as laid out, before any growth.
void flowBelowGrown(Band &band, const QList<QRect> &designed);
// A page break or a sub-report moves down with what stands above it.
void moveCutsBelowGrown(Band &band, const QList<QRect> &designed);
// A section that does not grow prints at `height` twips, or grows by as
// much as a control of it grew past that height (`designed` as above).
void cutAt(Band &band, int height, const QList<QRect> &designed);

// The section's controls as they stand, laid out as band `number`;
// `columns` the sizes the rows of a column share.
Band layOut(const Section &section, int number, const QHash<const Control *, FontSpec> *columns = nullptr);

// Whether a band puts anything on the paper; a band that shows nothing
// is room only, and room neither opens nor fills a page. `content`: only
// what a page is printed for counts (texts, pictures), not the rules
// and boxes that frame it.
bool shows(const Band &band, bool content = false);
// Whether an item puts ink on the paper (of a rich text, the part it
// still shows).
bool itemShows(const FlowItem &fi);
// The text of the part of a split field that `fi` shows, as placed.
QString partText(const FlowItem &fi);

// Cuts `band` at `cut` (band coordinates), or higher: between the
// lines of a text the cut crosses and, unless `forced` (a cut the
// layout placed), above a caption whose field would go on alone.
// `atPageTop`: the band starts the page's body.
std::pair<Band, Band> split(Band &band, int cut, bool forced, bool atPageTop = false);
// A caption is not left at a page's foot with the field it introduces
// (the nearest text under it that shows, across its width) on the next
// page: a cut at `c` between the two moves up to the caption's top.
// A caption at the top of a band that starts the page stays: moving it
// would gain no room.
int captionCut(const Band &band, int c, bool atPageTop);
// The text a caption introduces: the nearest text under it across its
// width, where that is a field's value (not another caption); else null.
const FlowItem *textUnder(const Band &band, const FlowItem &label);
// What the page kept together in a band placed on it, item by item
// (PageItem::Keeping, its held-with-next aside, which the held band's items
// carry already): the band placed whole (`whole`), its texts that can grow
// and the first of them, its captions kept with the texts under them.
QList<quint8> keepingOf(const Band &band, bool whole);

} // namespace qv::report
