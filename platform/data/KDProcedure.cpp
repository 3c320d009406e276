// The data-access component: argument handling, dialect translation,
// stored procedures and transactions.
#include "data/KDProcedure.h"
#include "data/DatabaseLocator.h"
#include "data/SqlTranslator.h"
#include "data/StoredProcedures.h"

#include "automation/ClassRegistry.h"

#include <QLoggingCategory>
#include <sqlite3.h>

// Failed calls are logged at info level, off unless QT_LOGGING_RULES asks:
// many callers expect failures (an empty risk list) and handle them.
Q_LOGGING_CATEGORY(lcData, "quovant.data", QtWarningMsg)

namespace qv::data {

namespace {

VariantList valuesOf(const Variant &parameters)
{
    if (parameters.isArray())
        return parameters.toArray();
    if (parameters.isEmpty() || parameters.isNull())
        return {};
    return {parameters};
}

Variant arg(const VariantList &args, int i)
{
    return i < args.size() ? args[i] : Variant();
}

} // namespace

KDProcedure::KDProcedure()
{
    // GetData(app, text, parameters, True, 0, command type, 0)
    addMethod(QStringLiteral("GetData"), [this](VariantList &args) {
        auto rs = getData(arg(args, 0).toText(), arg(args, 1).toText(), arg(args, 2),
                          arg(args, 5).isBlank() ? CommandText : int(arg(args, 5).toInt()));
        return rs ? Variant(ObjectPtr(rs)) : Variant();
    });
    // Execute(app, text, parameters, 0, command type, 0)
    addMethod(QStringLiteral("Execute"), [this](VariantList &args) {
        return Variant(execute(arg(args, 0).toText(), arg(args, 1).toText(), arg(args, 2),
                               arg(args, 4).isBlank() ? CommandText : int(arg(args, 4).toInt())));
    });
    addProperty(QStringLiteral("ErrDescription"), [this] { return Variant(m_error); });
    // The cause of the last failure when it lies with the database file (a
    // full disk, a read-only file or folder), for a screen's own message.
    addProperty(QStringLiteral("FailureCause"), [this] { return Variant(m_cause); });
    // Whether the last call failed: "nothing" from GetData is then a failure,
    // not an empty result.
    addProperty(QStringLiteral("LastCallFailed"), [this] { return Variant(m_failed); });
    // Whether that failure was the machine's (a full disk, an I/O error, no
    // memory, a file still busy): a report then tells it as a failed run,
    // not as a query the database refused.
    addProperty(QStringLiteral("LastCallStopped"), [this] { return Variant(m_stopped); });
    addMethod(QStringLiteral("BeginTrans"), [this](VariantList &args) {
        return Variant(beginTransaction(arg(args, 0).toText()));
    });
    addMethod(QStringLiteral("CommitTrans"), [this](VariantList &) { return Variant(commitTransaction()); });
    // Whether SQLite ended the open transaction on a failed call: a write run
    // then stops instead of going on to calls that fail alike.
    addProperty(QStringLiteral("TransactionEnded"), [this] { return Variant(transactionEnded()); });
    addMethod(QStringLiteral("RollbackTrans"), [this](VariantList &) { return Variant(rollbackTransaction()); });
}

bool KDProcedure::failed(const QString &message, const QString &cause, bool stopped)
{
    m_error = message;
    m_cause = cause;
    m_failed = true;
    m_stopped = stopped;
    qCInfo(lcData) << message;
    return false;
}

bool KDProcedure::connectionFailed(const QString &message)
{
    return failed(message, m_connection.lastCause(), m_connection.lastFailureStopped());
}

bool KDProcedure::connect(const QString &appKey)
{
    const QString path = databasePath(appKey);
    if (m_connection.isOpen() && m_connection.path() == path)
        return true;
    if (m_connection.transactionBegun())
        return failed(QStringLiteral("la clave \"%1\" lleva a otra base de datos (%2) durante una transacción")
                          .arg(appKey, path));
    if (!m_connection.open(path))
        return connectionFailed(m_connection.lastError());
    return true;
}

std::shared_ptr<ClientRecordset> KDProcedure::getData(const QString &appKey, const QString &command,
                                                      const Variant &parameters, int commandType)
{
    auto rs = fetch(appKey, command, parameters, commandType);
    return rs && rs->recordCount() > 0 ? rs : nullptr;
}

std::shared_ptr<ClientRecordset> KDProcedure::fetch(const QString &appKey, const QString &command,
                                                    const Variant &parameters, int commandType)
{
    std::shared_ptr<ClientRecordset> rs;
    if (!run(appKey, command, parameters, commandType, &rs))
        return nullptr;
    if (!rs) // a statement without columns
        rs = std::make_shared<ClientRecordset>(QList<RecordsetColumn>(), QList<QList<Variant>>());
    rs->moveFirst();
    return rs;
}

bool KDProcedure::execute(const QString &appKey, const QString &command, const Variant &parameters,
                          int commandType)
{
    return run(appKey, command, parameters, commandType, nullptr);
}

bool KDProcedure::read(const QString &appKey, const QString &command, RowReader &reader)
{
    return run(appKey, command, {}, CommandText, nullptr, &reader);
}

bool KDProcedure::run(const QString &appKey, const QString &command, const Variant &parameters,
                      int commandType, std::shared_ptr<ClientRecordset> *result, RowReader *reader)
{
    m_failed = false;
    if (!connect(appKey))
        return false;
    const VariantList values = valuesOf(parameters);
    if (commandType == CommandStoredProcedure)
        return runProcedure(command, values, result);
    if (commandType != CommandText)
        return failed(QStringLiteral("tipo de comando no admitido: %1").arg(commandType));
    const Translation t = translateSql(command, &m_connection.schema());
    if (!t.ok)
        return failed(QStringLiteral("%1 [%2]").arg(t.error, command.simplified().left(200)));
    // One statement only, so a condition cannot carry a statement of its own.
    if (!(reader ? m_connection.runOne(t.sql, values, *reader) : m_connection.runOne(t.sql, values, result)))
        return connectionFailed(QStringLiteral("%1 [%2]").arg(m_connection.lastError(), command.simplified().left(200)));
    return true;
}

bool KDProcedure::runProcedure(const QString &name, const VariantList &values,
                               std::shared_ptr<ClientRecordset> *result)
{
    QString loadError;
    const QList<StoredProcedure> candidates = StoredProcedures::installed(&loadError).find(name);
    if (candidates.isEmpty()) {
        return failed(loadError.isEmpty()
                          ? QStringLiteral("no existe el procedimiento \"%1\"").arg(name)
                          : loadError);
    }
    const StoredProcedure *proc = nullptr;
    QStringList counts;
    for (const StoredProcedure &p : candidates) {
        counts << QString::number(p.parameters.size());
        if (p.parameters.size() == values.size())
            proc = &p;
    }
    if (!proc)
        return failed(QStringLiteral("el procedimiento \"%1\" espera %2 valores y recibió %3; no se grabó nada")
                          .arg(name, counts.join(QStringLiteral(" o ")))
                          .arg(values.size()));
    QHash<QString, Variant> named;
    for (int i = 0; i < values.size(); ++i)
        named.insert(proc->parameters[i].toLower(), values[i]);
    // All of the body or nothing of it. Outside a transaction the write lock
    // is taken first (waiting for another process's writer), so that a body
    // that reads before it writes never fails half-way on a busy file.
    // Inside the caller's transaction a savepoint; one SQLite ended leaves no
    // savepoint to roll back to, and the caller's rollback finishes it.
    const bool own = !m_connection.transactionBegun();
    if (!(own ? m_connection.begin() : m_connection.exec(QStringLiteral("SAVEPOINT qv_procedure"))))
        return connectionFailed(QStringLiteral("%1: %2").arg(proc->name, m_connection.lastError()));
    if (!m_connection.run(proc->body, {}, named, result)) {
        const QString error = m_connection.lastError();
        const QString cause = m_connection.lastCause();
        const bool stopped = m_connection.lastFailureStopped();
        if (own) {
            m_connection.rollback();
        } else if (!m_connection.transactionEnded()) {
            m_connection.exec(QStringLiteral("ROLLBACK TO qv_procedure"));
            m_connection.exec(QStringLiteral("RELEASE qv_procedure"));
        }
        return failed(QStringLiteral("%1: %2").arg(proc->name, error), cause, stopped);
    }
    if (!(own ? m_connection.commit() : m_connection.exec(QStringLiteral("RELEASE qv_procedure")))) {
        const QString error = m_connection.lastError();
        const QString cause = m_connection.lastCause();
        const bool stopped = m_connection.lastFailureStopped();
        if (own)
            m_connection.rollback();
        return failed(QStringLiteral("%1: %2").arg(proc->name, error), cause, stopped);
    }
    return true;
}

bool KDProcedure::beginTransaction(const QString &appKey)
{
    m_failed = false;
    if (m_connection.transactionBegun())
        return failed(QStringLiteral("ya hay una transacción abierta"));
    if (!connect(appKey))
        return false;
    if (!m_connection.begin())
        return connectionFailed(m_connection.lastError());
    return true;
}

bool KDProcedure::commitTransaction()
{
    m_failed = false;
    if (!m_connection.transactionBegun())
        return failed(QStringLiteral("no hay una transacción abierta"));
    if (!m_connection.commit())
        return connectionFailed(m_connection.lastError());
    // A committed batch (an import run) may have outgrown the statistics.
    m_connection.refreshStatistics();
    return true;
}

bool KDProcedure::rollbackTransaction()
{
    m_failed = false;
    // The last failure's text and cause stay, for the caller that reads
    // them after rolling back.
    if (!m_connection.rollback())
        return connectionFailed(m_connection.lastError());
    return true;
}

QV_REGISTER_CLASS("KDPoolConnection.KDProcedure", KDProcedure)

} // namespace qv::data
