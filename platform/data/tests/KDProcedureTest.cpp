// The data-access component through its automation members: failure kept
// apart from emptiness, stored procedures with their parameter lists,
// transactions, the choice of database, and the host's sql command.
#include "DataTestSupport.h"

#include "data/DatabaseLocator.h"
#include "data/SqlQuote.h"
#include "data/SqliteConnection.h"

#include "automation/ClassRegistry.h"
#include "system/SettingsStore.h"

#include "Commands.h"

#include <QDate>
#include <QFile>
#include <cstdio>
#include <unistd.h>

using namespace qv;
using namespace qv::data;
using namespace qv::data::test;

namespace {

// The 35 values that ObservacionesSeguimiento_Add and _Update take, in the order of their
// parameters. The position is all that ties a value to its parameter: the last two are the user
// and the date, and tests change or drop the last one by its place. The text '30/06/2009' is given
// day first on purpose, to be stored as a date.
VariantList observationValues(double id, const QString &title)
{
    return {id, QStringLiteral("OS-%1").arg(id), QStringLiteral("2009001"), QStringLiteral("Auditoría Integral Sucursal Río Cuarto"),
            QDateTime(QDate(2009, 3, 20), QTime()), 1, 2, 2009, 1, 1, 1, 1, 1, 9, title,
            QStringLiteral("Descripción"), QStringLiteral("Comentario del auditor"), QStringLiteral(""), QStringLiteral("Consecuencia"),
            1, 2, 1, 3, QStringLiteral("30/06/2009"), QDateTime(QDate(1900, 1, 1), QTime()), QStringLiteral("A003"),
            QStringLiteral("E100"), 1, 0.0, 0, 2, 1, true, QStringLiteral("lgimenez"), QStringLiteral("2009-06-01")};
}

// Runs against the demo database through m_proc. Calls are made both by automation name, with call
// and get, and by the C++ methods, so the two ways in are held to the same behaviour.
class Component : public DemoDatabase
{
protected:
    // Runs a stored procedure by name. The list is wrapped in a Variant so that it arrives as one
    // argument, the parameter list, and is not spread over the call's own arguments. The 4 goes
    // with a procedure's name, where a command text has 1.
    bool execute(const QString &name, const VariantList &values)
    {
        return m_proc->call(QStringLiteral("Execute"), {QStringLiteral("QVS"), name, Variant(values), 0, 4, 0}).toBool();
    }
    qint64 count(const QString &text) { return scalar(text).toInt(); }
};

// The object comes from the registry and is used by member names alone, the recordset it returns
// included, so a member missing from the automation side shows here.
TEST_F(Component, IsCreatedByItsClassName)
{
    ObjectPtr p = ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    ASSERT_TRUE(p);
    const Variant rs = p->call(QStringLiteral("GetData"), {QStringLiteral("Quovant"), QStringLiteral("Select * From Riesgos"), Variant(), true, 0, 1, 0});
    ASSERT_TRUE(rs.isObject());
    EXPECT_EQ(rs.toObject()->get(QStringLiteral("RecordCount")).toInt(), 4);
}

// An empty result gives no recordset, just as a failure does. LastCallFailed is what tells them
// apart.
TEST_F(Component, NoRowsIsNothingWithoutError)
{
    EXPECT_FALSE(query(QStringLiteral("Select * From Riesgos Where RiesgoId = 99")));
    EXPECT_FALSE(m_proc->get(QStringLiteral("LastCallFailed")).toBool());
    EXPECT_EQ(m_proc->get(QStringLiteral("ErrDescription")).toString(), QString());
}

TEST_F(Component, FailureIsNothingWithItsDescription)
{
    EXPECT_FALSE(query(QStringLiteral("Select * From TablaQueNoExiste")));
    EXPECT_TRUE(m_proc->lastCallFailed());
    EXPECT_TRUE(m_proc->get(QStringLiteral("ErrDescription")).toString().contains(QStringLiteral("TablaQueNoExiste")));
    EXPECT_TRUE(m_proc->get(QStringLiteral("LastCallFailed")).toBool());
    // A good call clears the flag; the text of the last failure stays.
    EXPECT_TRUE(query(QStringLiteral("Select * From Riesgos")));
    // Since the description outlives the failure, a caller must look at the flag first: a text in
    // ErrDescription does not mean that the last call failed.
    EXPECT_FALSE(m_proc->get(QStringLiteral("LastCallFailed")).toBool());
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("TablaQueNoExiste")));
}

