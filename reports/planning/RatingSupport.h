// What the rating-model and audit-rating members share on top of the report
// frame: their frame settings, texts into controls, and the page fitting.
#pragma once
#include "runtime/ReportFrame.h"

namespace QvInformes::planning {

// Frame settings of the category-05 members: a whole filter, the
// "[ Impresión Emitida por : " footer with the short tag, no title, the
// entity visibility left alone, SMarcoH from 500 across the page and Line03
// along Line01.
ReportRow ratingRow(const QString &code);

void setText(ReportFrame &frame, const char *control, const QString &text);
// Id " - " name of two header columns; a missing name leaves the id and " - ".
QString idAndName(const ReportFrame &frame, const char *id, const char *name);
// Today as "dd/mm/yyyy" into FFecha.
void todayInto(ReportFrame &frame, const char *control);
void setFormat(ReportFrame &frame, const QStringList &controls, const QString &format);

} // namespace QvInformes::planning
