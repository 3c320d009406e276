// Why a file could not be written, told to the person at the program in
// Spanish: by the system's error where one is known. Every writer of an
// output (the output files, the workbook, the report's page file) says it
// with these words.
#pragma once
#include <QString>

namespace qv::sys {

// The cause as a clause ("el disco está lleno"). `code` is the system's
// error (errno), 0 when none is known; `detail` then says what was seen, in
// the system's words, when anything was.
QString writeFailureCause(int code, const QString &detail = {});

// A run the system had no memory for (a report drawn, a file ended), as a
// clause: "no hay memoria suficiente".
QString noMemoryCause();

} // namespace qv::sys
