// Draws one page of the page model on any painter whose coordinates are
// twips (PDF, printer, preview, images): the one drawing routine for all.
#pragma once
#include "report/PageDocument.h"

class QPainter;

namespace qv::report {

void paintPage(QPainter &painter, const Page &page);

} // namespace qv::report