// The message quotes the function as the query wrote it, with its parenthesis, so the person can
// find it in the text.
TEST_F(Component, UntranslatableConstructNamesItself)
{
    EXPECT_FALSE(query(QStringLiteral("Select Soundex(Riesgo) From Riesgos")));
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("Soundex(")));
}

TEST_F(Component, QuotedTextCannotEndTheLiteral)
{
    // Each quote inside is doubled and the whole is wrapped in quotes; a null string gives an
    // empty literal, not a Null.
    EXPECT_EQ(quoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(quoted(QString()), QStringLiteral("''"));
    // The text becomes 'x'' Or ''1'' = ''1', a single literal equal to no employee's name. Put in
    // without doubling, the condition would hold for each row.
    EXPECT_FALSE(query(QStringLiteral("Select * From Empleados Where Empleado = ") + quoted(QStringLiteral("x' Or '1' = '1"))));
    // Nothing found and no failure: the statement was well formed, and the empty answer comes from
    // the comparison.
    EXPECT_FALSE(m_proc->lastCallFailed());
}

// The values fill the question marks in order; here the only one takes 2, the number of the risk
// Medio.
TEST_F(Component, ParametersBindByPosition)
{
    const Variant rs = m_proc->call(QStringLiteral("GetData"), {QStringLiteral("Quovant"), QStringLiteral("Select Riesgo From Riesgos Where RiesgoId = ?"), Variant(VariantList{2}), true, 0, 1, 0});
    ASSERT_TRUE(rs.isObject());
    EXPECT_EQ(std::dynamic_pointer_cast<Recordset>(rs.toObject())->value(0).toString(), QStringLiteral("Medio"));
}

// Adds a row and updates it through the procedures, then reads both back. What is checked is where
// each value lands and as what type, not only that the calls succeed.
TEST_F(Component, ProcedureWritesItsRowWithUserAndDate)
{
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimiento_Add"), observationValues(100, QStringLiteral("Nueva observación")))) << m_proc->errDescription().toStdString();
    RecordsetPtr rs = query(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 100"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(QStringLiteral("Usuario")).toString(), QStringLiteral("lgimenez"));
    EXPECT_EQ(rs->value(QStringLiteral("FechaAlta")).toDateTime().date(), QDate(2009, 6, 1));
    // Given as the text '30/06/2009' and read back as 30 June: the day comes first.
    EXPECT_EQ(rs->value(QStringLiteral("CorreccionEstimada")).toDateTime().date(), QDate(2009, 6, 30));
    EXPECT_EQ(rs->value(QStringLiteral("Observacion")).toString(), QStringLiteral("Nueva observación"));
    EXPECT_EQ(rs->value(QStringLiteral("IsEnabled")).toInt(), 1);

    VariantList update = observationValues(100, QStringLiteral("Observación corregida"));
    // Index 34 is the last value, the date. The Add procedure stores it in FechaAlta and the
    // Update one in FechaModificacion.
    update[34] = QStringLiteral("2009-06-15");
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimiento_Update"), update));
    rs = query(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 100"));
    EXPECT_EQ(rs->value(QStringLiteral("Observacion")).toString(), QStringLiteral("Observación corregida"));
    EXPECT_EQ(rs->value(QStringLiteral("FechaModificacion")).toDateTime().date(), QDate(2009, 6, 15));
}

TEST_F(Component, ProcedureOneValueShortFailsAndWritesNothing)
{
    VariantList values = observationValues(101, QStringLiteral("Incompleta"));
    // Leaves 34 values where the procedure takes 35. The message must give both numbers, and the
    // count below shows that no row was written with a value missing.
    values.removeLast();
    EXPECT_FALSE(execute(QStringLiteral("ObservacionesSeguimiento_Add"), values));
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("35")));
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("34")));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId = 101")), 0);
    // A name with no definition fails the call too, and the message says which name it was.
    EXPECT_FALSE(execute(QStringLiteral("NoExiste_Add"), {1}));
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("NoExiste_Add")));
}

