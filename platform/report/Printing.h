// Printing of pages through Qt print support with the report's paper,
// orientation and copies. The print dialog may send them to a PDF file,
// which is written as the PDF export writes (whole or not at all); unattended
// with no printer configured and no file chosen, they go to "<job>.pdf" in
// the unattended service's folder.
#pragma once
#include "report/PageDocument.h"

#include <QList>
#include <QPageRanges>

#include <functional>

class QPrinter;

namespace qv::report {

// Returns false when the user cancelled the print dialog; throws
// OutputError naming the printer or file when printing fails (its cause
// empty when the person has been told why: a file the disk did not take).
bool printPages(const PageDocument &doc, const QString &jobName, bool prompt);

// The preview library installs the print dialog here (run through the UI
// service), bounded to the document's `pageCount` pages; it returns false
// when the user cancels. Without it, printing goes to the default printer.
using PrintDialogHook = std::function<bool(QPrinter &printer, int pageCount)>;
void setPrintDialogHook(PrintDialogHook hook);

// The file the last print went into (empty when it went to a printer).
QString lastPrintFile();

// What is asked of a print, as the print dialog leaves it on the printer.
struct PrintChoice
{
    int pageCount = 0;
    QPageRanges ranges;          // pages from 1; empty: every page
    bool lastPageFirst = false;  // "Inverso"
    int copies = 1;
    bool collate = true;         // each copy whole before the next
    bool backendMakesCopies = false; // a print server: it repeats the pages itself
};
PrintChoice printChoice(const QPrinter &printer, int pageCount);

// The pages to paint, indexes from 0 in the order painted: the chosen
// pages within the document, last first when asked, and as many copies as
// the back end does not make, collated or each page's copies together.
QList<int> pagePlan(const PrintChoice &choice);

} // namespace qv::report
