// Busy pointer over QGuiApplication's override cursor. Setting it twice and
// resetting once returns to normal, as the old single pointer property did.
#include "ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace qv::ui {
namespace {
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

} // namespace qv::ui
