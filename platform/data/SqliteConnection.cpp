// Statement execution and result reading on SQLite.
#include "data/SqliteConnection.h"
#include "data/SqlDate.h"
#include "data/SqlFunctions.h"
#include "data/SqliteFailure.h"
#include "data/SqliteFileWatch.h"
#include "data/SqliteTempFolder.h"
#include "system/DatabaseFiles.h"
#include "system/RegionalSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <strings.h>

namespace qv::data {

namespace {

struct StatementEnd
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

bool bindValue(sqlite3_stmt *st, int index, const Variant &v, QString *error)
{
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    case Variant::Type::Bool:
        return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0) == SQLITE_OK;
    case Variant::Type::Int:
        return sqlite3_bind_int64(st, index, v.toInt()) == SQLITE_OK;
    case Variant::Type::Double:
        return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
    case Variant::Type::Date: {
        const QByteArray t = formatDate(v.toDateTime()).toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case Variant::Type::String: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        *error = QStringLiteral("valor de tipo %1 no admitido como parámetro %2").arg(v.typeName()).arg(index);
        return false;
    }
}

int columnType(const char *decl, int sqliteType)
{
    const QByteArray d = QByteArray(decl ? decl : "").toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return adDate;
    if (d.contains("INT") || d.contains("BIT"))
        return adInteger;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("DEC") || d.contains("NUM") || d.contains("MONEY"))
        return adDouble;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return adVarWChar;
    switch (sqliteType) {
    case SQLITE_INTEGER: return adInteger;
    case SQLITE_FLOAT: return adDouble;
    default: return adVarWChar;
    }
}

// A text in the stored date form read where the column's type is unknown.
bool looksLikeDate(const unsigned char *s, int n)
{
    if (n != 10 && n != 19)
        return false;
    for (int i = 0; i < n; ++i) {
        const char c = char(s[i]);
        const bool digit = c >= '0' && c <= '9';
        if (i == 4 || i == 7) {
            if (c != '-')
                return false;
        } else if (i == 10) {
            if (c != ' ')
                return false;
        } else if (i == 13 || i == 16) {
            if (c != ':')
                return false;
        } else if (!digit) {
            return false;
        }
    }
    return true;
}

// What a statement does to the connection's journal or locking mode. Read
// from its text, skipping blanks and comments: only a PRAGMA that sets
// journal_mode or locking_mode counts.
enum class ModeChange { None, IntoWal, NeedsExclusive };

ModeChange modeChangeOf(sqlite3_stmt *st)
{
    const char *s = sqlite3_sql(st);
    while (s && *s) {
        if (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f') {
            ++s;
        } else if (s[0] == '-' && s[1] == '-') {
            while (*s && *s != '\n')
                ++s;
        } else if (s[0] == '/' && s[1] == '*') {
            const char *end = std::strstr(s + 2, "*/");
            s = end ? end + 2 : "";
        } else {
            break;
        }
    }
    if (!s || strncasecmp(s, "pragma", 6) != 0)
        return ModeChange::None;
    QByteArray text;
    for (const char *c = s + 6; *c && *c != ';'; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '"' && *c != '\'' && *c != '`' && *c != '[' && *c != ']')
            text.append(char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c));
    const qsizetype dot = text.indexOf('.');
    if (dot >= 0 && dot < text.indexOf('_'))
        text = text.mid(dot + 1); // a schema name
    for (const char *pragma : {"journal_mode", "locking_mode"}) {
        const QByteArray name(pragma);
        if (!text.startsWith(name) || text.size() == name.size())
            continue;
        const char next = text.at(name.size());
        if (next != '=' && next != '(')
            return ModeChange::None;
        const QByteArray value = text.mid(name.size() + 1);
        return name == "journal_mode" && value.startsWith("wal") ? ModeChange::IntoWal : ModeChange::NeedsExclusive;
    }
    return ModeChange::None;
}

// The reader that keeps a statement's rows as a record set.
class RecordsetReader final : public RowReader
{
public:
    void begin(const QList<RecordsetColumn> &columns) override { m_rows = RecordColumns(int(columns.size())); }
    void null(int column) override { m_rows.appendNull(column); }
    void integer(int column, qint64 value) override { m_rows.appendInt(column, value); }
    void real(int column, double value) override { m_rows.appendDouble(column, value); }
    void text(int column, const char *utf8, int bytes) override { m_rows.appendText(column, utf8, bytes); }
    void date(int column, const DateParts &d) override
    {
        // A local date costs a look at the system's time zone file each time
        // it is made; the dates of one result repeat, so each is made once.
        // Parts out of their range (a 60th second) keep keys of their own.
        const qint64 key = ((((qint64(d.year) * 100 + d.month) * 100 + d.day) * 100 + d.hour) * 100 + d.minute) * 100
                         + d.second;
        const auto found = m_dates.constFind(key);
        if (found != m_dates.constEnd())
            return m_rows.appendDate(column, *found);
        const QDateTime made = toDateTime(d);
        if (m_dates.size() < 100000)
            m_dates.insert(key, made);
        m_rows.appendDate(column, made);
    }
    void endRow() override { m_rows.endRow(); }

