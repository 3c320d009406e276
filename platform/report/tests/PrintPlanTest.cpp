// The pages a print paints and their order, from what the print dialog
// leaves on the printer: the range within the document, last page first,
// and the copies a PDF file needs painted and a print server makes itself.
#include "report/Printing.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace qv::report;

namespace {

TEST(PrintPlan, PagesOrderAndCopies)
{
    struct Case
    {
        const char *name;
        const char *ranges; // pages from 1, as the dialog's page list reads them
        bool lastFirst;
        int copies;
        bool collate;
        bool backendCopies;
        QList<int> pages; // from 1, as painted
    };
    const Case cases[] = {
        {"every page", "", false, 1, true, false, {1, 2, 3, 4, 5}},
        {"a range", "2-3", false, 1, true, false, {2, 3}},
        {"a range past the end stops at the last page", "4-9", false, 1, true, false, {4, 5}},
        {"a range wholly past the end paints nothing", "7-9", false, 1, true, false, {}},
        {"a list of pages and ranges", "1,3-4", false, 1, true, false, {1, 3, 4}},
        {"last page first", "2-3", true, 1, true, false, {3, 2}},
        {"every page, last first", "", true, 1, true, false, {5, 4, 3, 2, 1}},
        {"two copies collated", "2-3", false, 2, true, false, {2, 3, 2, 3}},
        {"two copies not collated", "2-3", false, 2, false, false, {2, 2, 3, 3}},
        {"copies collated, last first", "2-3", true, 2, true, false, {3, 2, 3, 2}},
        {"copies not collated, last first", "2-3", true, 2, false, false, {3, 3, 2, 2}},
        {"the back end makes copies: each page once", "2-3", false, 3, true, true, {2, 3}},
        {"the back end makes copies, not collated", "2-3", false, 3, false, true, {2, 3}},
        {"the back end makes copies, last first", "2-3", true, 3, true, true, {3, 2}},
        {"no copy asked is one", "2", false, 0, true, false, {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintChoice choice;
        choice.pageCount = 5;
        choice.ranges = QPageRanges::fromString(QString::fromLatin1(c.ranges));
        ASSERT_EQ(choice.ranges.isEmpty(), *c.ranges == 0);
        choice.lastPageFirst = c.lastFirst;
        choice.copies = c.copies;
        choice.collate = c.collate;
        choice.backendMakesCopies = c.backendCopies;
        QList<int> painted;
        for (int index : pagePlan(choice))
            painted << index + 1;
        EXPECT_EQ(painted, c.pages);
    }
}

// The choice read off a printer set as the dialog leaves it for a PDF file:
// the range only when a range is chosen (the dialog opens with the whole
// document as its range, which "Imprimir todo" leaves behind), and a PDF
// file repeats the pages for its copies itself.
TEST(PrintPlan, ChoiceAsThePrinterHoldsIt)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent/x.pdf"));
    printer.setFromTo(1, 5);
    printer.setPrintRange(QPrinter::AllPages);
    EXPECT_TRUE(printChoice(printer, 5).ranges.isEmpty());

    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setPageOrder(QPrinter::LastPageFirst);
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    const PrintChoice choice = printChoice(printer, 5);
    EXPECT_EQ(choice.pageCount, 5);
    EXPECT_EQ(choice.ranges.toString(), QStringLiteral("2-3"));
    EXPECT_TRUE(choice.lastPageFirst);
    EXPECT_EQ(choice.copies, 2);
    EXPECT_FALSE(choice.collate);
    EXPECT_FALSE(choice.backendMakesCopies);
    EXPECT_EQ(pagePlan(choice), (QList<int>{2, 2, 1, 1}));
}

} // namespace
