// Printer set-up, the unattended fallback to a PDF file, and the drawing.
#include "report/Printing.h"

#include "automation/OutputError.h"
#include "report/PagePainter.h"
#include "report/PdfOutput.h"
#include "system/SystemInfo.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace qv::report {

namespace {
PrintDialogHook g_dialog;
QString g_lastFile;
} // namespace

void setPrintDialogHook(PrintDialogHook hook)
{
    g_dialog = std::move(hook);
}

QString lastPrintFile()
{
    return g_lastFile;
}

namespace {
// Pages into a PDF file through the output file, as the PDF export writes
// them: a file the disk cannot take whole never replaces the earlier one.
void printToFile(const PageDocument &doc, const QString &file, const QList<int> &plan, const QPageLayout &layout)
{
    try {
        writePdf(doc, file, plan, layout);
    } catch (const OutputError &e) {
        OutputError failed(OutputError::Printer, QStringLiteral("QvReport"),
                           QStringLiteral("Printer error: %1").arg(e.description()), e.cause());
        failed.setDetail(e.detail());
        throw failed;
    }
    g_lastFile = file;
}

// Unattended with no printer: the pages go to "<job>.pdf" in the service's
// folder, each print pass its own file ("RC04R11.pdf", "RC04R11 (2).pdf", ...).
void printToFolder(const PageDocument &doc, const QString &jobName, qv::ui::UiServices &ui)
{
    QString folder;
    if (auto *un = dynamic_cast<qv::ui::UnattendedUi *>(&ui))
        folder = un->folder;
    if (folder.isEmpty())
        folder = qv::sys::tempFolder();
    QString file = QDir(folder).filePath(jobName + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(jobName).arg(n));
    PrintChoice everyPage;
    everyPage.pageCount = doc.count();
    printToFile(doc, file, pagePlan(everyPage), pageLayoutOf(doc));
}
} // namespace

PrintChoice printChoice(const QPrinter &printer, int pageCount)
{
    PrintChoice choice;
    choice.pageCount = pageCount;
    // A page list the dialog hands to a print server reaches the printer as
    // every page, and a page set as the range it applies to: the server
    // picks the pages. A PDF file is never offered those choices.
    if (printer.printRange() == QPrinter::PageRange)
        choice.ranges = printer.pageRanges();
    choice.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    choice.backendMakesCopies = printer.supportsMultipleCopies();
    return choice;
}

QList<int> pagePlan(const PrintChoice &choice)
{
    QList<int> once;
    if (choice.ranges.isEmpty()) {
        for (int i = 0; i < choice.pageCount; ++i)
            once << i;
    } else {
        for (const QPageRanges::Range &r : choice.ranges.toRangeList())
            for (int page = std::max(r.from, 1); page <= std::min(r.to, choice.pageCount); ++page)
                once << page - 1;
    }
    if (choice.lastPageFirst)
        std::reverse(once.begin(), once.end());
    const int copies = choice.backendMakesCopies ? 1 : std::max(1, choice.copies);
    QList<int> plan;
    plan.reserve(once.size() * copies);
    if (choice.collate) {
        for (int c = 0; c < copies; ++c)
            plan << once;
    } else {
        for (int page : once)
            for (int c = 0; c < copies; ++c)
                plan << page;
    }
    return plan;
}

bool printPages(const PageDocument &doc, const QString &jobName, bool prompt)
{
    g_lastFile.clear();
    auto &ui = qv::ui::UiServices::instance();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, doc.copies));
    // The dialog goes through the UI service in both modes, so an
    // unattended run can answer it with a file to print into.
    if (prompt && g_dialog && !g_dialog(printer, doc.count()))
        return false;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && ui.isUnattended() && QPrinterInfo::defaultPrinter().isNull()) {
        printToFolder(doc, jobName, ui);
        return true;
    }
    const QList<int> plan = pagePlan(printChoice(printer, doc.count()));
    if (plan.isEmpty())
        return false;
    if (toFile) {
        // The paper the dialog left, painted from its corner as on a sheet.
        const QPageLayout chosen = printer.pageLayout();
        printToFile(doc, printer.outputFileName(), plan,
                    QPageLayout(chosen.pageSize(), chosen.orientation(), QMarginsF()));
        return true;
    }
    if (!paintPages(printer, printer.resolution(), doc, plan))
        throw OutputError(OutputError::Printer, QStringLiteral("QvReport"),
                          QStringLiteral("Printer error: cannot print on %1").arg(printer.printerName()),
                          QStringLiteral("la impresora \"%1\" no aceptó el trabajo").arg(printer.printerName()));
    return true;
}

} // namespace qv::report
