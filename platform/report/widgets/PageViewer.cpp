// The viewer's toolbar and keys, the page and zoom it shows, and its print.
#include "report/widgets/PageViewer.h"

#include "automation/OutputError.h"
#include "report/Printing.h"
#include "report/widgets/PageView.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv::report {

namespace {
// The zoom steps offered, in per cent.
constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300};

// The cause, when the person has not been told it already (a file the disk
// did not take is told by the file itself), follows the sentence; the
// details say what failed, as the file told it.
void tellPrintFailed(QWidget *parent, const QString &cause, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Imprimir"),
                    cause.isEmpty() ? QStringLiteral("No se pudo imprimir el informe.")
                                    : QStringLiteral("No se pudo imprimir el informe: %1.").arg(cause),
                    QMessageBox::Ok, parent);
    // The details are the person's too: in Spanish, never the log's text.
    if (!detail.isEmpty() && detail != cause)
        box.setDetailedText(detail);
    // The answer function returns "OK" without asking the box, which has no other button.
    qv::ui::UiServices::instance().runModal(
        &box, {QStringLiteral("message"), box.windowTitle(), box.text(), {QStringLiteral("OK")}, {}, 0},
        [] { return QStringLiteral("OK"); });
}
} // namespace

PageViewer::PageViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("viewerToolBar"));
    layout->addWidget(m_bar);
    // Builds a click handler from a function of the page index. m_page is read when the handler
    // runs, not here, so each click starts from the page then shown; setCurrentPage() clamps the
    // result, so stepping back from page 0 stays there.
    const auto page = [this](auto to) { return [this, to] { setCurrentPage(to(m_page)); }; };
    addButton(QStringLiteral("|<"), QStringLiteral("Primera página"), "first", QKeySequence(Qt::CTRL | Qt::Key_Home),
              page([](int) { return 0; }));
    addButton(QStringLiteral("<"), QStringLiteral("Página anterior"), "previous", QKeySequence(Qt::Key_PageUp),
              page([](int p) { return p - 1; }));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_bar->addWidget(m_pageLabel);
    addButton(QStringLiteral(">"), QStringLiteral("Página siguiente"), "next", QKeySequence(Qt::Key_PageDown),
              page([](int p) { return p + 1; }));
    addButton(QStringLiteral(">|"), QStringLiteral("Última página"), "last", QKeySequence(Qt::CTRL | Qt::Key_End),
              [this] { setCurrentPage(pageCount() - 1); });
    m_bar->addSeparator();
    addButton(QStringLiteral("-"), QStringLiteral("Alejar"), "zoomOut", QKeySequence::ZoomOut, [this] { zoomOut(); });
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    // Each item carries its zoom as a factor, 75% as 0.75, which is what setZoom() takes and what
    // updateControls() searches for.
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // activated comes only from the user's choice, so the setCurrentIndex() in updateControls()
    // does not lead back into setZoom().
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    m_bar->addWidget(m_zoomBox);
    addButton(QStringLiteral("+"), QStringLiteral("Acercar"), "zoomIn", QKeySequence::ZoomIn, [this] { zoomIn(); });
    m_bar->addSeparator();
    m_print = addButton(QStringLiteral("Imprimir"), QStringLiteral("Imprimir el informe"), "print",
                        QKeySequence::Print, [this] { print(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pages"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_view = new PageView(nullptr, m_scroll);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // Has to come after the label, the zoom box and the print action are created, since it uses
    // all three.
    updateControls();
}

PageViewer::~PageViewer() = default;

// Adds an action to the bar and wires its click and shortcut to `act`. The object name matters
// beyond lookup from outside: updateControls() picks out the four navigation actions by it, so
// renaming one there or here needs both changed.
QAction *PageViewer::addButton(const QString &text, const QString &tip, const char *name, const QKeySequence &key,
                               const std::function<void()> &act)
{
    QAction *a = m_bar->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, act);
    return a;
}

// Starts the new document at its first page but keeps the zoom in use. The view resets its own
// page index in its setDocument(), so the two agree without a setPage() call.
void PageViewer::setDocument(PageDocumentPtr pages, const QString &jobName)
{
    m_pages = std::move(pages);
    m_jobName = jobName;
    m_page = 0;
    m_view->setDocument(m_pages);
    m_view->setZoom(m_zoom);
    updateControls();
}

int PageViewer::pageCount() const
{
    return m_pages ? m_pages->count() : 0;
}

void PageViewer::setCurrentPage(int page)
{
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the inner max raises it to 0, so an empty viewer rests on page 0.
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    m_view->setPage(m_page);
    updateControls();
}

void PageViewer::setZoom(double zoom)
{
    // Keeps the factor between 10% and 800%, wider than the steps offered, so a caller may set a
    // zoom that is not in the list.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->setZoom(m_zoom);
    updateControls();
}

void PageViewer::zoomIn()
{
    // The steps ascend, so the first one above the present zoom is the nearest: 1.1 goes to 1.25.
    // The 1e-9 margin keeps a rounding difference from choosing the present step again. At 300% or
    // more nothing changes.
    for (int z : kZoomSteps)
        if (z / 100.0 > m_zoom + 1e-9) {
            setZoom(z / 100.0);
            return;
        }
}

void PageViewer::zoomOut()
{
    // Walks the steps from the largest down, so the first one below the zoom is the nearest: 1.1
    // goes to 1.0, and 8.0 goes to 3.0. At 50% or less nothing changes.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it / 100.0 < m_zoom - 1e-9) {
            setZoom(*it / 100.0);
            return;
        }
}

bool PageViewer::print()
{
    // Nothing to print gives false without a message, unlike a failed print.
    if (!m_pages || m_pages->count() == 0)
        return false;
    try {
        return printPages(*m_pages, m_jobName.isEmpty() ? m_pages->title : m_jobName, true);
    } catch (const OutputError &e) {
        // Raised from a button's click: told here, never thrown through the event loop.
        qWarning("report viewer: %s", e.what());
        tellPrintFailed(this, e.cause(), e.detail());
    } catch (const std::exception &e) {
        qWarning("report viewer: %s", e.what());
        // Other exceptions offer no cause or detail for the user, so the general sentence is shown
        // and their text goes to the log alone.
        tellPrintFailed(this, {}, {});
    }
    return false;
}

// Brings label, buttons and zoom box in line with m_page, m_zoom and the page count; the setters
// that change any of these end by calling it.
void PageViewer::updateControls()
{
    const int count = pageCount();
    // The index is 0-based and the label 1-based: index 2 of 12 shows "3 / 12", and an empty
    // viewer "0 / 0".
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(count ? m_page + 1 : 0).arg(count));
    for (QAction *a : m_bar->actions()) {
        // Separators and the zoom actions match none of these names and keep their state.
        const QString name = a->objectName();
        if (name == QLatin1String("first") || name == QLatin1String("previous"))
            a->setEnabled(m_page > 0);
        else if (name == QLatin1String("next") || name == QLatin1String("last"))
            a->setEnabled(m_page + 1 < count);
    }
    m_print->setEnabled(count > 0);
    int index = m_zoomBox->findData(m_zoom);
    // A zoom outside the list gets an entry of its own at the end, 1.1 as "110%". It stays in the
    // box, so returning to that zoom finds it instead of adding another.
    if (index < 0) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(m_zoom * 100)), m_zoom);
        index = m_zoomBox->count() - 1;
    }
    m_zoomBox->setCurrentIndex(index);
}

} // namespace qv::report
