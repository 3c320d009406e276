// The databases the suite-wide report checks run the demo's reports on: the
// demo audit, the demo's long-names audit 2009007, the first audit of a
// small generated database, the first of one whose names run to three
// lines and the audit of one whose texts also run over pages; for the word
// processor's pages, two whose reports fill pages to their foot (a single
// audit of 60 observations, and 60 audits of 3,000 observations with long
// texts) and one audit of 1,800 observations, whose table reports run past
// a thousand pages; one of 6,000 observations with long texts, whose
// entity's C09R02 makes a .doc too long for LibreOffice to keep its pages;
// and the list's filter turned to each.
#pragma once
#include "DemoReportList.h"

#include <QList>
#include <QString>

#include <ostream>

class QTemporaryDir;

namespace qv::demo {

enum class Audit {
    Demo,
    LongNames,
    Generated,
    GeneratedLongNames,
    GeneratedLongTexts,
    OneAudit,
    LargeLongTexts,
    ManyObservations,
    LongDocument
};

// "Demo", "LongNames", "Generated", "GeneratedLongNames",
// "GeneratedLongTexts", "OneAudit", "LargeLongTexts", "ManyObservations",
// "LongDocument": for case names.
const char *auditName(Audit audit);
// The database file to copy for a run on `audit`.
QString databaseOf(Audit audit);
// Whether the report's filter names the demo audit (its runs on the
// long-names audit are those).
bool namesTheAudit(const DemoReport &report);
// The list's filter of `report` for `audit`.
QString filterFor(Audit audit, const DemoReport &report);

// One report of the list, run on one audit.
struct AuditReport
{
    Audit audit;
    DemoReport report;
};
void PrintTo(const AuditReport &c, std::ostream *os);

// Each report of the list once, on the demo audit, on the long-names audit
// where its filter names the audit (those run one audit's reports), and on
// the generated databases (every report).
QList<AuditReport> everyReportOnEveryAudit();

// Points the process at a copy of `audit`'s database in `work`, as the
// user "auditor" with a settings folder of its own; false when the
// database could not be copied.
bool useCopyOf(Audit audit, const QTemporaryDir &work);

// Runs the report as the module's entry object does when the suite asks
// for it without a preview, on A4 portrait, written as `format` (2 PDF,
// 3 RTF, 5 .doc) into the unattended user's folder.
void exportReport(const AuditReport &c, int format);

} // namespace qv::demo
