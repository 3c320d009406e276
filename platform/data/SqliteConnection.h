// One open SQLite database with the SQL-Server behaviour registered on it:
// runs SQLite text with bound values and reads results whole into a
// ClientRecordset, or hands their rows to a reader as they come.
#pragma once
#include "data/ClientRecordset.h"
#include "data/LogHold.h"
#include "data/SqlSchema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace qv::data {

struct DateParts;

// Takes the rows of a statement as SQLite steps them, a cell at a time in
// column order, each typed as a record set would hold it: a text in the
// stored date form of a date column (or of a column without a type) comes
// as a date.
class RowReader
{
public:
    virtual ~RowReader() = default;
    // The statement's columns, before its first row.
    virtual void begin(const QList<RecordsetColumn> &columns) = 0;
    virtual void null(int column) = 0;
    virtual void integer(int column, qint64 value) = 0;
    virtual void real(int column, double value) = 0;
    virtual void text(int column, const char *utf8, int bytes) = 0;
    virtual void date(int column, const DateParts &value) = 0;
    virtual void endRow() = 0;
};

class SqliteConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // `create` makes the file when missing (the database builder); callers
    // of the suite open existing files only.
    bool open(const QString &path, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }
    // The Spanish cause of the last failure, without SQLite's text when it
    // lies with the file (a full disk, a file, folder or disk that cannot be
    // written, another process's long write); for a failure of the statement
    // itself its cause as statementFailureCause gives it (a trigger's text,
    // a constraint, no memory); empty for a call refused before SQLite ran
    // it and for a lost hold, which is told to the user already.
    QString lastCause() const { return m_cause; }
    // Whether the last failure was the machine's (stoppedByTheMachine): a
    // full disk, an I/O error, no memory, a file still busy after its wait.
    bool lastFailureStopped() const { return m_stopped; }
    sqlite3 *handle() const { return m_db; }
    // Whether the file now under path() is no longer the one opened (it was
    // renamed, removed or replaced); false when nothing is open.
    bool fileMoved() const;
    // Whether a transaction begun by BEGIN is still open.
    bool inTransaction() const;

    // The caller's transaction: begin() opens it with the write lock taken
    // (BEGIN IMMEDIATE), commit() or rollback() ends it. SQLite may roll it
    // back on its own when a statement fails (a full disk, an I/O error, no
    // memory, a busy file, an interruption, a trigger's RAISE(ROLLBACK)):
    // the connection then holds it as ended, and every later statement and
    // commit() fail with that first failure, so nothing is written outside
    // it, until rollback(), which ends it without a word.
    bool begin();
    bool commit();
    bool rollback();
    // Whether a transaction of begin() is open or ended, not yet finished.
    bool transactionBegun() const { return m_begun; }
    // Whether SQLite ended that transaction on a failed statement.
    bool transactionEnded() const { return m_ended.has_value(); }

    // Runs every statement of `sql`. '?' takes the next value of
    // `positional`; ':name' takes `named[name]` (case-insensitive). The
    // rows of the last statement that returns columns go to `result` (null
    // when no statement returned columns). False with lastError() set.
    bool run(const QString &sql, const VariantList &positional,
             const QHash<QString, Variant> &named, std::shared_ptr<ClientRecordset> *result);
    bool exec(const QString &sql);
    // run() of one statement: a second one (anything past the first but
    // blanks, comments and semicolons) fails the call before anything runs.
    bool runOne(const QString &sql, const VariantList &positional, std::shared_ptr<ClientRecordset> *result);
    // runOne() handing each row to `reader` as it comes, keeping none.
    bool runOne(const QString &sql, const VariantList &positional, RowReader &reader);

    // Re-analyses the tables whose row count moved tenfold from what the
    // planner's statistics (sqlite_stat1) say, a sample of each; open() runs
    // it. Returns the tables analysed.
    QStringList refreshStatistics();
    // Whether open() should count the tables again: first use of the file in
    // this process, or the file's size moved since the last count.
    static bool statisticsMayBeStale(const QString &path);
    

    // The tables and views of the open database, for the translator; read
    // again when the schema changed.
    const SqlSchema &schema();

    // How long a statement waits for another process's write lock.
    static constexpr int kBusyTimeoutMs = 5000;
    // The wait a busy failure is told with, in Spanish, cut to hundredths
    // below a second and to whole seconds above: "0,08 segundos", "1
    // segundo", "5 segundos"; empty below a hundredth of a second.
    static QString waitText(qint64 milliseconds);
    // The longest text a value may hold, in bytes: far above any the suite
    // stores, and low enough that a query making a longer one (a filter with
    // Space(2000000000)) fails at once instead of exhausting the memory.
    static constexpr int kMaxValueBytes = 64 * 1024 * 1024;

private:
    // For its lifetime the connection gives up at once on a file another
    // process holds, for the steps that are worth no wait (the opening's,
    // the schema's read); nested ones keep it so.
    class NoWait
    {
    public:
        explicit NoWait(SqliteConnection &connection);
        ~NoWait();
        NoWait(const NoWait &) = delete;
        NoWait &operator=(const NoWait &) = delete;

    private:
        SqliteConnection &m_connection;
    };

    struct Failure
    {
        QString message; // for lastError()
        QString cause;   // for lastCause()
        bool stopped = false; // for lastFailureStopped()
    };
    // The Spanish sentence for a failure of SQLite, `writing` when the
    // statement would have written.
    Failure failureOf(int rc, bool writing) const;
    void fail(const Failure &failure);
    // A call refused before anything ran: `message`, no cause.
    bool refuse(const QString &message);
    // Refuses a write once the process has lost its hold on the file's log
    // (LogHold) or the file was moved or replaced: sets the error, tells the
    // user once, rolls back what is open.
    bool refuseLostHold();
    static int beforeCommit(void *connection);
    bool run(const QString &sql, const VariantList &positional, const QHash<QString, Variant> &named,
             std::shared_ptr<ClientRecordset> *result, RowReader *reader, bool onlyOne);
    bool runStatements(const QString &sql, const VariantList &positional, const QHash<QString, Variant> &named,
                       std::shared_ptr<ClientRecordset> *result, RowReader *reader, bool onlyOne);

    sqlite3 *m_db = nullptr;
    SqlSchema m_schema;
    sqlite3_stmt *m_schemaVersionStatement = nullptr;
    int m_schemaVersion = -1;
    QString m_path;
    QString m_error;
    QString m_cause;
    bool m_stopped = false;
    LogHold m_hold;
    bool m_holdChecked = false; // by the statement now stepping
    bool m_commitRefused = false;
    int m_noWait = 0; // NoWait scopes open
    bool m_begun = false;              // begin() without commit() or rollback() yet
    std::optional<Failure> m_ended;    // the failure on which SQLite ended it
    QElapsedTimer m_statementClock;    // since the statement now running began: a busy one's wait
};

} // namespace qv::data
