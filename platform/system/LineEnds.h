// One convention for the ends of a text's lines in the files we write.
#pragma once
#include <QString>

namespace qv::sys {

// The data's CR LF and lone CR as LF, so a file keeps one convention (and a
// spreadsheet cell breaks its lines as one typed there does, where a
// carriage return would be stored as "_x000D_" and shown as it is).
inline QString withLineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace qv::sys
