// Rich text laid out once: the run turns the document's lines into runs of
// text (RichRun) that every output then draws as they are, without parsing
// or laying the document out again.
#pragma once
#include "report/PageDocument.h"

class QPainter;
class QTextDocument;

namespace qv::report {

// The runs of the lines of `doc` that start at document positions from
// `from` up to `to`, placed from `top` (the document's y of the part's
// first line). Empty with `ok` false when the document holds what runs
// cannot carry (tables, lists, images, frames).
QList<RichRun> richRuns(QTextDocument &doc, int from, int to, double top, bool *ok);

// Fills `doc` with a rich-text item's formatted text (`html`, else its
// plain text) in the item's font, without margins, not yet laid out.
void readItemDocument(const PageItem &item, QTextDocument &doc);

// Draws `runs` from `origin`, runs without their own colour in `foreColor`.
void paintRichRuns(QPainter &painter, const QPointF &origin, const QList<RichRun> &runs, const QColor &foreColor);

} // namespace qv::report
