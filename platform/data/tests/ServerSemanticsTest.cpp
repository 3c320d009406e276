// Mixed-type comparisons and arithmetic answer as the suite's original
// database server answers: a text meeting a number is converted to it (or
// the call fails naming the text), '/' by zero fails, '+' of texts joins.
// Each case runs through GetData on a real database file.
#include "DataTestSupport.h"

#include "system/Clock.h"

namespace qv::data::test {
namespace {

struct SemanticsCase
{
    const char *query;
    const char *answer; // the value shown as text, or "Null"; empty when it must fail
    const char *error;  // text the error must contain
};

const SemanticsCase kCases[] = {
    // comparison: the number wins over the text
    {"Select Case When Coalesce('2009', 2008) = 2009 Then 'igual' Else 'distinto' End", "igual", ""},
    {"Select Case When '10' > 9 Then 'mayor' Else 'menor' End", "mayor", ""},
    {"Select Case When Coalesce(Null, ' 7 ') <= 7.0 Then 'si' Else 'no' End", "si", ""},
    {"Select Case When 'abc' = 1 Then 1 Else 0 End", "", "'abc'"},
    {"Select Case When Coalesce('b', 'a') = 'B' Then 'igual' Else 'distinto' End", "igual", ""},
    {"Select Case When Null = 1 Then 'si' Else 'no' End", "no", ""},
    {"Select Case When '' = 0 Then 'cero' Else 'otro' End", "cero", ""},
    // a date (stored as text) against a number: the number is a day count
    {"Select Case When Convert(DateTime, '1900-01-03') = 2 Then 'igual' Else 'distinto' End", "igual", ""},
    // a text id filtered with a bare number, as the keyword filters write it
    {"Select Count(*) From AuditoriasHeader Where AuditoriaId = 2009001", "1", ""},
    // one answer for one comparison, from the table as through a subquery
    {"Select Count(*) From AuditoriasHeader Where AuditoriaId > 999999", "7", ""},
    {"Select Count(*) From ( Select * From AuditoriasHeader ) A Where AuditoriaId > 999999", "7", ""},
    {"Select Count(*) From AuditoriasHeader Where Auditoria > 1", "", "Conversion failed"},
    {"Select Count(*) From ( Select * From AuditoriasHeader ) A Where Auditoria > 1", "", "Conversion failed"},
    // the year of a follow-up row read from a text attribute
    {"Select Count(*) From ( Select Coalesce(Null, '2009') As EjercicioId Union All Select 2009 Union All Select 2008 ) A"
     " Where EjercicioId = 2009", "2", ""},
    // In lists and Case tests
    {"Select Case When Coalesce(Null, '2009') In (2008, 2009) Then 'si' Else 'no' End", "si", ""},
    {"Select Case When Coalesce(Null, '2010') Not In (2008, 2009) Then 'fuera' Else 'dentro' End", "fuera", ""},
    {"Select Case When Coalesce(Null, 'x2009') In (2008, 2009) Then 'si' Else 'no' End", "", "'x2009'"},
    {"Select Case Coalesce(Null, '3') When 3 Then 'tres' Else 'otro' End", "tres", ""},
    {"Select Case Coalesce(Null, 'tres') When 3 Then 'tres' Else 'otro' End", "", "'tres'"},
    // arithmetic
    {"Select '4' * 2", "8", ""},
    {"Select 2 * 'abc'", "", "'abc'"},
    {"Select 'abc' - 1", "", "'abc'"},
    {"Select 'Kp[40]' * 12.5", "", "'Kp[40]'"},
    {"Select 5 / 0", "", "Divide by zero error encountered."},
    {"Select 5.5 / 0.0", "", "Divide by zero error encountered."},
    {"Select 7 / 2", "3", ""},
    {"Select 7.0 / 2 * 10", "35", ""},
    {"Select 10 - '4'", "6", ""},
    {"Select 'a' - 'b'", "", "subtract"},
    {"Select 'a' + 'b'", "ab", ""},
    {"Select Null * 2", "Null", ""},
    {"Select 1 + 2 * 3 - 4 / 2", "5", ""},
    // a date less a number of days is a date
    {"Select Convert(VarChar(10), Convert(DateTime, '2011-12-28') - 30, 103)", "28/11/2011", ""},
};

class ServerSemantics : public DemoDatabase {};

TEST_F(ServerSemantics, AnswersOrFailsAsTheServer)
{
    for (const SemanticsCase &c : kCases) {
        SCOPED_TRACE(c.query);
        const RecordsetPtr rs = query(QString::fromUtf8(c.query));
        const QString error = m_proc->errDescription();
        if (!*c.answer) {
            EXPECT_FALSE(rs) << "answered " << (rs ? rs->value(0).toText().toStdString() : std::string());
            EXPECT_TRUE(m_proc->lastCallFailed());
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(rs) << error.toStdString();
        const Variant v = rs->value(0);
        EXPECT_EQ((v.isNull() ? QStringLiteral("Null") : v.toText()).toStdString(), c.answer);
    }
}

// Comparisons between table columns keep SQLite's own (indexed) form and
// still convert: an integer column against a text, a text column against
// a number.
TEST_F(ServerSemantics, ColumnsMeetTextsAndNumbers)
{
    const qint64 all = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt();
    ASSERT_GT(all, 0);
    const qint64 main = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = 0")).toInt();
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = '0'")).toInt(), main);
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From Empleados Where EmpleadoId = 'e101'")).toInt(), 1);
}

TEST_F(ServerSemantics, GetDateReadsTheFixedClock)
{
    qputenv("QUOVANT_NOW", "2011-12-28T10:00:00");
    EXPECT_EQ(scalar(QStringLiteral("Select Convert(VarChar(8), GetDate(), 112) + ' ' + Convert(VarChar(8), GetDate(), 108)")).toText(),
              QStringLiteral("20111228 10:00:00"));
    EXPECT_EQ(qv::sys::today(), QDate(2011, 12, 28));
    qputenv("QUOVANT_NOW", "2011-12-28");
    EXPECT_EQ(qv::sys::now(), QDateTime(QDate(2011, 12, 28), QTime(0, 0)));
    qunsetenv("QUOVANT_NOW");
    EXPECT_LE(qAbs(qv::sys::now().secsTo(QDateTime::currentDateTime())), 2);
}

} // namespace
} // namespace qv::data::test
