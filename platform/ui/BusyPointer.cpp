// Busy pointer over QGuiApplication's override cursor. Setting it twice and
// resetting once returns to normal, as the old single pointer property did.
#include "ui/BusyPointer.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>

namespace qv::ui {
namespace {
// Keeps one process-wide busy flag in step with the override cursor, and discards input that piled
// up during a slow call. The flag changes even without a GUI application; only the cursor work is
// skipped then. BlockingCall leaves the flag alone: it pushes a cursor of its own and, after a
// long enough wait, its destructor runs DropQueuedInput.
bool g_busy = false;
}

void BusyPointer::setBusy(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

bool BusyPointer::isBusy() { return g_busy; }

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

class InputSink : public QObject
{
public:
    int dropped = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isInput(event->type()))
            return false;
        // Counts events, not gestures: a click that arrives as a press and a release adds 2.
        ++dropped;
        return true;
    }
};

bool onGuiThread()
{
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

} // namespace

int DropQueuedInput()
{
    if (!onGuiThread())
        return 0;
    InputSink sink;
    QCoreApplication::instance()->installEventFilter(&sink);
    // Input must be processed here to reach the sink; ExcludeUserInputEvents would only leave it
    // queued for the next pass. Timers, repaints and other handlers do run, so code may be
    // re-entered from here.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&sink);
    return sink.dropped;
}

BlockingCall::BlockingCall()
{
    m_clock.start();
    // Pushed and popped on the cursor stack, so an hourglass already shown
    // stays when the call ends.
    m_pointer = onGuiThread();
    if (m_pointer)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BlockingCall::~BlockingCall()
{
    // At 149 ms the input is kept, at 150 it is dropped, while the hourglass is still up.
    if (m_clock.elapsed() >= kWaitMs)
        DropQueuedInput();
    if (m_pointer)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace qv::ui
