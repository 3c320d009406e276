// The window of a saved page document over the report viewer, the one the
// preview window shows its pages in.
#include "runtime/FPrintReport.h"

#include "automation/AutomationError.h"
#include "runtime/QvInformesLog.h"
#include "system/SystemInfo.h"
#include "ui/UiServices.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#ifdef QV_HAVE_REPORT_WIDGETS
#include "report/PageDocument.h"
#include "report/widgets/PageViewer.h"
#endif

namespace QvInformes {

FPrintReport::FPrintReport(ModuleBuild build, QWidget *parent) : QDialog(parent), m_build(build)
{
    setObjectName(QStringLiteral("FPrintReport"));
    setSizeGripEnabled(true);
    // 4680 x 3195 twips at design time.
    resize(312, 213);
#ifdef QV_HAVE_REPORT_WIDGETS
    m_viewer = new qv::report::PageViewer(this);
#else
    m_viewer = new QWidget(this);
#endif
    m_viewer->setObjectName(build == ModuleBuild::Seguimiento ? QStringLiteral("RqvtNET")
                                                              : QStringLiteral("arvPrevisiones"));
    m_viewer->setGeometry(3, 3, 307, 208);
}

FPrintReport::~FPrintReport() = default;

void FPrintReport::loadDocument(const QString &fileName)
{
#ifdef QV_HAVE_REPORT_WIDGETS
    auto pages = qv::report::PageDocument::fromFile(qv::sys::nativePath(fileName));
    static_cast<qv::report::PageViewer *>(m_viewer)->setDocument(pages, windowTitle());
    m_pageCount = pages->count();
#else
    throw qv::AutomationError::standard(qv::AutomationError::CannotCreateObject,
                                        QStringLiteral("no report viewer in this build for %1").arg(fileName));
#endif
}

void FPrintReport::ReportPrint(const QString &ReportName, const QString &FileSource)
{
    // Each step of the follow-up build goes on after a failure of its own.
    const auto step = [this](const char *what, const std::function<void()> &f) {
        if (m_build == ModuleBuild::Informes) {
            f();
            return;
        }
        try {
            f();
        } catch (const std::exception &e) {
            qCInfo(lcQvInformes) << "preview passed over" << what << ":" << e.what();
        }
    };
    step("caption", [&] { setWindowTitle(ReportName); });
    step("document", [&] { loadDocument(FileSource); });
    step("size", [&] { place(); });
    step("show", [&] { qv::ui::UiServices::instance().showPreview(this, ReportName, m_pageCount, true); });
}

void FPrintReport::place()
{
    // Over the window it was opened from, on that window's screen; with
    // none, in the middle of the primary screen.
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = nullptr;
    if (over)
        screen = QGuiApplication::screenAt(over->frameGeometry().center());
    if (!screen && over)
        screen = over->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    resize(int(area.width() * 0.6), int(area.height() * 0.4));
    // The frame is what the user sees: the platform window, made now, knows
    // it where the platform does before the window is shown (else the
    // window is placed as if it had none).
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize frame = size().grownBy(margins);
    const QRect around = over ? over->frameGeometry() : area;
    QPoint topLeft = around.topLeft()
        + QPoint((around.width() - frame.width()) / 2, (around.height() - frame.height()) / 2);
    // Whole on the screen, even when the window it was opened from is
    // partly off it.
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    // Placed by the inside, whose position does not depend on what the
    // widget has learnt of its frame so far.
    setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), size()));
}

void FPrintReport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The viewer fills the window.
    if (m_viewer)
        m_viewer->setGeometry(0, 0, event->size().width(), event->size().height());
}

} // namespace QvInformes
