// Preview window: toolbar (first, previous, page, next, last, zoom, print)
// over a scrolled page view; the Show and print-dialog hooks of the engine.
#include "report/widgets/PreviewWindow.h"

#include "report/Printing.h"
#include "ui/UiServices.h"
#include "report/widgets/PageView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv::report {

PreviewWindow::PreviewWindow(PageDocumentPtr pages, QWidget *parent) : QDialog(parent), m_pages(std::move(pages))
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_pages->title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    bar->addAction(QStringLiteral("|<"), this, [this] { setCurrentPage(0); })->setObjectName("first");
    bar->addAction(QStringLiteral("<"), this, [this] { setCurrentPage(m_page - 1); })->setObjectName("previous");
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName("pageLabel");
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral(">"), this, [this] { setCurrentPage(m_page + 1); })->setObjectName("next");
    bar->addAction(QStringLiteral(">|"), this, [this] { setCurrentPage(pageCount() - 1); })->setObjectName("last");
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName("zoom");
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(2);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Imprimir"), this, [this] { print(); })->setObjectName("print");

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_view = new PageView(m_pages, m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->availableSize();
        resize(int(s.width() * 0.6), int(s.height() * 0.8));
    }
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const
{
    return int(m_pages->pages.size());
}

void PreviewWindow::setCurrentPage(int page)
{
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    m_view->setPage(m_page);
    updateControls();
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->setZoom(m_zoom);
    updateControls();
}

bool PreviewWindow::print()
{
    return printPages(*m_pages, m_layout ? m_layout->name() : m_pages->title, true);
}

void PreviewWindow::updateControls()
{
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
    int index = m_zoomBox->findData(m_zoom);
    if (index < 0) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(m_zoom * 100)), m_zoom);
        index = m_zoomBox->count() - 1;
    }
    m_zoomBox->setCurrentIndex(index);
}

void PreviewWindow::showLayout(LayoutPtr layout)
{
    layout->run();
    auto *w = new PreviewWindow(layout->pages());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(layout->caption);
    w->keepLayout(layout);
    qv::ui::UiServices::instance().showPreview(w, layout->caption, w->pageCount(), false);
}

void PreviewWindow::openDocument(const QString &caption, const QString &fileName, bool modal)
{
    auto pages = PageDocument::fromFile(fileName);
    auto *w = new PreviewWindow(pages);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    qv::ui::UiServices::instance().showPreview(w, caption, w->pageCount(), modal);
}

namespace {
const bool hooksInstalled = [] {
    Layout::setShowHook(&PreviewWindow::showLayout);
    setPrintDialogHook([](QPrinter &printer) {
        QPrintDialog dlg(&printer);
        return dlg.exec() == QDialog::Accepted;
    });
    return true;
}();
} // namespace

} // namespace qv::report
