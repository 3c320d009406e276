/*
 * Holds at most one unused KDProcedure in a function-local static and passes it from one dialog to
 * the next. Leasing empties the slot before the access is tested, so two dialogs open together
 * never share one: the second gets a new object. The slot is touched on the GUI thread only, so it
 * needs no lock.
 */
#include "runtime/DialogDataAccess.h"

#include "automation/ClassRegistry.h"
#include "data/KDProcedure.h"

#include <QCoreApplication>
#include <QThread>

namespace QvSeguimiento {

namespace {

std::shared_ptr<qv::data::KDProcedure> &idle()
{
    static std::shared_ptr<qv::data::KDProcedure> kept;
    return kept;
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

qv::ObjectPtr LeaseDialogDataAccess()
{
    if (onGuiThread() && idle()) {
        const std::shared_ptr<qv::data::KDProcedure> kept = std::move(idle());
        idle().reset();
        // A file removed or replaced under the same name is another
        // database: that connection is closed, a new one opens.
        if (!kept->databaseFileMoved()) {
            kept->clearLastCall();
            return kept;
        }
    }
    return qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
}

void ReturnDialogDataAccess(qv::ObjectPtr access)
{
    // The count is read before the cast below, which adds a second holder.
    if (!onGuiThread() || !access || access.use_count() != 1)
        return;
    auto procedure = std::dynamic_pointer_cast<qv::data::KDProcedure>(access);
    access.reset();
    if (procedure && !procedure->inTransaction() && !procedure->transactionEnded())
        idle() = std::move(procedure);
}

} // namespace QvSeguimiento