TEST_F(Component, FailingProcedureLeavesNothingHalfDone)
{
    // The same key twice: the insert fails and the call reports it.
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimientoAcciones_Add"), {3.0, 9, QStringLiteral("Acción"), QStringLiteral(""), QStringLiteral("u"), QStringLiteral("2009-06-01")}));
    // The values are those of the call above, which succeeded, so the row already stored is what
    // makes this one fail.
    EXPECT_FALSE(execute(QStringLiteral("ObservacionesSeguimientoAcciones_Add"), {3.0, 9, QStringLiteral("Acción"), QStringLiteral(""), QStringLiteral("u"), QStringLiteral("2009-06-01")}));
    EXPECT_FALSE(m_proc->errDescription().isEmpty());
}

// A body is written whole or not at all: one failing at its second statement
// leaves nothing of its first, alone or inside the caller's transaction,
// whose own earlier work stays.
TEST_F(Component, ABodyFailingAtItsSecondStatementLeavesNothingOfItsFirst)
{
    const QString file = m_dir.filePath(QStringLiteral("procedures.sql"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two procedures in the format of the procedures file: a header comment with the name and
        // parameters, then the body up to the next header. RiesgoDoble_Add inserts the same key
        // twice, so its second statement fails after its first has succeeded.
        f.write("-- @procedure Riesgo_Add(Id)\n"
                "Insert Into Riesgos (RiesgoId, Riesgo) Values (:Id, 'uno');\n\n"
                "-- @procedure RiesgoDoble_Add(Id)\n"
                "Insert Into Riesgos (RiesgoId, Riesgo) Values (:Id, 'uno');\n"
                "Insert Into Riesgos (RiesgoId, Riesgo) Values (:Id, 'dos');\n");
    }
    // Points the component at the test's own file while in scope. A failed ASSERT returns from the
    // test at once, and the destructor still clears the variable, so the tests that follow do not
    // look for their procedures in this file.
    struct ProceduresScope
    {
        explicit ProceduresScope(const QString &path) { qputenv("QUOVANT_PROCEDURES", QFile::encodeName(path)); }
        ~ProceduresScope() { qunsetenv("QUOVANT_PROCEDURES"); }
    } scope(file);
    // How many risks have this number: 0 or 1, as the number is the table's key.
    const auto rows = [this](int id) {
        return count(QStringLiteral("Select Count(*) From Riesgos Where RiesgoId = %1").arg(id));
    };
    // Outside a transaction: the first insert of 901 must be undone although it succeeded.
    EXPECT_FALSE(execute(QStringLiteral("RiesgoDoble_Add"), {901}));
    EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("RiesgoDoble_Add"))) << m_proc->errDescription().toStdString();
    EXPECT_EQ(rows(901), 0);

    // Inside the caller's transaction the body must undo its own work alone. 902 is written first,
    // then 903 fails at its second statement: 903 must be gone, 902 still there, and the
    // transaction still open, or the commit below would fail.
    ASSERT_TRUE(m_proc->beginTransaction(QStringLiteral("QVS")));
    ASSERT_TRUE(execute(QStringLiteral("Riesgo_Add"), {902})) << m_proc->errDescription().toStdString();
    EXPECT_FALSE(execute(QStringLiteral("RiesgoDoble_Add"), {903}));
    EXPECT_EQ(rows(903), 0);
    EXPECT_EQ(rows(902), 1);
    ASSERT_TRUE(m_proc->commitTransaction()) << m_proc->errDescription().toStdString();
    // Counted again after the commit, since the rows seen before it could still have been lost or
    // brought back.
    EXPECT_EQ(rows(902), 1);
    EXPECT_EQ(rows(903), 0);
}

