// Fonts of the layouts served by free fonts (Verdana and MS Sans Serif by
// DejaVu Sans, Arial by Liberation Sans, ...), sized in twips so that text
// measures the same on every device the pages are drawn on.
#pragma once
#include "report/Control.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextOption>

namespace qv::report {

QString freeFontFamily(const QString &family);
// A font whose pixel size is its size in twips (1 pt = 20 twips).
QFont twipsFont(const FontSpec &wanted);
// Metrics of that font, cached per font description.
const QFontMetricsF &twipsMetrics(const FontSpec &wanted);

// How text in a box is laid out, from Qt::AlignmentFlag and wrap flags:
// Qt::TextWordWrap breaks lines between words; with Qt::TextWrapAnywhere as
// well, a word wider than the box breaks where it must instead of running
// into the next column (for boxes that grow to hold the extra lines).
QTextOption textOption(int flags);
// Bounds in twips of `text` laid out in `box` as the pages draw it.
QRectF textBounds(const FontSpec &font, const QRectF &box, int flags, const QString &text);
// Height in twips that `text` takes in field `c` when the field grows to hold it.
double grownTextHeight(const Control &c, const QString &text);

} // namespace qv::report