    // Once, after the last row.
    std::shared_ptr<ClientRecordset> take(QList<RecordsetColumn> columns)
    {
        return std::make_shared<ClientRecordset>(std::move(columns), std::move(m_rows));
    }

private:
    RecordColumns m_rows;
    QHash<qint64, QDateTime> m_dates;
};

// Steps `st` to its end, handing its columns and each row to `to` (when
// there is one) and settling the kinds of the columns without a declared
// type (`typed` false) from their first values. SQLite's last result code.
template <typename Reader>
int stepRows(sqlite3_stmt *st, Reader *to, QList<RecordsetColumn> &cols, const QList<bool> &typed)
{
    const int columns = int(cols.size());
    if (to)
        to->begin(cols);
    int rc;
    bool firstRow = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!to)
            continue;
        for (int c = 0; c < columns; ++c) {
            const int t = sqlite3_column_type(st, c);
            if (firstRow && !typed[c] && t != SQLITE_NULL)
                cols[c].type = columnType(nullptr, t);
            switch (t) {
            case SQLITE_NULL:
                to->null(c);
                break;
            case SQLITE_INTEGER:
                to->integer(c, qint64(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                to->real(c, sqlite3_column_double(st, c));
                break;
            default: {
                const unsigned char *s = sqlite3_column_text(st, c);
                const int n = sqlite3_column_bytes(st, c);
                DateParts d;
                if ((cols[c].type == adDate || (!typed[c] && looksLikeDate(s, n)))
                    && parseDateText(reinterpret_cast<const char *>(s), n, &d)) {
                    to->date(c, d);
                    if (!typed[c])
                        cols[c].type = adDate;
                } else {
                    to->text(c, reinterpret_cast<const char *>(s), n);
                }
            }
            }
        }
        to->endRow();
        firstRow = false;
    }
    return rc;
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString &path, bool create)
{
    close();
    m_error.clear();
    m_cause.clear();
    m_stopped = false;
    placeSqliteTempFiles();
    watchSqliteFiles();
    forgetSqliteFileTrouble();
    if (!create && !QFileInfo::exists(path)) {
        m_error = m_cause = QStringLiteral("no se encuentra la base de datos \"%1\"").arg(path);
        return false;
    }
    // A connection serves one thread at a time, so SQLite's own lock on every
    // call (a pair for each value of each row read) is left out.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr); rc != SQLITE_OK) {
        m_cause = fileFailureCause(m_db, rc, path, false);
        m_error = describeFileFailure(m_db, rc, path, false);
        m_stopped = stoppedByTheMachine(m_db, rc);
        if (m_error.isEmpty())
            m_error = m_cause = QStringLiteral("no se puede abrir la base de datos \"%1\": %2")
                                    .arg(path, statementFailureCause(m_db, rc));
        close();
        return false;
    }
    // For the output files and the dialogs, which refuse it by any name.
    qv::sys::noteDatabaseFile(path);
    // Counted before the first read: the process's lock on the file stays
    // until this connection has closed too.
    if (!m_hold.enter(m_db)) {
        m_error = LogHold::lostMessage();
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_commit_hook(m_db, &SqliteConnection::beforeCommit, this);
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    if (!registerSqlFunctions(m_db)) {
        m_error = QStringLiteral("no se pueden registrar las funciones SQL en \"%1\"").arg(path);
        close();
        return false;
    }
    m_path = path;
    if (!create) {
        // Screens write while reports read the same file: readers never
        // block the writer in WAL mode. Both steps are best-effort; a file
        // that cannot change (read-only, busy) is used as it is, without
        // waiting for another process: the statement asked for waits. The
        // pragma reads the file and joins the connection to the process's
        // hold.
        NoWait noWait(*this);
        run(QStringLiteral("PRAGMA journal_mode = WAL"), {}, {}, nullptr);
        if (statisticsMayBeStale(path))
            refreshStatistics();
        m_error.clear();
        m_cause.clear();
        m_stopped = false;
    }
    return true;
}