// The procedure has two definitions under one name, and the number of values given chooses between
// them: six leave out the action's code, seven include it after the two key values.
TEST_F(Component, ActionLogTakesSixAndSevenValues)
{
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimientoAcciones_Add"),
                        {1.0, 1, QStringLiteral("Pendiente"), QStringLiteral("Comentario"), QStringLiteral("lgimenez"), QStringLiteral("2009-06-01")}));
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimientoAcciones_Add"),
                        {1.0, 2, QStringLiteral("EXT"), QStringLiteral("Prórroga"), QStringLiteral("La Acción no Tiene Comentarios Asociados"), QStringLiteral("rnunez"), QStringLiteral("2009-06-02")}));
    RecordsetPtr rs = query(QStringLiteral("Select * From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = 1 Order By AccionId"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 2);
    // The first row was written by the six-value form, which has no code to store, so the column
    // is Null rather than an empty text.
    EXPECT_TRUE(rs->value(QStringLiteral("AccionCode")).isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("AccionCode")).toString(), QStringLiteral("EXT"));
    EXPECT_EQ(rs->value(QStringLiteral("Accion")).toString(), QStringLiteral("Prórroga"));
    EXPECT_EQ(rs->value(QStringLiteral("Usuario")).toString(), QStringLiteral("rnunez"));
    // The way the next action number is found: the highest is 2, so 3. Coalesce makes it 1 for an
    // observation with no actions yet, where Max gives Null.
    EXPECT_EQ(count(QStringLiteral("Select (Coalesce(Max(AccionId),0)+1) As AccionId From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = 1")), 3);
}

// Copies a stored observation into the history and reads it back through the view, found by its
// own number and the snapshot's.
TEST_F(Component, HistorySnapshotTakesTheThirtySevenValuesOfTheRow)
{
    RecordsetPtr row = query(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 5"));
    ASSERT_TRUE(row);
    // The row's number and the snapshot's come first. The loop starts at column 1 because column
    // 0, the number, is already there.
    VariantList values{5.0, 20090601};
    for (int c = 1; c < row->fieldCount(); ++c)
        values << row->value(c);
    // 2 values and the 35 columns after the first. A column added to the table breaks this count
    // before it can shift the values against the procedure's parameters.
    ASSERT_EQ(values.size(), 37);
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimientoHistorico_Add"), values)) << m_proc->errDescription().toStdString();
    RecordsetPtr snap = query(QStringLiteral("Select * From V_ObservacionesSeguimiento Where ObservacionSeguimientoId = 5 And HistoricoId = 20090601"));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->value(QStringLiteral("ObservacionRelacionId")).toInt(), 1);
    EXPECT_EQ(snap->value(QStringLiteral("Observacion")), row->value(QStringLiteral("Observacion")));
}

