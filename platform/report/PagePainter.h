// Draws one page of the page model on any painter whose coordinates are
// twips (PDF, printer, preview, images): the one drawing routine for all.
#pragma once
#include "report/PageDocument.h"

class QPainter;

namespace qv::report {

void paintPage(QPainter &painter, const Page &page);

// The text of a text item as the page shows it: broken into lines ("\n")
// where the engine wraps it in its box, the lines a fixed box holds.
QString shownLines(const PageItem &item);

} // namespace qv::report
