// Rich text laid out once: the run turns the document's lines into runs of
// text (RichRun) that every output then draws as they are, without parsing
// or laying the document out again.
#pragma once
#include "report/PageDocument.h"

class QPainter;
class QTextBlock;
class QTextDocument;
class QTextLayout;

namespace qv::report {

// Whether runs can carry `doc`: paragraphs of formatted text only, no
// tables, lists, images or frames.
bool runsCarry(QTextDocument &doc);

// Appends the runs of the lines of paragraph `block` (of a document runs
// carry) that start at its positions from `from` up to `to`; `blockTop` is
// where the paragraph stands and `top` where the part's first line does
// (the runs are placed from there).
void appendRichRuns(QList<RichRun> &runs, const QTextBlock &block, double blockTop, int from, int to, double top);

// The first line of a block's `layout` that starts at or after `position`
// (in the block's text); the line count when none does. A search, not a
// walk from the block's first line: a paragraph may run over many pages.
int firstLineFrom(const QTextLayout &layout, int position);

// Fills `doc` with a rich-text item's formatted text (`html`, else its
// plain text) in the item's font, without margins, not yet laid out.
void readItemDocument(const PageItem &item, QTextDocument &doc);

// Draws `runs` from `origin`, runs without their own colour in `foreColor`.
void paintRichRuns(QPainter &painter, const QPointF &origin, const QList<RichRun> &runs, const QColor &foreColor);

} // namespace qv::report