TEST_F(Component, RelatedObservationsOfAMainOne)
{
    // Observation 1 is a main one with two related to it, the first of them 5.
    const Variant rs = m_proc->call(QStringLiteral("GetData"), {QStringLiteral("Quovant"), QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"), Variant(VariantList{1.0}), true, 0, 4, 0});
    ASSERT_TRUE(rs.isObject()) << m_proc->errDescription().toStdString();
    auto set = std::dynamic_pointer_cast<Recordset>(rs.toObject());
    EXPECT_EQ(set->recordCount(), 2);
    EXPECT_EQ(set->value(QStringLiteral("ObservacionSeguimientoId")).toInt(), 5);
    // From a related one: the main observation and the other related one.
    auto fromRelated = m_proc->getData(QStringLiteral("Quovant"), QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"), Variant(VariantList{5}), KDProcedure::CommandStoredProcedure);
    ASSERT_TRUE(fromRelated);
    EXPECT_EQ(fromRelated->recordCount(), 2);
    // Observation 2 has no relations: no recordset, and no failure either.
    EXPECT_FALSE(m_proc->getData(QStringLiteral("Quovant"), QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"), Variant(VariantList{2}), KDProcedure::CommandStoredProcedure));
    EXPECT_FALSE(m_proc->lastCallFailed());
}

// Checks the report's figures against each other rather than against fixed numbers. The three
// values are the entity and the two ends of the period, with dates as yyyymmdd.
TEST_F(Component, StockReportProcedureGivesOneRowPerFeasibility)
{
    auto rs = m_proc->getData(QStringLiteral("Quovant"), QStringLiteral("V_Informe0662"),
                              Variant(VariantList{QStringLiteral("1"), QStringLiteral("20090101"), QStringLiteral("20091231")}),
                              KDProcedure::CommandStoredProcedure);
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    EXPECT_EQ(rs->recordCount(), 4);
    qint64 stock = 0;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        for (int g = 0; g < 4; ++g) {
            // Builds the column's name from the kind of figure and the group: "99" and 0 give
            // T99R00, "02" and 3 give T02R03.
            auto figure = [&](const char *kind) { return rs->value(QStringLiteral("T%1R0%2").arg(QLatin1String(kind)).arg(g)); };
            ASSERT_FALSE(figure("99").isNull());
            // The closing stock is the opening one with the entries and exits.
            EXPECT_EQ(figure("99").toInt(), figure("01").toInt() + figure("02").toInt() - figure("03").toInt()) << g;
            stock += figure("99").toInt();
        }
    // With all figures at zero the sum above would hold too; this shows that there was something
    // to add.
    EXPECT_GT(stock, 0);
    // No entity: no figures at all rather than every entity's.
    EXPECT_FALSE(m_proc->getData(QStringLiteral("Quovant"), QStringLiteral("V_Informe0662"),
                                 Variant(VariantList{QStringLiteral(" "), QStringLiteral("20090101"), QStringLiteral("20091231")}),
                                 KDProcedure::CommandStoredProcedure));
    EXPECT_FALSE(m_proc->lastCallFailed());
}

// Two transactions over the same procedures: one rolled back, with rows in two tables, and one
// committed.
TEST_F(Component, RolledBackTransactionLeavesNothing)
{
    ASSERT_TRUE(m_proc->call(QStringLiteral("BeginTrans"), {QStringLiteral("QVS")}).toBool());
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimiento_Add"), observationValues(200, QStringLiteral("A"))));
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimientoRecomendaciones_Add"), {200.0, 1, 1, QStringLiteral("Recomendación"), QStringLiteral("u"), QStringLiteral("2009-06-01")}));
    // Within the transaction its own row can be read, so the zero after the rollback is the
    // rollback's doing and not an insert that never happened.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId = 200")), 1);
    ASSERT_TRUE(m_proc->call(QStringLiteral("RollbackTrans")).toBool());
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId = 200")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId = 200")), 0);

    ASSERT_TRUE(m_proc->beginTransaction(QStringLiteral("QVS")));
    ASSERT_TRUE(execute(QStringLiteral("ObservacionesSeguimiento_Add"), observationValues(201, QStringLiteral("B"))));
    ASSERT_TRUE(m_proc->commitTransaction());
    KDProcedure other;
    // Read through a second component, which did not start the transaction.
    EXPECT_TRUE(other.getData(QStringLiteral("QVS"), QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 201"), Variant(), 1));
    // The transaction ended with the first commit, so there is none left and the call says so.
    EXPECT_FALSE(m_proc->commitTransaction());
}

// T-SQL lets Delete go without From and SQLite does not, so the statement runs only if the
// translation supplies it.
TEST_F(Component, DeleteWithoutFromAndUpdateThroughExecute)
{
    const auto before = count(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAtributos"));
    // Exactly one row has to match, as the count after the deletion is compared with one less than
    // before.
    ASSERT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = 1")), 1);
    EXPECT_TRUE(m_proc->call(QStringLiteral("Execute"), {QStringLiteral("Quovant"), QStringLiteral("Delete ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = 1"), Variant(), 0, 1, 0}).toBool());
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAtributos")), before - 1);
    EXPECT_FALSE(m_proc->call(QStringLiteral("Execute"), {QStringLiteral("Quovant"), QStringLiteral("Update NoExiste Set a = 1"), Variant(), 0, 1, 0}).toBool());
}

// A command text is one statement: a second one, however it is attached,
// fails the call and runs nothing, not even the first.
TEST_F(Component, ACommandTextRunsOneStatementOnly)
{
    const qint64 observations = count(QStringLiteral("Select Count(*) From AuditoriasObservaciones"));
    const qint64 risks = count(QStringLiteral("Select Count(*) From Riesgos"));
    // With an empty table, an unchanged count would prove nothing.
    ASSERT_GT(observations, 0);
    // The second statement comes after a semicolon with a blank, without one, between comments,
    // and with a trailing comment. The last case pairs a good Update with a statement that would
    // fail, to show that the first is not run before the second is looked at.
    const struct
    {
        const char *text;
        // A mark for the loop below, which sends 1 through GetData and -1 through Execute. The -1
        // is not passed on: Execute still gets 1, a command text.
        int commandType; // GetData 1, Execute -1
    } stacked[] = {
        {"Select * From AuditoriasHeader Where AuditoriaId = '2009001'; DELETE FROM AuditoriasObservaciones; --", 1},
        {"Select * From AuditoriasHeader Where AuditoriaId = '2009001';DELETE FROM AuditoriasObservaciones", 1},
        {"Select * From AuditoriasHeader /* a */ ; /* b */ Delete From AuditoriasObservaciones", 1},
        {"Delete From Riesgos Where RiesgoId = 1; Delete From AuditoriasObservaciones", -1},
        {"Update Riesgos Set Riesgo = 'x'; Delete From TablaQueNoExiste", -1},
    };
    for (const auto &c : stacked) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.commandType == 1) {
            EXPECT_FALSE(query(text));
        } else {
            EXPECT_FALSE(m_proc->call(QStringLiteral("Execute"), {QStringLiteral("Quovant"), text, Variant(), 0, 1, 0}).toBool());
        }
        EXPECT_TRUE(m_proc->lastCallFailed());
        EXPECT_TRUE(m_proc->errDescription().contains(QStringLiteral("más de una sentencia"))) << m_proc->errDescription().toStdString();
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From AuditoriasObservaciones")), observations);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From Riesgos")), risks);
        // An Update leaves the number of rows as it was, so the counts above would miss it; the
        // value it would have written is looked for instead.
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From Riesgos Where Riesgo = 'x'")), 0);
    }
    // One statement with what may follow it: semicolons, blanks, comments.
    for (const char *one : {"Select * From Riesgos;", "Select * From Riesgos ;  ;\n", "Select * From Riesgos -- fin",
                            "Select * From Riesgos; /* fin */", "Select * From Riesgos Where Riesgo <> ';'"}) {
        SCOPED_TRACE(one);
        // In the last text the semicolon is inside a literal and ends nothing. The texts must find
        // rows, since an empty result would give no recordset.
        EXPECT_TRUE(query(QString::fromUtf8(one))) << m_proc->errDescription().toStdString();
    }
}

