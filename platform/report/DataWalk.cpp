// The data walk: the record set read row by row, groups closed and opened
// where their keys change, each row counted in the summaries, and the
// sections of each step formatted and placed; a sub-report walked where
// its band places it.
#include "report/ReportRunner_p.h"

#include "data/Recordset.h"

namespace qv::report {

void ReportRunner::Impl::runBody(LayoutRun &lr, int xOff)
{
    // A sub-report's report header heads its rows; the report's own
    // opens the first page.
    if (&lr == &main)
        placeBand(format(lr, lr.reportHeader, false), xOff);
    else
        holdBand(format(lr, lr.reportHeader, false), xOff);
    if (&lr == &main)
        releasePageHeader();
    const int n = int(lr.groups.size());
    auto openGroups = [&](int from, bool bind) {
        for (int i = from; i < n; ++i) {
            for (Summary &sm : lr.summaries)
                if (sm.groupLevel >= i)
                    sm.group.reset();
            holdBand(format(lr, lr.groups[i].header, bind), xOff);
        }
    };
    auto closeGroups = [&](int downTo, bool bind) {
        for (int i = n - 1; i >= downTo; --i)
            placeBand(format(lr, lr.groups[i].footer, bind), xOff);
    };
    if (!lr.rs) {
        openGroups(0, false);
        placeBand(format(lr, lr.detail, false), xOff);
        closeGroups(0, false);
    } else if (lr.rs->recordCount() > 0) {
        QList<Variant> keys(n), prev(n);
        lr.rs->moveFirst();
        int row = 0;
        while (!lr.rs->isEOF()) {
            for (int i = 0; i < n; ++i)
                keys[i] = lr.groups[i].column >= 0 ? lr.rs->value(lr.groups[i].column) : Variant();
            int level = -1;
            if (row == 0) {
                level = 0;
            } else {
                for (int i = 0; i < n; ++i)
                    if (lr.groups[i].keyed && keys[i] != prev[i]) {
                        level = i;
                        break;
                    }
            }
            if (level >= 0 && n > 0) {
                if (row > 0) {
                    lr.rs->movePrevious();
                    closeGroups(level, true);
                    lr.rs->moveNext();
                }
                openGroups(level, true);
            }
            QList<SummaryValue> rowValues;
            for (Summary &sm : lr.summaries) {
                Variant v;
                const bool counted = rowCounted(sm, lr.rs, &v);
                const SummaryValue value(v, counted);
                sm.report.add(value);
                sm.group.add(value);
                rowValues.append(value);
            }
            placeBand(format(lr, lr.detail, true), xOff);
            // Page totals take the row once it is placed: a row that
            // opens a new page counts on that page.
            for (int i = 0; i < lr.summaries.size(); ++i)
                lr.summaries[i].page.add(rowValues[i]);
            if (&lr == &main)
                pageRows << PageRow{placed.size(), rowValues};
            prev = keys;
            ++row;
            lr.rs->moveNext();
        }
        if (n > 0) {
            lr.rs->moveLast();
            closeGroups(0, true);
        }
    }
    placeBand(format(lr, lr.reportFooter, false), xOff);
}

void ReportRunner::Impl::runSubReport(const SubRun &sub, int xOff)
{
    LayoutRun lr;
    // Report start comes before binding, so its handlers may still set
    // data fields and record sets.
    sub.layout->raiseReportStart();
    lr.prepare(*sub.layout);
    runBody(lr, xOff + sub.left);
}

} // namespace qv::report
