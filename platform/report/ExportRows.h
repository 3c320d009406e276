// Reading order of a page for the flowing formats (text, RTF, spreadsheet):
// text items grouped into rows by their top, each row left to right.
#pragma once
#include "report/PageDocument.h"

namespace qv::report {

using ItemRow = QList<const PageItem *>;
QList<ItemRow> textRows(const Page &page);

} // namespace qv::report
