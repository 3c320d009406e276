// Rich text laid out once: the run turns the document's lines into runs of
// text (RichRun) that every output then draws as they are, without parsing
// or laying the document out again.
#pragma once
#include "report/PageDocument.h"

class QPainter;
class QTextDocument;
class QTextLayout;

namespace qv::report {

// Whether runs can carry `doc`: paragraphs of formatted text only, no
// tables, lists, images or frames. It reads the whole document, so a text
// split over many pages asks it once, not for each part.
bool runsCarry(QTextDocument &doc);

// The runs of the lines of `doc` (one runs carry) that start at document
// positions from `from` up to `to`, placed from `top` (the document's y of
// the part's first line).
QList<RichRun> richRuns(QTextDocument &doc, int from, int to, double top);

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
