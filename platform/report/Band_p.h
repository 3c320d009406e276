// A section laid out as a band, and the rules that set its controls in it:
// texts fitted to their boxes, rows that move as one when a text grows, the
// page breaks and sub-reports that follow, the cut of a section that does
// not grow. Private to the run (ReportRunner.cpp, BandLayout.cpp).
#pragma once
#include "report/Layout.h"

#include <QTextDocument>
#include <memory>

namespace qv::report {

struct FlowItem
{
    PageItem item;
    // Text that may be split between pages: its laid-out document and the
    // part of it this item still shows.
    std::shared_ptr<QTextDocument> doc;
    int docStart = 0;
    int docEnd = -1;
    double docY0 = 0;
    bool splittable = false;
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

} // namespace qv::report
