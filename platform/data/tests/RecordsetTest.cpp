// Client record sets as the modules use them by name: scrolling, fields in
// any letter case, Null apart from empty text, filters, GetRows, sets built
// in memory, and sets that outlive the component that made them.
#include "DataTestSupport.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

using namespace qv;
using namespace qv::data;
using namespace qv::data::test;

namespace {

// Fixture for the sets that GetData returns on the demo database. Its tests reach properties and
// methods through get, set and call with text names, so a renamed member shows up as a failing
// test and not as a compile error.
class RecordsetByName : public DemoDatabase
{
protected:
    ObjectPtr open(const QString &text)
    {
        // GetData answers with an empty Variant when it has no set to give. That becomes a null
        // pointer here, so each test asserts rs before it calls anything on it.
        const Variant rs = m_proc->call(QStringLiteral("GetData"),
                                        {QStringLiteral("Quovant"), text, Variant::null(), true, 0, 1, 0});
        return rs.isEmpty() ? nullptr : rs.toObject();
    }
    static Variant field(const ObjectPtr &rs, const Variant &key)
    {
        // The key may be a column name or a zero-based position. Value is read from the current
        // record, so the answer changes as the cursor moves.
        return rs->call(QStringLiteral("Fields"), {key}).toObject()->get(QStringLiteral("Value"));
    }
};

TEST_F(RecordsetByName, ScrollsWithExactCount)
{
    ObjectPtr rs = open(QStringLiteral("Select RiesgoId , Riesgo From Riesgos Order By RiesgoId"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 4);
    EXPECT_FALSE(rs->get(QStringLiteral("EOF")).toBool());
    int n = 0;
    // No MoveFirst comes before the loop: a new set must already stand on its first record, or n
    // would not reach 4.
    while (!rs->get(QStringLiteral("EOF")).toBool()) {
        ++n;
        rs->call(QStringLiteral("MoveNext"));
    }
    EXPECT_EQ(n, 4);
    // The loop's last MoveNext stepped from the fourth record to EOF without an error; one more
    // from EOF throws. MoveLast must still work from there.
    EXPECT_THROW(rs->call(QStringLiteral("MoveNext")), AutomationError);
    rs->call(QStringLiteral("MoveLast"));
    EXPECT_EQ(field(rs, QStringLiteral("riesgo")).toString(), QStringLiteral("Informativo"));
    rs->call(QStringLiteral("MoveFirst"));
    // Stepping back from the first record gives BOF and no error. Reading a field there throws,
    // since there is no current record.
    rs->call(QStringLiteral("MovePrevious"));
    EXPECT_TRUE(rs->get(QStringLiteral("BOF")).toBool());
    EXPECT_THROW(field(rs, QStringLiteral("Riesgo")), AutomationError);
}

TEST_F(RecordsetByName, FieldsByNameAnyCaseAndByPosition)
{
    ObjectPtr rs = open(QStringLiteral("Select ParameterId , ParameterValue , Null As Nada , '' As Vacio , 1.5 As Medio , Convert(DateTime, '2009-03-20') As Dia From AplicationParameters Where ParameterId = 'MAIL_SERVER'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(field(rs, QStringLiteral("PARAMETERVALUE")), Variant(QStringLiteral("localhost")));
    EXPECT_EQ(field(rs, 0), Variant(QStringLiteral("MAIL_SERVER")));
    // Null and empty text must stay apart: Nada answers isNull, while Vacio equals an empty text.
    EXPECT_TRUE(field(rs, QStringLiteral("Nada")).isNull());
    EXPECT_EQ(field(rs, QStringLiteral("Vacio")), Variant(QString()));
    EXPECT_EQ(field(rs, QStringLiteral("Medio")).type(), Variant::Type::Double);
    // A date text without a time converts to midnight.
    EXPECT_EQ(field(rs, QStringLiteral("Dia")), Variant(QDateTime(QDate(2009, 3, 20), QTime(0, 0))));
    ObjectPtr fields = rs->get(QStringLiteral("Fields")).toObject();
    EXPECT_EQ(fields->get(QStringLiteral("Count")).toInt(), 6);
    // Item counts from zero as well, so 1 is the second column of the Select.
    EXPECT_EQ(fields->call(QStringLiteral("Item"), {1}).toObject()->get(QStringLiteral("Name")).toString(),
              QStringLiteral("ParameterValue"));
    EXPECT_THROW(field(rs, QStringLiteral("NoExiste")), AutomationError);
}

TEST_F(RecordsetByName, DuplicateColumnNameAnswersWithTheFirst)
{
    // Both tables have a FuncionId, and A.* puts the auditor's before the auditee's. The lookup by
    // name takes the first match, which gives 4.
    ObjectPtr rs = open(QStringLiteral("Select A.* , B.* From AuditoriasAuditores A Inner Join AuditoriasAuditados B On A.AuditoriaId = B.AuditoriaId Where A.AuditorId = 'A004' And B.AuditadoId = 'E400'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(field(rs, QStringLiteral("FuncionId")).toInt(), 4); // the auditor's, not the auditee's 3
}

TEST_F(RecordsetByName, FilterNarrowsCountAndEmptyTextRemovesIt)
{
    ObjectPtr rs = open(QStringLiteral("Select ObservacionSeguimientoId , RiesgoId , FResolucionId , DateDiff(dd, CorreccionEstimada, '2009-06-30') As DiasAtraso From ObservacionesSeguimiento"));
    ASSERT_TRUE(rs);
    const qint64 all = rs->get(QStringLiteral("RecordCount")).toInt();
    // DiasAtraso exists only in the Select list, so the filter has to work on the columns of the
    // fetched set.
    rs->set(QStringLiteral("Filter"), QStringLiteral("DiasAtraso >= 5 And RiesgoId = 1"));
    const qint64 some = rs->get(QStringLiteral("RecordCount")).toInt();
    EXPECT_GT(some, 0);
    EXPECT_LT(some, all);
    while (!rs->get(QStringLiteral("EOF")).toBool()) {
        EXPECT_EQ(field(rs, QStringLiteral("RiesgoId")).toInt(), 1);
        EXPECT_GE(field(rs, QStringLiteral("DiasAtraso")).toInt(), 5);
        rs->call(QStringLiteral("MoveNext"));
    }
    // This drops the five-day condition for risk 1 and adds rows of risk 2, so the count must
    // exceed the earlier one.
    rs->set(QStringLiteral("Filter"), QStringLiteral("RiesgoId = 1 Or (RiesgoId = 2 And FResolucionId <> 9)"));
    EXPECT_GT(rs->get(QStringLiteral("RecordCount")).toInt(), some);
    // No match is an ordinary state: zero records and EOF at once, without an error.
    rs->set(QStringLiteral("Filter"), QStringLiteral("RiesgoId = 99"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 0);
    EXPECT_TRUE(rs->get(QStringLiteral("EOF")).toBool());
    rs->set(QStringLiteral("Filter"), QString());
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), all);
    // An unknown column and a missing operand are both refused when the filter is set, not later
    // when rows are read.
    EXPECT_THROW(rs->set(QStringLiteral("Filter"), QStringLiteral("Inexistente = 1")), AutomationError);
    EXPECT_THROW(rs->set(QStringLiteral("Filter"), QStringLiteral("RiesgoId = ")), AutomationError);
}

TEST_F(RecordsetByName, FilterOnTextIgnoresCaseAndTakesWildcards)
{
    ObjectPtr rs = open(QStringLiteral("Select Empleado From Empleados"));
    ASSERT_TRUE(rs);
    // The capital Ñ makes sure that letter case is ignored beyond the ASCII letters too.
    rs->set(QStringLiteral("Filter"), QStringLiteral("Empleado = 'JORGE PEÑA'"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 1);
    // The filter takes * as its wildcard where the SQL text takes %, so the same search in both
    // spellings must give the same count.
    rs->set(QStringLiteral("Filter"), QStringLiteral("Empleado Like 'm*'"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(),
              scalar(QStringLiteral("Select Count(*) From Empleados Where Empleado Like 'M%'")).toInt());
}

TEST_F(RecordsetByName, FilterOnDates)
{
    ObjectPtr rs = open(QStringLiteral("Select AuditoriaId , FechaInforme From AuditoriasHeader"));
    ASSERT_TRUE(rs);
    // Between # signs the month comes first: 04/17/2009 is 17 April, the day that the compared
    // query writes as 2009-04-17.
    rs->set(QStringLiteral("Filter"), QStringLiteral("FechaInforme >= #04/17/2009#"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(),
              scalar(QStringLiteral("Select Count(*) From AuditoriasHeader Where FechaInforme >= '2009-04-17'")).toInt());
    rs->set(QStringLiteral("Filter"), QStringLiteral("FechaInforme = '2009-03-20'"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 1);
}

TEST_F(RecordsetByName, GetRowsGivesFieldByRecordAndMovesToEnd)
{
    ObjectPtr rs = open(QStringLiteral("Select RiesgoId , Riesgo From Riesgos Order By RiesgoId"));
    ASSERT_TRUE(rs);
    // With -1 it returns every record. The outer index is the field and the inner one the record:
    // rows[1][0] is the first record's Riesgo, rows[0][3] the fourth record's RiesgoId.
    const VariantList rows = rs->call(QStringLiteral("GetRows"), {-1}).toArray();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[1].toArray().size(), 4);
    EXPECT_EQ(rows[1].toArray()[0], Variant(QStringLiteral("Alto")));
    EXPECT_EQ(rows[0].toArray()[3].toInt(), 4);
    EXPECT_TRUE(rs->get(QStringLiteral("EOF")).toBool());
}

TEST_F(RecordsetByName, OutlivesItsComponentAndIsShared)
{
    ObjectPtr rs = open(QStringLiteral("Select * From Gerencias Order By GerenciaId"));
    ASSERT_TRUE(rs);
    ObjectPtr reader = rs; // a layout keeps reading the same set
    // Drops the fixture's component while two pointers to the set remain. They share one cursor,
    // so MoveNext through reader puts rs on the second record.
    m_proc.reset();
    reader->call(QStringLiteral("MoveNext"));
    EXPECT_EQ(field(rs, QStringLiteral("GerenciaId")).toInt(), 2);
}

TEST(MemoryRecordset, BuiltWithAppendOpenAddNew)
{
    ObjectPtr rs = ClassRegistry::createObject(QStringLiteral("ADODB.Recordset"));
    // Kept for the whole test, because the last check calls Append on it again after Open.
    ObjectPtr fields = rs->get(QStringLiteral("Fields")).toObject();
    fields->call(QStringLiteral("Append"), {QStringLiteral("Codigo"), int(adInteger), 4});
    fields->call(QStringLiteral("Append"), {QStringLiteral("Nombre"), int(adVarChar), 50});
    fields->call(QStringLiteral("Append"), {QStringLiteral("Fecha"), int(adDate), 8});
    rs->call(QStringLiteral("Open"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 0);
    EXPECT_TRUE(rs->get(QStringLiteral("EOF")).toBool());
    for (int i = 1; i <= 3; ++i) {
        rs->call(QStringLiteral("AddNew"));
        // The number goes in as text, but the column was declared adInteger, so the checks below
        // expect it back as an Int.
        rs->call(QStringLiteral("Fields"), {QStringLiteral("codigo")}).toObject()->set(QStringLiteral("Value"), QString::number(i));
        rs->call(QStringLiteral("Fields"), {QStringLiteral("Nombre")}).toObject()->set(QStringLiteral("Value"), QStringLiteral("Ítem %1").arg(i));
        rs->call(QStringLiteral("Update"));
    }
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 3);
    rs->call(QStringLiteral("MoveFirst"));
    // Reads the current record at each call, so the same name gives another value once the filter
    // has moved the cursor.
    auto value = [&](const char *name) {
        return rs->call(QStringLiteral("Fields"), {QString::fromLatin1(name)}).toObject()->get(QStringLiteral("Value"));
    };
    EXPECT_EQ(value("Codigo").type(), Variant::Type::Int);
    EXPECT_EQ(value("Codigo").toInt(), 1);
    EXPECT_TRUE(value("Fecha").isNull());
    // Leaves records 2 and 3 and must put the cursor on the first of them, since no MoveFirst
    // follows before Nombre is read.
    rs->set(QStringLiteral("Filter"), QStringLiteral("Codigo > 1"));
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toInt(), 2);
    EXPECT_EQ(value("Nombre").toString(), QStringLiteral("Ítem 2"));
    // Columns can be appended only before Open; a late one throws.
    EXPECT_THROW(fields->call(QStringLiteral("Append"), {QStringLiteral("Tarde"), int(adInteger), 4}), AutomationError);
}

} // namespace
