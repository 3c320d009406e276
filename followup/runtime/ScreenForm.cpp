// The embedded screens' common members and the screen factories.
#include "runtime/ScreenForm.h"

#include "automation/ClassRegistry.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"
#include "ui/WindowObject.h"

#include <QEvent>
#include <QHash>

namespace QvSeguimiento {
namespace {

// A local static is built on first use, so screens registering during static initialisation in
// other files find the table ready.
QHash<QString, ScreenFactory> &factories()
{
    static QHash<QString, ScreenFactory> table;
    return table;
}

} // namespace

ScreenForm::ScreenForm(QWidget *parent) : QWidget(parent)
{
    // Embedded screens are borderless and fill their container.
    setWindowFlags(Qt::FramelessWindowHint);
}

ScreenForm::~ScreenForm() = default;

QWidget *ScreenForm::container() const { return qv::ui::WindowObject::widgetOf(HWndContainer); }

void ScreenForm::setMode(const QString &) {}

bool ScreenForm::KillForm()
{
    // The work still holds the data access: the unload waits for its end.
    if (isWorking()) {
        m_unloadHeld = true;
        return false;
    }
    try {
        mProcedure.reset();
        Unload();
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "KillForm:" << e.what();
    }
    return false;
}

ScreenForm::Work::Work(ScreenForm &screen) : m_screen(screen) { ++m_screen.m_work; }

// Only the outermost Work of a nest brings the count to 0 and carries out a held unload. The count
// has to be lowered first, or Unload would see the screen still working and hold itself again.
ScreenForm::Work::~Work()
{
    if (--m_screen.m_work > 0 || !m_screen.m_unloadHeld)
        return;
    m_screen.m_unloadHeld = false;
    // Deleted later, from the event loop: the handler that did the work
    // returns first.
    m_screen.Unload();
}

void ScreenForm::Unload()
{
    if (m_unloaded)
        return;
    if (isWorking()) {
        m_unloadHeld = true;
        return;
    }
    // Set before Form_Unload, so that a second Unload asked for from there returns at once and the
    // teardown runs a single time.
    m_unloaded = true;
    Form_Unload();
    if (QWidget *c = container())
        c->removeEventFilter(this);
    hide();
    deleteLater();
}

void ScreenForm::Form_Unload() { mProcedure.reset(); }

bool ScreenForm::CreateProcedure()
{
    try {
        mProcedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
        return bool(mProcedure);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "no data access for" << objectName() << ':' << e.what();
    }
    return false;
}

// Without a container the screen is shown as it stands. The event filter goes in here so that
// eventFilter can follow the container's resizes, and Unload takes it out again.
void ScreenForm::EmbedAndShow()
{
    if (QWidget *c = container()) {
        setParent(c, Qt::Widget);
        setGeometry(c->rect());
        c->installEventFilter(this);
    }
    qv::ui::BusyPointer::setBusy(false);
    show();
}

bool ScreenForm::eventFilter(QObject *watched, QEvent *event)
{
    // The parent test keeps the screen from following a container it no longer sits in. The event
    // is not consumed here, so the container still handles its own resize.
    if (event->type() == QEvent::Resize && watched == container() && parentWidget() == watched)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void RegisterScreen(const QString &formName, ScreenFactory factory) { factories().insert(formName, std::move(factory)); }

void UnregisterScreen(const QString &formName) { factories().remove(formName); }

ScreenForm *CreateScreen(const QString &formName)
{
    const auto it = factories().constFind(formName);
    if (it == factories().constEnd())
        return nullptr;
    ScreenForm *screen = (*it)();
    // A name set by the factory is kept; otherwise the form name serves, which CreateProcedure
    // prints in its log line.
    if (screen && screen->objectName().isEmpty())
        screen->setObjectName(formName);
    return screen;
}

} // namespace QvSeguimiento
