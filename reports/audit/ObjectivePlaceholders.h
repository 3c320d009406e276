// The placeholders an audit's objective text may hold ("@pAuditoriaDiaD",
// ...), the texts an audit's dates, branch and entity give them, and their
// replacement: every report that prints the objective fills them alike.
#pragma once
#include "automation/Variant.h"

#include <QList>
#include <QString>

namespace QvInformes::audit {

struct Placeholder
{
    QString name;  // "@pAuditoriaDiaD"
    QString value; // its text from the header row
};

// The six placeholders in replacement order. A missing date (Null, no date
// or the stored empty date 1900-01-01) or a missing name gives an empty
// text: an audit without its dates still has a report.
QList<Placeholder> objectivePlaceholders(const qv::Variant &fechaRealIni, const qv::Variant &fechaRealFin,
                                         const qv::Variant &sucursal, const qv::Variant &entidad);

// Replaces every placeholder, in order, each searching the result of the
// previous one. In an RTF document the inserted texts are escaped, so a
// backslash or a brace in a branch name cannot break it; a placeholder
// split by markup is not found.
QString fillPlaceholders(QString text, const QList<Placeholder> &placeholders);

} // namespace QvInformes::audit