// The order of choice: the environment variable, then the user's map from names to files, then the
// demo. The steps build on each other, each adding the source that goes before the last.
TEST(DatabaseChoice, EnvironmentThenUserMapThenDemo)
{
    QTemporaryDir config;
    // A settings folder of the test's own, so the map of the person running it is neither read nor
    // changed.
    sys::SettingsStore::setFolder(config.path());
    // The variable wins over the map, so one left in the environment would hide the rest of the
    // choice.
    qunsetenv("QUOVANT_DB");
    EXPECT_EQ(databasePath(QStringLiteral("Quovant")), demoDatabasePath());
    EXPECT_TRUE(QFile::exists(demoDatabasePath()));
    sys::SettingsStore::setValue(databaseMapSection(), QStringLiteral("QVS"), QStringLiteral("/datos/seguridad.sqlite"));
    EXPECT_EQ(databasePath(QStringLiteral("QVS")), QStringLiteral("/datos/seguridad.sqlite"));
    // Names are looked up in the map without regard to case.
    EXPECT_EQ(databasePath(QStringLiteral("qvs")), QStringLiteral("/datos/seguridad.sqlite"));
    // The entry is for QVS alone; another name still gets the demo.
    EXPECT_EQ(databasePath(QStringLiteral("Quovant")), demoDatabasePath());
    qputenv("QUOVANT_DB", "/tmp/otra.sqlite");
    EXPECT_EQ(databasePath(QStringLiteral("QVS")), QStringLiteral("/tmp/otra.sqlite"));
    // Cleared before the last check, which would otherwise try the variable's file and not the
    // mapped one.
    qunsetenv("QUOVANT_DB");

    // A mapped file that does not exist is a failure, never a new empty database.
    KDProcedure proc;
    EXPECT_FALSE(proc.getData(QStringLiteral("QVS"), QStringLiteral("Select 1"), Variant(), 1));
    EXPECT_TRUE(proc.errDescription().contains(QStringLiteral("/datos/seguridad.sqlite")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/datos/seguridad.sqlite")));
}

// Captures what runSqlCommand prints on a descriptor.
class Capture
{
public:
    // Turns the stream's descriptor to a temporary file until finish is called. Working on the
    // descriptor also catches what is written to it without going through the stream.
    explicit Capture(FILE *stream) : m_stream(stream), m_fd(fileno(stream))
    {
        // Text still waiting in the stream's buffer was printed earlier and belongs to the old
        // target; unflushed, it would end up in the capture.
        fflush(m_stream);
        // A second descriptor for the old target keeps it open, as dup2 closes the one it
        // replaces.
        m_saved = dup(m_fd);
        m_file = std::tmpfile();
        dup2(fileno(m_file), m_fd);
    }
    // Puts the old target back and returns what was written meanwhile. To be called once, and
    // before the test's checks, so that their messages go to the real stream and not into the
    // file.
    QString finish()
    {
        // Brings the last buffered text into the file before the descriptor is turned back; later
        // it would go to the old target.
        fflush(m_stream);
        dup2(m_saved, m_fd);
        close(m_saved);
        // Both descriptors share one position in the file, which is now at the end of what was
        // written.
        std::rewind(m_file);
        QByteArray all;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, m_file)) > 0)
            all.append(buf, qsizetype(n));
        // A file from tmpfile is deleted when it is closed.
        fclose(m_file);
        return QString::fromUtf8(all);
    }