bool SqliteConnection::statisticsMayBeStale(const QString &path)
{
    // Counting the rows of every analysed table costs a scan of each; every
    // screen and report opens its own connection, so a process counts a file
    // again only once it has grown or shrunk by a twentieth (a tenfold change
    // of a table that matters to the planner moves the file far more).
    static QMutex mutex;
    static QHash<QString, qint64> checked;
    const qint64 size = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    QMutexLocker lock(&mutex);
    const auto it = checked.constFind(path);
    if (it != checked.constEnd() && qAbs(size - *it) * 20 <= *it)
        return false;
    checked.insert(path, size);
    return true;
}

SqliteConnection::NoWait::NoWait(SqliteConnection &connection) : m_connection(connection)
{
    if (m_connection.m_noWait++ == 0 && m_connection.m_db)
        sqlite3_busy_timeout(m_connection.m_db, 0);
}

SqliteConnection::NoWait::~NoWait()
{
    if (--m_connection.m_noWait == 0 && m_connection.m_db)
        sqlite3_busy_timeout(m_connection.m_db, kBusyTimeoutMs);
}

QStringList SqliteConnection::refreshStatistics()
{
    // A sample is enough for the planner; never wait for another process.
    NoWait noWait(*this);
    QStringList analysed;
    std::shared_ptr<ClientRecordset> stats;
    if (!run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"), {}, {}, &stats)
        || !stats || stats->recordCount() == 0)
        return analysed; // never analysed: the planner's defaults stand
    if (!run(QStringLiteral("SELECT tbl, MAX(CAST(stat AS INTEGER)) FROM sqlite_stat1 GROUP BY tbl"), {}, {}, &stats) || !stats)
        return analysed;
    QStringList stale;
    for (stats->moveFirst(); !stats->isEOF(); stats->moveNext()) {
        const QString table = stats->value(0).toText();
        const qint64 recorded = qMax<qint64>(1, stats->value(1).toInt());
        std::shared_ptr<ClientRecordset> count;
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        if (!run(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(quoted), {}, {}, &count) || !count)
            continue;
        const qint64 rows = qMax<qint64>(1, count->value(0).toInt());
        // Small tables plan well whatever the figures say.
        if (qMax(rows, recorded) >= 100 && (rows >= recorded * 10 || recorded >= rows * 10))
            stale << quoted;
    }
    if (stale.isEmpty())
        return analysed;
    exec(QStringLiteral("PRAGMA analysis_limit = 1000"));
    for (const QString &table : stale) {
        if (exec(QStringLiteral("ANALYZE \"%1\"").arg(table)))
            analysed << table;
    }
    exec(QStringLiteral("PRAGMA analysis_limit = 0"));
    m_error.clear();
    m_cause.clear();
    m_stopped = false;
    return analysed;
}

SqliteConnection::Failure SqliteConnection::failureOf(int rc, bool writing) const
{
    QString cause;
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // The time this statement waited: the busy timeout, or none where
        // SQLite gives up at once (waiting could not help: another process
        // wrote since this one read).
        const QString waited = waitText(m_statementClock.elapsed());
        cause = QStringLiteral("la base de datos \"%1\" está ocupada por otro proceso%2; %3vuelva a intentarlo")
                    .arg(m_path, waited.isEmpty() ? QString() : QStringLiteral(" desde hace más de ") + waited,
                         writing ? QStringLiteral("no se grabó nada, ") : QString());
    } else {
        cause = fileFailureCause(m_db, rc, m_path, writing);
    }
    const QString sqlite = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (cause.isEmpty())
        cause = statementFailureCause(m_db, rc);
    return {cause == sqlite ? sqlite : QStringLiteral("%1 (%2)").arg(cause, sqlite), cause, stoppedByTheMachine(m_db, rc)};
}

void SqliteConnection::fail(const Failure &failure)
{
    m_error = failure.message;
    m_cause = failure.cause;
    m_stopped = failure.stopped;
}

bool SqliteConnection::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

