// Printer set-up, the unattended fallback to a PDF file, and the drawing.
#include "report/Printing.h"

#include "automation/AutomationError.h"
#include "report/PagePainter.h"
#include "report/PdfOutput.h"
#include "system/SystemInfo.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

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
    try {
        writePdf(doc, file);
    } catch (const std::runtime_error &) {
        throw AutomationError(482, QStringLiteral("QvReport"), QStringLiteral("Printer error: cannot write %1").arg(file));
    }
    g_lastFile = file;
}
} // namespace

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
    if (prompt && g_dialog && !g_dialog(printer))
        return false;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && ui.isUnattended() && QPrinterInfo::defaultPrinter().isNull()) {
        printToFolder(doc, jobName, ui);
        return true;
    }
    QPainter p;
    if (!p.begin(&printer))
        throw AutomationError(482, QStringLiteral("QvReport"),
                              QStringLiteral("Printer error: cannot print on %1")
                                  .arg(toFile ? printer.outputFileName() : printer.printerName()));
    const double scale = printer.resolution() / 1440.0;
    bool first = true;
    for (const Page &page : doc.pages) {
        if (!first)
            printer.newPage();
        first = false;
        p.save();
        p.scale(scale, scale);
        paintPage(p, page);
        p.restore();
    }
    p.end();
    if (toFile)
        g_lastFile = printer.outputFileName();
    return true;
}

} // namespace qv::report