private:
    FILE *m_stream;
    // The number stays the same throughout; only what it refers to changes.
    int m_fd;
    int m_saved;
    FILE *m_file;
};

TEST(SqlCommand, PrintsTabSeparatedRowsWithNull)
{
    Capture out(stdout);
    const int rc = runSqlCommand({QStringLiteral("--db"), demoDatabase(),
                                  QStringLiteral("Select RiesgoId , Riesgo , Null As Nada From Riesgos Where RiesgoId <= 2 Order By RiesgoId")});
    const QString text = out.finish();
    // Left set, the variable would decide the database of later tests ahead of the user's map and
    // the demo.
    qunsetenv("QUOVANT_DB");
    EXPECT_EQ(rc, 0);
    // The header has the columns' names or aliases, the values are parted by tabs, and a Null
    // prints as the word NULL.
    EXPECT_EQ(text, QStringLiteral("RiesgoId\tRiesgo\tNada\n1\tAlto\tNULL\n2\tMedio\tNULL\n"));
}

// Each kind of value as the command writes it, row by row as SQLite steps
// them: a date at midnight without its time, a line break of any kind as
// "\n", a tab as a blank.
TEST(SqlCommand, PrintsEachKindOfValueAsItsText)
{
    Capture out(stdout);
    const int rc = runSqlCommand(
        {QStringLiteral("--db"), demoDatabase(),
         QStringLiteral("Select 1.5 As Real, 2 As Entero, Convert(DateTime, '2009-03-20') As Dia, "
                        "Convert(DateTime, '2009-03-20 10:30:05') As Hora, "
                        "'a' + Char(9) + 'b' + Char(13) + Char(10) + 'c' + Char(10) + 'd' + Char(13) + 'e' As Texto, "
                        "Null As Nada, 'Ñandú' As Acentos")});
    const QString text = out.finish();
    qunsetenv("QUOVANT_DB");
    EXPECT_EQ(rc, 0);
    // A row stays on one line with as many fields as the header. The carriage return and line feed
    // together give one \n, not two, each printed as a backslash and an n, and the tab inside the
    // text becomes a blank so that it does not part a field in two.
    EXPECT_EQ(text, QStringLiteral("Real\tEntero\tDia\tHora\tTexto\tNada\tAcentos\n"
                                   "1.5\t2\t2009-03-20\t2009-03-20 10:30:05\ta b\\nc\\nd\\ne\tNULL\tÑandú\n"));
}

// No rows is a success here: exit code 0 and the header alone, so the reader still learns the
// columns.
TEST(SqlCommand, EmptyResultPrintsItsHeader)
{
    Capture out(stdout);
    const int rc = runSqlCommand({QStringLiteral("--db"), demoDatabase(), QStringLiteral("Select Riesgo From Riesgos Where RiesgoId = 99")});
    const QString text = out.finish();
    qunsetenv("QUOVANT_DB");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(text, QStringLiteral("Riesgo\n"));
}

TEST(SqlCommand, FailureGivesTheErrorAndNonZero)
{
    // Failures go to standard error, so that is the stream caught here.
    Capture err(stderr);
    const int rc = runSqlCommand({QStringLiteral("--app"), QStringLiteral("QVS"), QStringLiteral("--db"), demoDatabase(),
                                  QStringLiteral("Select * From NoExiste")});
    const QString text = err.finish();
    qunsetenv("QUOVANT_DB");
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("NoExiste"))) << text.toStdString();
}

} // namespace

#include "data/StoredProcedures.h"
#include <sqlite3.h>

