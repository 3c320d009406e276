// A failure of the statement itself, not of the file, still carries a cause
// a screen can add to its own message: a trigger's RAISE text as written, a
// constraint and SQLite's lack of memory in Spanish, else SQLite's own text.
// Of these only the lack of memory is the machine's: the same call may well
// succeed later, where the others fail again for what they ask.
#include "DataTestSupport.h"

#include "data/SqliteConnection.h"

#include <functional>
#include <new>
#include <sqlite3.h>

namespace qv::data::test {
namespace {

class StatementFailure : public DemoDatabase
{
};

TEST_F(StatementFailure, CarriesItsCause)
{
    m_proc.reset();
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral(
        "Create Trigger detener Before Insert On Gerencias When New.GerenciaId = 9101 "
        "Begin Select Raise(Rollback, 'texto de prueba'); End; "
        "Create Trigger negar Before Insert On Gerencias When New.GerenciaId = 9102 "
        "Begin Select Raise(Abort, 'negada por el disparador'); End")))
        << db.lastError().toStdString();
    struct Case
    {
        const char *what;
        const char *statement;
        const char *cause;
        bool stopped = false; // by the machine
        std::function<void()> arm, disarm;
    };
    const auto heapLimit = [] { sqlite3_hard_heap_limit64(16 * 1024 * 1024); };
    const auto noHeapLimit = [] { sqlite3_hard_heap_limit64(0); };
    const Case cases[] = {
        {"a trigger's RAISE(ROLLBACK)", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9101, 'x')", "texto de prueba"},
        {"a trigger's RAISE(ABORT)", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9102, 'x')",
         "negada por el disparador"},
        {"a key taken", "Insert Into Gerencias (GerenciaId, Gerencia) Select GerenciaId, 'x' From Gerencias Limit 1",
         "ya hay un registro con el mismo valor en Gerencias.GerenciaId"},
        {"a value missing", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9103, Null)",
         "falta el valor de Gerencias.Gerencia"},
        {"a value too long", "Select zeroblob(1024 * 1024 * 64 + 1)", "un texto o un valor supera el tamaño admitido"},
        {"no memory", "Select length(randomblob(32 * 1024 * 1024))", "no hay memoria suficiente", true, heapLimit,
         noHeapLimit},
        {"SQLite's own words", "Selec 1", "near \"Selec\": syntax error"},
        {"a missing table", "Select * From NoHayTal", "no such table: NoHayTal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db.begin()) << db.lastError().toStdString();
        if (c.arm)
            c.arm();
        EXPECT_FALSE(db.exec(QString::fromUtf8(c.statement)));
        if (c.disarm)
            c.disarm();
        EXPECT_EQ(db.lastCause().toStdString(), c.cause);
        EXPECT_TRUE(db.lastError().startsWith(QString::fromUtf8(c.cause))) << db.lastError().toStdString();
        EXPECT_EQ(db.lastFailureStopped(), c.stopped);
        // An ended transaction tells the same cause at its commit.
        if (!db.inTransaction()) {
            EXPECT_FALSE(db.commit());
            EXPECT_EQ(db.lastCause().toStdString(), c.cause);
            EXPECT_EQ(db.lastFailureStopped(), c.stopped);
        }
        EXPECT_TRUE(db.rollback()) << db.lastError().toStdString();
    }
    EXPECT_TRUE(db.exec(QStringLiteral("Select 1"))) << db.lastError().toStdString();
}

// What a report's query tells its caller through the data-access object: a
// query refused for what it says, before SQLite runs it or by SQLite, is
// not stopped; one the machine stopped is, with its cause in Spanish.
TEST_F(StatementFailure, OnlyTheMachinesFailuresAreStopped)
{
    const struct
    {
        const char *what;
        const char *query;
        bool stopped;
        bool withHeapLimit = false;
    } cases[] = {
        {"refused by the translator", "Select * From Gerencias Where GerenciaId In (", false},
        {"more than one statement", "Select 1; Select 2", false},
        {"a missing column", "Select NoHayTal From Gerencias", false},
        {"no memory", "Select Len(Space(30000000)) As n", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withHeapLimit)
            sqlite3_hard_heap_limit64(16 * 1024 * 1024);
        const auto rows = m_proc->getData(QStringLiteral("QVS"), QString::fromUtf8(c.query), Variant(),
                                          KDProcedure::CommandText);
        sqlite3_hard_heap_limit64(0);
        EXPECT_FALSE(rows);
        EXPECT_TRUE(m_proc->lastCallFailed());
        EXPECT_EQ(m_proc->get(QStringLiteral("LastCallStopped")).toBool(), c.stopped) << m_proc->errDescription().toStdString();
        if (c.stopped) {
            EXPECT_EQ(m_proc->failureCause().toStdString(), "no hay memoria suficiente");
        }
    }
}

// A reader that runs out of memory part way through the rows (a record set
// growing past what the process may take) leaves no statement running: one
// left open would hold its read transaction, so the file's log could never be
// checkpointed while the menu window stays open.
TEST_F(StatementFailure, AReaderOutOfMemoryLeavesNoStatementRunning)
{
    struct Thirsty : RowReader
    {
        int rows = 0;
        void begin(const QList<RecordsetColumn> &) override {}
        void null(int) override {}
        void integer(int, qint64) override {}
        void real(int, double) override {}
        void text(int, const char *, int) override {}
        void date(int, const DateParts &) override {}
        void endRow() override
        {
            if (++rows == 2)
                throw std::bad_alloc();
        }
    };
    m_proc.reset();
    SqliteConnection db;
    ASSERT_TRUE(db.open(m_path)) << db.lastError().toStdString();
    Thirsty reader;
    EXPECT_THROW(db.runOne(QStringLiteral("Select GerenciaId From Gerencias"), {}, reader), std::bad_alloc);
    ASSERT_EQ(reader.rows, 2);
    for (sqlite3_stmt *st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
        EXPECT_FALSE(sqlite3_stmt_busy(st)) << sqlite3_sql(st);
    EXPECT_TRUE(db.exec(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9201, 'x')")))
        << db.lastError().toStdString();
}

} // namespace
} // namespace qv::data::test
