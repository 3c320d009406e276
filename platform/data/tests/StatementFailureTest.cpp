// A failure of the statement itself, not of the file, still carries a cause
// a screen can add to its own message: a trigger's RAISE text as written, a
// constraint and SQLite's lack of memory in Spanish, else SQLite's own text.
#include "DataTestSupport.h"

#include "data/SqliteConnection.h"

#include <functional>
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
        std::function<void()> arm, disarm;
    };
    const Case cases[] = {
        {"a trigger's RAISE(ROLLBACK)", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9101, 'x')", "texto de prueba"},
        {"a trigger's RAISE(ABORT)", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9102, 'x')",
         "negada por el disparador"},
        {"a key taken", "Insert Into Gerencias (GerenciaId, Gerencia) Select GerenciaId, 'x' From Gerencias Limit 1",
         "ya hay un registro con el mismo valor en Gerencias.GerenciaId"},
        {"a value missing", "Insert Into Gerencias (GerenciaId, Gerencia) Values (9103, Null)",
         "falta el valor de Gerencias.Gerencia"},
        {"a value too long", "Select zeroblob(1024 * 1024 * 64 + 1)", "un texto o un valor supera el tamaño admitido"},
        {"no memory", "Select length(randomblob(32 * 1024 * 1024))", "no hay memoria suficiente",
         [] { sqlite3_hard_heap_limit64(16 * 1024 * 1024); }, [] { sqlite3_hard_heap_limit64(0); }},
        {"SQLite's own words", "Selec 1", "near \"Selec\": syntax error"},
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
        // An ended transaction tells the same cause at its commit.
        if (!db.inTransaction()) {
            EXPECT_FALSE(db.commit());
            EXPECT_EQ(db.lastCause().toStdString(), c.cause);
        }
        EXPECT_TRUE(db.rollback()) << db.lastError().toStdString();
    }
    EXPECT_TRUE(db.exec(QStringLiteral("Select 1"))) << db.lastError().toStdString();
}

} // namespace
} // namespace qv::data::test
