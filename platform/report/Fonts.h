// Fonts of the layouts served by free fonts (Verdana and MS Sans Serif by
// DejaVu Sans, Arial by Liberation Sans, ...), sized in twips so that text
// measures the same on every device the pages are drawn on.
#pragma once
#include "report/Control.h"

#include <QFont>
#include <QFontMetricsF>

namespace qv::report {

QString freeFontFamily(const QString &family);
// A font whose pixel size is its size in twips (1 pt = 20 twips).
QFont twipsFont(const FontSpec &wanted);
// Metrics of that font, cached per font description.
const QFontMetricsF &twipsMetrics(const FontSpec &wanted);

} // namespace qv::report