QString SqliteConnection::waitText(qint64 milliseconds)
{
    if (milliseconds < 10)
        return QString();
    // Cut, not rounded: the text follows "más de".
    QString figure;
    if (milliseconds < 1000) {
        figure = QStringLiteral("0%1%2")
                     .arg(qv::sys::RegionalSettings::current().decimalSeparator)
                     .arg(milliseconds / 10, 2, 10, QLatin1Char('0'));
        while (figure.endsWith(QLatin1Char('0')))
            figure.chop(1);
    } else {
        figure = QString::number(milliseconds / 1000);
    }
    return figure + (figure == QLatin1String("1") ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

bool SqliteConnection::refuse(const QString &message)
{
    m_error = message;
    m_cause.clear();
    m_stopped = false;
    return false;
}

bool SqliteConnection::begin()
{
    if (m_begun)
        return refuse(QStringLiteral("ya hay una transacción abierta"));
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_begun = true;
    return true;
}

bool SqliteConnection::commit()
{
    if (!m_begun)
        return refuse(QStringLiteral("no hay una transacción abierta"));
    // A failed commit leaves the transaction to rollback(): still open when
    // another process kept the file busy, ended when SQLite ended it.
    if (!exec(QStringLiteral("COMMIT")))
        return false;
    m_begun = false;
    return true;
}

bool SqliteConnection::rollback()
{
    if (!m_begun)
        return refuse(QStringLiteral("no hay una transacción abierta"));
    m_begun = false;
    // SQLite rolled it back already; the failure that ended it stays told.
    if (m_ended) {
        m_ended.reset();
        return true;
    }
    return exec(QStringLiteral("ROLLBACK"));
}

int SqliteConnection::beforeCommit(void *connection)
{
    auto *self = static_cast<SqliteConnection *>(connection);
    if (self->m_holdChecked || (self->m_hold.held() && !self->fileMoved()))
        return 0;
    self->m_commitRefused = true;
    return 1; // SQLite turns the commit into a rollback
}

bool SqliteConnection::refuseLostHold()
{
    m_commitRefused = false;
    m_error = LogHold::lostMessage();
    m_cause.clear(); // told to the user just below, once
    m_stopped = false;
    m_hold.tellLost();
    return false;
}

bool SqliteConnection::fileMoved() const
{
    int moved = 0;
    return m_db && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

const SqlSchema &SqliteConnection::schema()
{
    // Asked before every translated text: prepared once. Never waits for a
    // file another process holds: the statement it is read for waits, once.
    // A version that cannot be read leaves the text translated without the
    // schema (the same query, its comparisons by the per-row functions) and
    // the schema to be read at the next text.
    NoWait noWait(*this);
    int version = -1;
    if (m_db && !m_schemaVersionStatement)
        sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_schemaVersionStatement, nullptr);
    if (m_schemaVersionStatement) {
        if (sqlite3_step(m_schemaVersionStatement) == SQLITE_ROW)
            version = sqlite3_column_int(m_schemaVersionStatement, 0);
        sqlite3_reset(m_schemaVersionStatement);
    }
    if (version < 0) {
        m_schema = SqlSchema();
        m_schemaVersion = -1;
    } else if (version != m_schemaVersion) {
        m_schema = SqlSchema::read(m_db);
        // One read that failed halfway (another process took the file) is
        // read again next time.
        m_schemaVersion = m_schema.isEmpty() ? -1 : version;
    }
    return m_schema;
}

void SqliteConnection::close()
{
    sqlite3_finalize(m_schemaVersionStatement);
    m_schemaVersionStatement = nullptr;
    if (m_db) {
        // Another file under the name (a backup put back) shares this log by
        // its name with whoever opens it: a checkpoint at close would copy
        // the log into the file that was moved away and delete it under them.
        if (fileMoved() && QFileInfo::exists(m_path))
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        m_hold.close(m_db);
    }
    m_db = nullptr;
    m_begun = false;
    m_ended.reset();
    m_schema = SqlSchema();
    m_schemaVersion = -1;
    m_path.clear();
}

bool SqliteConnection::exec(const QString &sql)
{
    return run(sql, {}, {}, nullptr);
}

bool SqliteConnection::runOne(const QString &sql, const VariantList &positional,
                              std::shared_ptr<ClientRecordset> *result)
{
    return run(sql, positional, {}, result, nullptr, true);
}

bool SqliteConnection::runOne(const QString &sql, const VariantList &positional, RowReader &reader)
{
    return run(sql, positional, {}, nullptr, &reader, true);
}

bool SqliteConnection::run(const QString &sql, const VariantList &positional,
                           const QHash<QString, Variant> &named, std::shared_ptr<ClientRecordset> *result)
{
    return run(sql, positional, named, result, nullptr, false);
}

bool SqliteConnection::run(const QString &sql, const VariantList &positional, const QHash<QString, Variant> &named,
                           std::shared_ptr<ClientRecordset> *result, RowReader *reader, bool onlyOne)
{
    if (m_ended) {
        if (result)
            result->reset();
        fail(*m_ended);
        return false;
    }
    const bool open = m_begun && inTransaction();
    if (runStatements(sql, positional, named, result, reader, onlyOne))
        return true;
    // Whatever the failure, SQLite may have rolled the whole transaction
    // back; its being in autocommit again is the one sure sign. Every later
    // statement would otherwise commit on its own, outside the transaction.
    if (open && !inTransaction())
        m_ended = Failure{m_error, m_cause};
    return false;
}

bool SqliteConnection::runStatements(const QString &sql, const VariantList &positional,
                                     const QHash<QString, Variant> &named, std::shared_ptr<ClientRecordset> *result,
                                     RowReader *reader, bool onlyOne)
{
    m_error.clear();
    m_cause.clear();
    m_stopped = false;
    if (result)
        result->reset();
    if (!m_db) {
        m_error = QStringLiteral("no hay una base de datos abierta");
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = utf8.constData();
    const char *end = tail + utf8.size();
    int nextPositional = 0;
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        m_statementClock.start();
        // What the file layer notes from here on is this statement's.
        forgetSqliteFileTrouble();
        if (const int prc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail); prc != SQLITE_OK) {
            fail(failureOf(prc, false));
            return false;
        }
        if (!st)
            continue; // blanks or a lone ';'
        // Finalized however the statement ends, a reader's lack of memory
        // included: a statement left open keeps its read transaction, and
        // the file's log could never be checkpointed while the process runs.
        std::unique_ptr<sqlite3_stmt, StatementEnd> statement(st);
        // Only blanks, comments and semicolons may follow, before anything
        // runs; what does not compile there is something, too.
        for (const char *rest = tail; onlyOne && rest < end;) {
            sqlite3_stmt *next = nullptr;
            const char *before = rest;
            const int rc = sqlite3_prepare_v2(m_db, rest, int(end - rest), &next, &rest);
            if (next || rc != SQLITE_OK) {
                sqlite3_finalize(next);
                m_error = QStringLiteral("el texto lleva más de una sentencia; no se ejecutó ninguna");
                return false;
            }
            if (rest == before)
                break;
        }
        // A write transaction begins only while the process still holds the
        // file's log and the file is still under its name; one begun earlier
        // is checked again as it commits. A statement that commits what it
        // began was checked just now.
        m_holdChecked = false;
        const bool writing = !sqlite3_stmt_readonly(st) || sqlite3_txn_state(m_db, nullptr) == SQLITE_TXN_WRITE;
        if (!sqlite3_stmt_readonly(st) && sqlite3_txn_state(m_db, nullptr) != SQLITE_TXN_WRITE) {
            if (!m_hold.held() || fileMoved()) {
                statement.reset();
                return refuseLostHold();
            }
            m_holdChecked = true;
        }
        const ModeChange modeChange = modeChangeOf(st);
        if (modeChange == ModeChange::NeedsExclusive)
            m_hold.yieldLock();
        const int params = sqlite3_bind_parameter_count(st);
        for (int p = 1; p <= params; ++p) {
            const char *pname = sqlite3_bind_parameter_name(st, p);
            Variant v;
            if (!pname || pname[0] == '?') {
                if (nextPositional >= positional.size()) {
                    m_error = QStringLiteral("faltan valores: la consulta pide más de %1").arg(positional.size());
                    return false;
                }
                v = positional[nextPositional++];
            } else {
                const QString key = QString::fromUtf8(pname + 1).toLower();
                if (!named.contains(key)) {
                    m_error = QStringLiteral("falta el valor de \"%1\"").arg(QString::fromUtf8(pname));
                    return false;
                }
                v = named.value(key);
            }
            if (!bindValue(st, p, v, &m_error)) {
                if (m_error.isEmpty())
                    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
                return false;
            }
        }
        const int columns = sqlite3_column_count(st);
        QList<RecordsetColumn> cols;
        QList<bool> typed(columns, false);
        for (int c = 0; c < columns; ++c) {
            const char *decl = sqlite3_column_decltype(st, c);
            cols.append({QString::fromUtf8(sqlite3_column_name(st, c)), columnType(decl, SQLITE_NULL), 0});
            typed[c] = decl != nullptr;
        }
        // The record set's reader is called directly, without a virtual call
        // a cell.
        RecordsetReader records;
        const int rc = result ? stepRows(st, columns > 0 ? &records : nullptr, cols, typed)
                              : stepRows(st, columns > 0 ? reader : nullptr, cols, typed);
        // Said before join() runs statements of its own on the connection.
        const Failure failure = rc != SQLITE_DONE ? failureOf(rc, writing) : Failure();
        if (modeChange != ModeChange::None)
            m_hold.join(m_db);
        if (rc != SQLITE_DONE) {
            fail(failure);
            statement.reset();
            m_holdChecked = false;
            return m_commitRefused ? refuseLostHold() : false;
        }
        statement.reset();
        m_holdChecked = false;
        if (result && columns > 0)
            *result = records.take(std::move(cols));
    }
    return true;
}

} // namespace qv::data