namespace {

// Every procedure body compiles against the demo schema, so a misspelt
// column shows here and not at a user's save.
TEST(ProcedureDefinitions, EveryBodyCompilesAgainstTheSchema)
{
    // Loads the procedures file from the source tree, not one named by the environment, and
    // prepares each statement without stepping it: names and columns are checked and nothing is
    // written.
    QString error;
    StoredProcedures procs;
    ASSERT_TRUE(procs.load(QStringLiteral(QUOVANT_SOURCE_DIR "/db/procedures.sql"), &error)) << error.toStdString();
    SqliteConnection db;
    ASSERT_TRUE(db.open(demoDatabase()));
    // The bodies compiled are those named here, so a new procedure is covered once its name is
    // added.
    const QStringList names = {
        QStringLiteral("ObservacionesSeguimiento_Add"), QStringLiteral("ObservacionesSeguimiento_Update"),
        QStringLiteral("ObservacionesSeguimientoHistorico_Add"), QStringLiteral("ObservacionesSeguimientoAcciones_Add"),
        QStringLiteral("ObservacionesSeguimientoRecomendaciones_Add"), QStringLiteral("ObservacionesSeguimientoRecomendaciones_Update"),
        QStringLiteral("ObservacionesSeguimientoRiesgos_Add"), QStringLiteral("ObservacionesSeguimientoRiesgos_Update"),
        QStringLiteral("ObservacionesSeguimientoPedidos_Add"), QStringLiteral("ObservacionesSeguimientoPedidos_Update"),
        QStringLiteral("ObservacionesSeguimientoAtributos_Add"), QStringLiteral("ObservacionesSeguimientoAtributos_Update"),
        QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"), QStringLiteral("V_Informe0662")};
    // How many parameters a definition takes, where a number is given.
    // ObservacionesSeguimientoAcciones_Add is left out because its two definitions differ, and one
    // number could not fit both.
    const QMap<QString, int> counts = {
        {QStringLiteral("ObservacionesSeguimiento_Add"), 35}, {QStringLiteral("ObservacionesSeguimiento_Update"), 35},
        {QStringLiteral("ObservacionesSeguimientoHistorico_Add"), 37}, {QStringLiteral("ObservacionesSeguimientoPedidos_Add"), 9},
        {QStringLiteral("ObservacionesSeguimientoPedidos_Update"), 9}, {QStringLiteral("ObservacionesSeguimientoAtributos_Add"), 14},
        {QStringLiteral("ObservacionesSeguimientoRiesgos_Add"), 6}, {QStringLiteral("V_Informe0662"), 3}};
    for (const QString &name : names) {
        // A list, since one name can have several definitions; each of them is compiled.
        const QList<StoredProcedure> defs = procs.find(name);
        ASSERT_FALSE(defs.isEmpty()) << name.toStdString();
        for (const StoredProcedure &p : defs) {
            if (counts.contains(name)) {
                EXPECT_EQ(p.parameters.size(), counts[name]) << name.toStdString();
            }
            // Has to live as long as the loop, because tail points into its bytes.
            const QByteArray body = p.body.toUtf8();
            const char *tail = body.constData();
            while (*tail) {
                sqlite3_stmt *st = nullptr;
                // Compiles one statement and moves tail to what follows it, until the text's end.
                // Blanks or a comment after the last statement give SQLITE_OK and a null
                // statement, which sqlite3_finalize accepts.
                ASSERT_EQ(sqlite3_prepare_v2(db.handle(), tail, -1, &st, &tail), SQLITE_OK)
                    << name.toStdString() << ": " << sqlite3_errmsg(db.handle());
                sqlite3_finalize(st);
            }
        }
    }
    // The six-value and the seven-value form, both of which ActionLogTakesSixAndSevenValues calls.
    EXPECT_EQ(procs.find(QStringLiteral("ObservacionesSeguimientoAcciones_Add")).size(), 2);
}

TEST(ProcedureDefinitions, MalformedHeaderIsReportedWithItsLine)
{
    StoredProcedures procs;
    QString error;
    EXPECT_FALSE(procs.parse(QStringLiteral("-- @procedure Bien(A)\nSelect :A;\n-- @procedure Mal(A\nSelect 1;\n"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("3"))) << error.toStdString();
}

} // namespace
