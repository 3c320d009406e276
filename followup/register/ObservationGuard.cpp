// The observations of a write read inside its transaction, and the message
// of a write refused because one of them is gone.
#include "register/ObservationGuard.h"

#include "register/ObservationTrail.h"

#include <QSet>
#include <QStringList>

namespace QvSeguimiento::ObservationGuard {

namespace T = ObservationTrail;

// Compares keys as whole numbers, and reports a key given twice only once: of 24, 31 and 31 with
// only 24 stored, the result is 31.
QList<qint64> Missing(const qv::ObjectPtr &procedure, const QList<double> &ids, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    if (ids.isEmpty())
        return {};
    QStringList keys;
    // The cast keeps all the digits: QString::number on the double itself would write 1234567 as
    // 1.23457e+06.
    for (double id : ids)
        keys << QString::number(qint64(id));
    const qv::data::RecordsetPtr rows = T::Query(
        procedure, QStringLiteral("Select ObservacionSeguimientoId From ObservacionesSeguimiento Where "
                                  "ObservacionSeguimientoId In ( ")
                       + keys.join(QStringLiteral(" , ")) + QStringLiteral(" )"));
    // A null recordset alone is no failure; unless the data layer reports one, it counts as no
    // rows, and every key is then missing.
    if (!rows && (!procedure || procedure->get(QStringLiteral("LastCallFailed")).toBool())) {
        if (readFailed)
            *readFailed = true;
        return {};
    }
    QSet<qint64> stored;
    for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext())
        stored.insert(qint64(rows->value(0).toDouble()));
    QList<qint64> missing;
    for (double id : ids)
        if (!stored.contains(qint64(id)) && !missing.contains(qint64(id)))
            missing << qint64(id);
    return missing;
}

// Returning early leaves the transaction uncommitted, and its destructor rolls it back.
Outcome Write(const qv::ObjectPtr &procedure, const QList<double> &ids, const std::function<bool()> &write)
{
    Outcome outcome;
    T::Transaction transaction(procedure);
    if (!transaction.begun()) {
        outcome.cause = T::FailureCause(procedure);
        return outcome;
    }
    bool readFailed = false;
    outcome.gone = Missing(procedure, ids, &readFailed);
    // The order matters: `write` runs only after a good read that found every observation.
    if (readFailed || !outcome.gone.isEmpty() || !write()) {
        // Read while the transaction is still open. Gone observations carry no cause, since
        // UndoneText names them instead.
        outcome.cause = readFailed || outcome.gone.isEmpty() ? T::FailureCause(procedure) : QString();
        return outcome;
    }
    outcome.done = transaction.commit();
    if (!outcome.done)
        outcome.cause = T::FailureCause(procedure);
    return outcome;
}

// With keys 24 and 31 and a number only for 24, "OS-24", the plural text lists "OS-24, 31". A
// number of blanks counts as none.
QString GoneText(const QList<qint64> &ids, const Numbers &numbers, bool stores)
{
    QStringList keys;
    for (qint64 id : ids) {
        const QString shown = numbers.value(id).trimmed();
        keys << (shown.isEmpty() ? QString::number(id) : shown);
    }
    const QString text =
        keys.size() == 1
            ? QStringLiteral("La Observación ya no existe (Nº %1): fue eliminada de la base de datos.").arg(keys.first())
            : QStringLiteral("Las Observaciones ya no existen (Nº %1): fueron eliminadas de la base de datos.")
                  .arg(keys.join(QStringLiteral(", ")));
    return stores ? text + QStringLiteral(" No se grabó nada.") : text;
}

// Gone observations take precedence over `failure`, which is then not shown.
QString UndoneText(const Outcome &outcome, const QString &failure, const Numbers &numbers)
{
    return outcome.gone.isEmpty() ? T::WithReason(failure, outcome.cause) : GoneText(outcome.gone, numbers);
}

} // namespace QvSeguimiento::ObservationGuard
