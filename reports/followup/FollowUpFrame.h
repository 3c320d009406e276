// What every follow-up report member of CReportC06 shares on top of the
// runtime's report frame: a fixed orientation whatever the request says, no
// audit header row, the footer tag "[RC06Rnn] - " and the page group moved
// and shown by the settings.
#pragma once
#include "runtime/ReportFrame.h"

namespace QvInformes::followup {

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

ReportRow followUpRow(const QString &code, int orientation = kLandscape);

// The same for a member that reads its filter by position: the clauses go to
// `conditions`; an empty filter has no clause 0 and takes the failure path.
ReportRow positionalRow(const QString &code, int orientation = kLandscape);

// The data control DCADO gets the report's rows and lblParameter its line.
void showRows(ReportFrame &f, const QString &parameters);

} // namespace QvInformes::followup
