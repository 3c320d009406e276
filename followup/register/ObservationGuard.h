// A write on observations that another process may have deleted since the
// screen showed them. The observations are read inside the write's own
// immediate transaction, so none can go before its commit: a write on one
// that is gone stores nothing, and the person is told so.
#pragma once
#include "automation/Object.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace QvSeguimiento::ObservationGuard {

// How a guarded write ended.
struct Outcome
{
    bool done = false;
    // The observations of the write found missing: nothing was written.
    QList<qint64> gone;
    // A failed write's cause in Spanish, read before its rollback; empty
    // when the data layer names none.
    QString cause;
};

// Which of `ids` have no row in ObservacionesSeguimiento now, in the order
// given. A read that fails sets `*readFailed` and finds none missing.
QList<qint64> Missing(const qv::ObjectPtr &procedure, const QList<double> &ids, bool *readFailed = nullptr);

// `write` in one immediate transaction of `procedure`, run only once every
// observation of `ids` is seen stored inside it; committed when it returns
// true, rolled back otherwise (also when it throws, which goes on to the
// caller). An empty `ids` checks nothing (a new observation's insert).
Outcome Write(const qv::ObjectPtr &procedure, const QList<double> &ids, const std::function<bool()> &write);

// The number each observation shows the person (its
// ObservacionSeguimientoNumero, "OS-24"), by key: the row is gone, so the
// caller gives it. One without a number here is named by its key, as the
// grids that show only the key name it.
using Numbers = QHash<qint64, QString>;

// "La Observación ya no existe (Nº OS-24): fue eliminada de la base de
// datos. No se grabó nada.", or the same of several. A command that only
// shows the observation (`stores` false) had nothing to store, and its
// text ends before "No se grabó nada.".
QString GoneText(const QList<qint64> &ids, const Numbers &numbers, bool stores = true);

// What to tell of a write that was not done: GoneText when an observation
// was gone, else `failure` with the cause in parentheses when known.
QString UndoneText(const Outcome &outcome, const QString &failure, const Numbers &numbers);

} // namespace QvSeguimiento::ObservationGuard
