// The demo's list of reports (scripts/demo-reports.txt), the one list that
// scripts/demo.sh runs and the demo-text test renders: named filters, then
// one line a report with its code, output format and filter name.
#pragma once
#include <QList>
#include <QString>

#include <ostream>

namespace qv::demo {

struct DemoReport
{
    QString code;   // the report asked for
    QString layout; // the layout its file is named after (the code unless "CODE=LAYOUT")
    QString format; // pdf, rtf, htm, txt, xls, doc
    QString filterName;
    QString filter; // the filter's text; empty for none
    int line = 0;   // in the list file

    // What the file written ends with: "xlsx" for xls, else the format.
    QString extension() const;
    // A name for the case: code and format ("C04R40_C04R39_doc").
    QString caseName() const;
};

// How a report is shown in ctest's list and in failures: code, format, filter name.
void PrintTo(const DemoReport &report, std::ostream *os);

// Reads the list from its text; on a line it cannot read, returns an empty
// list and sets *error to the line number and the line.
QList<DemoReport> parseDemoReports(const QString &text, QString *error);

// Reads scripts/demo-reports.txt of the source tree.
QList<DemoReport> demoReports(QString *error);
QString demoReportListPath();

} // namespace qv::demo
