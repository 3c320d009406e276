// "KDPoolConnection.KDProcedure": the suite's data-access component on
// SQLite. GetData returns a record set or nothing, Execute a success flag,
// ErrDescription the last failure. Query text (command type 1) is in the
// SQL-Server dialect and goes through the translator; command type 4 runs a
// stored procedure defined in quovant-procedures.sql. Each instance owns
// its connection; BeginTrans / CommitTrans / RollbackTrans group writes;
// LastCallFailed tells a failed GetData from one without rows.
#pragma once
#include "data/ClientRecordset.h"
#include "data/SqliteConnection.h"

namespace qv::data {

class KDProcedure : public Object
{
public:
    enum CommandType { CommandText = 1, CommandStoredProcedure = 4 };

    KDProcedure();
    QString className() const override { return QStringLiteral("KDPoolConnection.KDProcedure"); }

    // Null when the command fails or yields no row; lastCallFailed() tells
    // the two apart, and errDescription() holds the failure's text.
    std::shared_ptr<ClientRecordset> getData(const QString &appKey, const QString &command,
                                             const Variant &parameters, int commandType);
    // As getData, but an empty result is an empty record set: null only on
    // failure (for callers that show the columns of an empty result).
    std::shared_ptr<ClientRecordset> fetch(const QString &appKey, const QString &command,
                                           const Variant &parameters, int commandType);
    bool execute(const QString &appKey, const QString &command, const Variant &parameters,
                 int commandType);
    // A query text (command type 1) whose rows go to `reader` as SQLite
    // steps them, none kept: a long result costs no memory. False on
    // failure, which may come after some rows.
    bool read(const QString &appKey, const QString &command, RowReader &reader);

    // A transaction SQLite ended on its own makes every later call and the
    // commit fail with the failure that ended it, until the rollback, which
    // then succeeds without a word (see SqliteConnection::begin). A failed
    // commit, too, is finished by the rollback.
    bool beginTransaction(const QString &appKey);
    bool commitTransaction();
    bool rollbackTransaction();
    // Whether a transaction begun here is open in the database.
    bool inTransaction() const { return m_connection.transactionBegun() && !m_connection.transactionEnded(); }
    // Whether SQLite ended it on a failed call: it awaits the rollback.
    bool transactionEnded() const { return m_connection.transactionEnded(); }

    // Text of the last failure; it stays until another call fails.
    QString errDescription() const { return m_error; }
    // Its cause as SqliteConnection::lastCause gives it (the file's state in
    // Spanish, a trigger's text, a constraint); empty for a call refused
    // before SQLite ran it.
    QString failureCause() const { return m_cause; }
    // Whether the last call failed (a null getData() is then no empty result).
    bool lastCallFailed() const { return m_failed; }
    // Whether it failed for the machine's reasons (a full disk, an I/O
    // error, no memory, a file still busy after its wait), not for what it
    // asked: the same call may well succeed later.
    bool lastCallStopped() const { return m_stopped; }
    // Forgets the last failure, as a new instance starts.
    void clearLastCall()
    {
        m_failed = false;
        m_stopped = false;
        m_error.clear();
        m_cause.clear();
    }
    // Whether the connection's file is no longer the one under its name
    // (renamed, removed or replaced since it was opened).
    bool databaseFileMoved() const { return m_connection.fileMoved(); }

private:
    bool connect(const QString &appKey);
    bool run(const QString &appKey, const QString &command, const Variant &parameters,
             int commandType, std::shared_ptr<ClientRecordset> *result, RowReader *reader = nullptr);
    bool runProcedure(const QString &name, const VariantList &values,
                      std::shared_ptr<ClientRecordset> *result);
    bool failed(const QString &message, const QString &cause = {}, bool stopped = false);
    // The connection's last failure, `message` its text.
    bool connectionFailed(const QString &message);

    SqliteConnection m_connection;
    bool m_failed = false;
    bool m_stopped = false;
    QString m_error;
    QString m_cause;
};

} // namespace qv::data
