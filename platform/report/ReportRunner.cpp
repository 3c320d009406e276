// The run of a layout. Sections become bands (items relative to the band's
// top); the page flow places bands, moving a band that does not fit to the
// next page and splitting one taller than a page between text lines.
// Its parts and what they share: ReportRunner_p.h.
#include "report/ReportRunner_p.h"

#include "data/Recordset.h"
#include "report/OutputFormat.h"
#include "report/PagePainter.h"

#include <cmath>

namespace qv::report {

PageDocumentPtr ReportRunner::Impl::run()
{
    doc = std::make_shared<PageDocument>();
    doc->title = layout.caption;
    doc->paperSize = layout.printer().paperSize;
    doc->orientation = layout.printer().landscape() ? 2 : 1;
    doc->paperWidth = layout.printer().paperWidth();
    doc->paperHeight = layout.printer().paperHeight();
    doc->copies = layout.printer().copies;
    doc->leftMargin = layout.pageLeftMargin;
    doc->rightMargin = layout.pageRightMargin;
    layout.raiseReportStart();
    main.prepare(layout);
    // The body ends where the page footer starts: its stored height and
    // what its texts grow by (a notice that wraps). Controls it places
    // below that height print below it, in the bottom margin, unless
    // their ink would end in the strip at the paper's foot that printers
    // leave blank (a footer stored 0 high with its controls below it):
    // then the footer moves up, whole, and the body ends above it.
    footerReserve = 0;
    if (main.pageFooter && main.pageFooter->visible) {
        const Band footer = layOut(*main.pageFooter, 0);
        footerReserve = main.pageFooter->height + footer.growth;
        const int top = doc->paperHeight - layout.pageBottomMargin - footerReserve;
        double ink = top;
        for (const FlowItem &fi : footer.items)
            if (itemShows(fi))
                ink = std::max(ink, top + inkBottom(fi.item));
        footerReserve += std::max(0, int(std::ceil(ink)) - (doc->paperHeight - kUnprintedFoot));
    }
    holdPageHeader = main.reportHeader != nullptr;
    startPage();
    runBody(main, 0);
    if (!held.isEmpty())
        releaseHeld(Band());
    finishPage();
    // Pages already in the page file get their number and count as
    // they are read back.
    doc->pages.resolveFields([](PageItem &it, int index, int count) {
        it.text = formatValue(Variant(it.pageField == 1 ? index + 1 : count), it.outputFormat);
    });
    return doc;
}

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

ReportRunner::ReportRunner(Layout &layout) : d(std::make_unique<Impl>(layout)) {}
ReportRunner::~ReportRunner() = default;

PageDocumentPtr ReportRunner::run()
{
    return d->run();
}

} // namespace qv::report
