// Preview window: the report viewer in a window of its own; the Show and
// print-dialog hooks of the engine.
#include "report/widgets/PreviewWindow.h"

#include "report/Printing.h"
#include "report/widgets/PageViewer.h"
#include "ui/FileDialogs.h"
#include "ui/UiServices.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::report {

PreviewWindow::PreviewWindow(PageDocumentPtr pages, QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(pages ? pages->title : QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new PageViewer(this);
    m_viewer->setDocument(pages, pages ? pages->title : QString());
    layout->addWidget(m_viewer);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->availableSize();
        resize(int(s.width() * 0.6), int(s.height() * 0.8));
    }
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::keepLayout(LayoutPtr layout)
{
    m_layout = std::move(layout);
    if (m_layout)
        m_viewer->setDocument(m_viewer->document(), m_layout->name());
}

void PreviewWindow::showLayout(LayoutPtr layout)
{
    layout->run();
    auto *w = new PreviewWindow(layout->pages());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(layout->caption);
    w->keepLayout(layout);
    qv::ui::UiServices::instance().showPreview(w, layout->caption, w->viewer()->pageCount(), false);
}

void PreviewWindow::openDocument(const QString &caption, const QString &fileName, bool modal)
{
    auto pages = PageDocument::fromFile(fileName);
    auto *w = new PreviewWindow(pages);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    qv::ui::UiServices::instance().showPreview(w, caption, w->viewer()->pageCount(), modal);
}

namespace {
// The print dialog goes through the UI service like every modal window.
// Answers: "Print" prints as the dialog left the printer; a file name
// ending in ".pdf" prints into that PDF file, unless a save dialog would
// refuse it (the user is told); anything else cancels. The dialog offers
// the document's pages, every one to begin with.
bool runPrintDialog(QPrinter &printer, int pageCount)
{
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setFromTo(1, std::max(1, pageCount));
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    qv::ui::adaptPrintDialog(dialog);
    const QString answer = qv::ui::UiServices::instance().runModal(
        &dialog,
        {QStringLiteral("print"), printer.docName(), {}, {QStringLiteral("Print"), QStringLiteral("Cancel")}, {}, 0},
        [&dialog] { return dialog.result() == QDialog::Accepted ? QStringLiteral("Print") : QString(); });
    if (answer == QLatin1String("Print"))
        return true;
    if (answer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        if (const QString why = qv::ui::refusedFileChoice(answer, true); !why.isEmpty()) {
            qv::ui::UiServices::instance().showNotice(why);
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer);
        return true;
    }
    return false;
}

const bool hooksInstalled = [] {
    Layout::setShowHook(&PreviewWindow::showLayout);
    setPrintDialogHook(&runPrintDialog);
    return true;
}();
} // namespace

} // namespace qv::report
