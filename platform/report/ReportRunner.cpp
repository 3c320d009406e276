// The run of a layout, from the front: the page document set up from the
// printer, the room the page footer keeps on every page, the walk of the
// main report, and the page numbers and count filled in once all pages are
// known. The run's parts and what they share: ReportRunner_p.h.
#include "report/ReportRunner_p.h"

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

ReportRunner::ReportRunner(Layout &layout) : d(std::make_unique<Impl>(layout)) {}
ReportRunner::~ReportRunner() = default;

PageDocumentPtr ReportRunner::run()
{
    return d->run();
}

} // namespace qv::report
