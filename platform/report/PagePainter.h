// Draws one page of the page model on any painter whose coordinates are
// twips (PDF, printer, preview, images): the one drawing routine for all.
#pragma once
#include "report/PageDocument.h"

class QPainter;
class QPagedPaintDevice;

namespace qv::report {

void paintPage(QPainter &painter, const Page &page);

// One painting run on a paged device, a PDF writer or a printer (a file
// or a print server, both through Qt's PDF engine): the pages of `plan`
// (indexes, in the order painted) each on a sheet of its own, scaled from
// twips to the device's `resolution` (dots per inch). Every print and
// every PDF export paints through here. False when the device cannot be
// painted on.
bool paintPages(QPagedPaintDevice &device, int resolution, const PageDocument &doc, const QList<int> &plan);

// The text of a text item as the page shows it: broken into lines ("\n")
// where the engine wraps it in its box, the lines a fixed box holds.
QString shownLines(const PageItem &item);

// Where an item's ink ends on the page (twips): a text's last line as
// painting sets it in its box (a page number as one line), the bottom of
// anything else (a bordered or filled text's box, a rich text's box).
double inkBottom(const PageItem &item);

// The strip at a sheet's foot that many printers cannot print on: a page
// footer's ink ends at least this far above the paper's edge (5 mm, in
// twips).
constexpr int kUnprintedFoot = 284;

} // namespace qv::report
