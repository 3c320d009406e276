// The run of a layout and the state its parts share, each part in a file:
//   GroupsAndSummaries.cpp  a layout's groups, summaries and bound fields, set up
//   SectionBands.cpp        sections to bands (their controls set in BandLayout.cpp)
//   PageFlow.cpp            pages, and the bands placed on them in parts
//   BandSplit.cpp           a band split between its text lines
//   KeepTogether.cpp        what goes to the next page together
//   DataWalk.cpp            the rows run through the groups
//   ReportRunner.cpp        the front door: the run set up and finished
// Private to the run.
#pragma once
#include "report/ReportRunner.h"

#include "report/Band_p.h"
#include "report/LayoutRun_p.h"

namespace qv::report {

struct ReportRunner::Impl
{
    Layout &layout;
    PageDocumentPtr doc;
    LayoutRun main;
    Page *page = nullptr;
    int y = 0, bodyTop = 0, bodyBottom = 0;
    bool pageHasBody = false;
    // A new page asked for before the next band, and whether the layout
    // asked for it (a page break or a section's NewPage) rather than a
    // heading kept with its row.
    bool pendingNewPage = false;
    bool pendingByLayout = false;
    struct HeldBand
    {
        Band band;
        int xOff = 0;
    };
    QList<HeldBand> held; // headers waiting for the band they introduce
    // The headers just placed wait for the band placed next: it splits
    // under them rather than go to the next page whole.
    bool splitUnderHeadings = false;
    // A footer that could take nothing along to the next page starts under
    // the rows it closes and splits there.
    bool footerSplitsHere = false;
    int bandCount = 0;    // sections laid out so far
    // The report header opens the first page; that page's header follows it.
    bool holdPageHeader = false;
    bool pageHeaderHeld = false;
    int footerReserve = 0;
    // What this page's body holds, segment by segment, so that a footer
    // that does not fit under its rows can take the last of them with it
    // to the next page.
    struct Placed
    {
        Band band;
        int xOff = 0;
        int y = 0;
        qsizetype firstItem = 0;
        // A band placed whole, not a piece of one split between pages or
        // cut at a page break or a sub-report.
        bool whole = false;
    };
    QList<Placed> placed;
    // The main report's rows counted in this page's totals, each with the
    // number of segments placed on the page when it was counted.
    struct PageRow
    {
        qsizetype placedCount = 0;
        QList<SummaryValue> values;
    };
    QList<PageRow> pageRows;

    explicit Impl(Layout &l) : layout(l) {}

    // The front door (ReportRunner.cpp).
    PageDocumentPtr run();

    // Sections to bands (SectionBands.cpp).
    Band format(LayoutRun &lr, Section *s, bool bindRow);

    // The page flow (PageFlow.cpp).
    void startPage();
    void placePageHeader();
    void releasePageHeader();
    void finishPage();
    void askNewPage(bool byLayout);
    void takePendingPage();
    void newPage(bool byLayout = false);
    // `keeping`: what the page kept together, item by item (the body's
    // bands; none for the page header and footer).
    void emitBand(const Band &band, int xOff, int atY, const QList<quint8> &keeping = {});
    void placeBand(Band band, int xOff);
    void emitPlaced(const Band &band, int xOff, bool whole);
    void placeSegment(Band band, int xOff, bool whole);

    // The keep-together rules (KeepTogether.cpp).
    void holdBand(Band band, int xOff);
    void releaseHeld(const Band &next);
    void carryRowsWith(const Band &footer);
    bool carryLastLinesWith(const Band &footer, qsizetype row);
    bool startsUnder(const Band &footer, int room);
    QList<PageRow> pageRowsFrom(qsizetype from);
    void countOnThisPage(const QList<PageRow> &rows);

    // The data walk (DataWalk.cpp).
    void runBody(LayoutRun &lr, int xOff);
    void runSubReport(const SubRun &sub, int xOff);

    // What closes rows (a footer carries them) and what opens them.
    static bool isFooter(SectionKind k) { return k == SectionKind::GroupFooter || k == SectionKind::ReportFooter; }
    static bool isHeading(SectionKind k) { return k == SectionKind::GroupHeader || k == SectionKind::ReportHeader; }
};

} // namespace qv::report
