// The databases the suite-wide report checks run the demo's reports on: the
// demo audit, the demo's long-names audit 2009007, the first audit of a
// small generated database and the first of one whose names run to three
// lines; and the list's filter turned to each.
#pragma once
#include "DemoReportList.h"

#include <QString>

namespace qv::demo {

enum class Audit { Demo, LongNames, Generated, GeneratedLongNames };

// "Demo", "LongNames", "Generated", "GeneratedLongNames": for case names.
const char *auditName(Audit audit);
// The database file to copy for a run on `audit`.
QString databaseOf(Audit audit);
// Whether the report's filter names the demo audit (its runs on the
// long-names audit are those).
bool namesTheAudit(const DemoReport &report);
// The list's filter of `report` for `audit`.
QString filterFor(Audit audit, const DemoReport &report);

} // namespace qv::demo
