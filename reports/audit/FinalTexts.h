// Texts the final audit report builds from its header row: the six values
// put into the objective's placeholders, and the replacement itself.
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

// The six placeholders in replacement order. A missing date or name gives
// an empty text: an audit without its dates still has a report.
QList<Placeholder> objectivePlaceholders(const qv::Variant &fechaRealIni, const qv::Variant &fechaRealFin,
                                         const qv::Variant &sucursal, const qv::Variant &entidad);

// Replaces every placeholder, in order, each searching the result of the
// previous one. In an RTF document the inserted texts are escaped, so a
// backslash or a brace in a branch name cannot break it; a placeholder
// split by markup is not found.
QString fillPlaceholders(QString text, const QList<Placeholder> &placeholders);

// A stored text, Null as the empty text.
QString textOrEmpty(const qv::Variant &value);

} // namespace QvInformes::audit
