// Printing of pages through Qt print support with the report's paper,
// orientation and copies. The print dialog may send them to a PDF file;
// unattended with no printer configured and no file chosen, they go to
// "<job>.pdf" in the unattended service's folder.
#pragma once
#include "report/PageDocument.h"

#include <functional>

class QPrinter;

namespace qv::report {

// Returns false when the user cancelled the print dialog; throws
// AutomationError naming the printer or file when printing fails.
bool printPages(const PageDocument &doc, const QString &jobName, bool prompt);

// The preview library installs the print dialog here (run through the UI
// service); it returns false when the user cancels. Without it, printing
// goes to the default printer.
using PrintDialogHook = std::function<bool(QPrinter &)>;
void setPrintDialogHook(PrintDialogHook hook);

// The file the last print went into (empty when it went to a printer).
QString lastPrintFile();

} // namespace qv::report
