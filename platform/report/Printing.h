// Printing of pages through Qt print support with the report's paper,
// orientation and copies. Unattended with no printer configured, the pages
// go to "<job>.pdf" in the unattended service's folder instead.
#pragma once
#include "report/PageDocument.h"

#include <functional>

class QPrinter;

namespace qv::report {

// Returns false when the user cancelled the print dialog; throws
// AutomationError naming the printer or file when printing fails.
bool printPages(const PageDocument &doc, const QString &jobName, bool prompt);

// The preview library installs the print dialog here; it returns false
// when the user cancels. Without it, printing goes to the default printer.
using PrintDialogHook = std::function<bool(QPrinter &)>;
void setPrintDialogHook(PrintDialogHook hook);

// Where the last unattended print went (empty when it went to a printer).
QString lastPrintFile();

} // namespace qv::report
