// Where the schema tells both sides' kinds, the translator writes SQLite's
// own comparisons and date arithmetic in place of the per-row qv_*
// functions. Each case runs both texts on one small table whose rows sit on
// the edges (midnight and timed dates, month and year ends, case, accents
// and trailing blanks, Nulls) and must give the same rows.
#include "data/SqlSchema.h"
#include "data/SqlTranslator.h"
#include "data/SqliteConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::data;

namespace {

struct PlainCase
{
    const char *tsql;
    const char *replaced; // the per-row function the plain form does without
};

// A derived table hides the columns from SQLite's own typing of the
// statement: only the schema tells their kinds there.
#define D "Select * From ( Select * From T ) A "

const PlainCase kPlain[] = {
    // a table's number column, read straight, against numbers
    {"Select Id From T Where Nivel >= 2 And Id In (1, 2, 5) Order By Id", "qv_cmp"},
    {"Select Id From T Where Id In (1, 2, 5) Order By Id", "qv_in"},
    {"Delete T Where Id = 9", "qv_cmp"},
    // numbers
    {D "Where A.Nivel = 2 Order By Id", "qv_cmp"},
    {D "Where A.Monto >= 2 Order By Id", "qv_cmp"},
    {D "Where 1 < A.Nivel Order By Id", "qv_cmp"},
    {D "Where A.Nivel In (1, 3) Order By Id", "qv_in"},
    {D "Where A.Nivel + 1 = A.Monto Order By Id", "qv_cmp"},
    {"Select Id , Case A.Nivel When 1 Then 'uno' When 2 Then 'dos' Else 'otro' End From ( Select * From T ) A Order By Id", "qv_cmp"},
    // texts under the QV collation: case and trailing blanks do not count, accents do
    {D "Where Upper(A.Nombre) = 'ana' Order By Id", "qv_cmp"},
    {D "Where A.Nombre + '!' = 'ANA!' Order By Id", "qv_cmp"},
    {D "Where Lower(A.Nombre) > 'ana' Order By Id", "qv_cmp"},
    // texts joined and cut, whole numbers written out
    {"Select Id , Nombre + ' - ' + Upper(Nombre) From T Order By Id", "qv_add"},
    {D "Where A.Nombre + '!' > 'b' Order By Id", "qv_add"},
    {"Select Id , Convert(VarChar(2), Nombre) , Cast(Nombre As VarChar(Max)) From T Order By Id", "qv_varchar"},
    {"Select Id , Convert(VarChar, Nivel) + '-' + Nombre From T Order By Id", "qv_varchar"},
    // dates in the stored form, against literals, each other and the clock
    {D "Where Coalesce(A.Fecha, A.Hasta) >= '2009-03-20' Order By Id", "qv_cmp"},
    {D "Where Convert(DateTime, A.Fecha) < '2009-03-20T10:15' Order By Id", "qv_cmp"},
    {D "Where IsNull(A.Fecha, '2009-03-20') = '2009-03-20 00:00:00.000' Order By Id", "qv_cmp"},
    {D "Where A.Fecha <= GetDate() Order By Id", "qv_cmp"},
    {D "Where DateAdd(day, 1, A.Fecha) > A.Hasta Order By Id", "qv_cmp"},
    {"Select Id , Year(Fecha) , Month(Fecha) , Day(Fecha) From T Order By Id", "qv_year"},
    {"Select Id , Year(GetDate()) , Day(DateAdd(month, 1, Fecha)) From T Order By Id", "qv_day"},
    {"Select Id From T Where Year(Fecha) In (2008, 2010) Order By Id", "qv_in"},
    {"Select Id , DateDiff(dd, Fecha, Hasta) , DateDiff(day, Hasta, Fecha) From T Order By Id", "qv_datediff"},
    {"Select Id , DateDiff(mm, Fecha, Hasta) , DateDiff(yy, Fecha, Hasta) From T Order By Id", "qv_datediff"},
    {"Select Id , DateDiff(month, Convert(DateTime, '12/31/2008'), Fecha) From T Order By Id", "qv_datediff"},
};

#undef D

// Kinds the schema cannot vouch for keep the server's rules.
const PlainCase kKept[] = {
    {"Select Id From ( Select * From T ) A Where A.Nombre = 1", "qv_cmp"},  // a text meets a number
    {"Select Id From T Where Nombre = 1", "qv_cmp"},                         // in the table as well
    {"Select Id From T Where Nombre In (1, 2)", "qv_in"},
    {"Select Id From T Where Year(Nombre) = 2009", "qv_year"},              // a text read as a date
    {"Select Id From T Where Coalesce(Nivel, 'x') = 1", "qv_cmp"},          // of no one kind
    {"Select Id From T Where DateDiff(week, Fecha, Hasta) = 1", "qv_datediff"}, // no plain week count
    {"Select Id From ( Select Id , Nombre From T ) A Where Extra = 1", "qv_cmp"}, // a column of no table
    {"Select Id , Nombre + Nivel From T", "qv_add"},                         // a text and a number
    {"Select Id , Convert(VarChar(3), Nivel) , Convert(VarChar, Monto) From T", "qv_varchar"}, // may not fit; a real's form
};

class PlainForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_db.open(m_dir.filePath(QStringLiteral("plain.sqlite")), true)) << m_db.lastError().toStdString();
        ASSERT_TRUE(m_db.exec(QStringLiteral(
            "Create Table T (Id Integer Primary Key, Nombre Text Collate QV, Nivel Integer, Monto Real, "
            "Fecha DateTimeText, Hasta DateTimeText);"
            "Insert Into T Values (1, 'Ana', 1, 2.0, '2009-03-20', '2009-03-20 10:15:00');"
            "Insert Into T Values (2, 'ANA  ', 2, 3, '2009-03-20 10:15:00', '2009-04-01');"
            "Insert Into T Values (3, 'Ána', 3, 1.5, '2008-12-31 23:59:59', '2009-01-01');"
            "Insert Into T Values (4, 'bruno', Null, Null, '2009-01-31', '2009-02-28');"
            "Insert Into T Values (5, Null, 2, 2.5, Null, '2010-01-01');"
            "Insert Into T Values (6, 'Zoe', 1, 2, '2010-02-28', '2008-02-29 00:00:01');")))
            << m_db.lastError().toStdString();
        m_schema = SqlSchema::read(m_db.handle());
        qputenv("QUOVANT_NOW", "2009-03-20T10:15:00");
    }
    void TearDown() override { qunsetenv("QUOVANT_NOW"); }

    // Every row of `sql`, each value as text, or the error.
    std::string rows(const QString &sql)
    {
        std::shared_ptr<ClientRecordset> rs;
        if (!m_db.run(sql, {}, {}, &rs))
            return "error: " + m_db.lastError().toStdString();
        QStringList out;
        if (!rs) // a statement without rows
            return {};
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
            QStringList row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row << (rs->value(i).isNull() ? QStringLiteral("Null") : rs->value(i).toText());
            out << row.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir m_dir;
    SqliteConnection m_db;
    SqlSchema m_schema;
};

TEST_F(PlainForms, AnswerAsThePerRowFunctions)
{
    for (const PlainCase &c : kPlain) {
        SCOPED_TRACE(c.tsql);
        const Translation server = translateSql(QString::fromUtf8(c.tsql));
        const Translation plain = translateSql(QString::fromUtf8(c.tsql), &m_schema);
        if (!server.ok || !plain.ok) {
            ADD_FAILURE() << server.error.toStdString() << plain.error.toStdString();
            continue;
        }
        if (!server.sql.contains(QLatin1String(c.replaced))) {
            ADD_FAILURE() << "no " << c.replaced << " to replace: " << server.sql.toStdString();
            continue;
        }
        EXPECT_FALSE(plain.sql.contains(QLatin1String(c.replaced))) << plain.sql.toStdString();
        const std::string expected = rows(server.sql);
        EXPECT_EQ(rows(plain.sql), expected) << plain.sql.toStdString();
        EXPECT_EQ(expected.find("error"), std::string::npos) << expected;
    }
}

TEST_F(PlainForms, UnknownKindsKeepTheServerRules)
{
    for (const PlainCase &c : kKept) {
        const Translation t = translateSql(QString::fromUtf8(c.tsql), &m_schema);
        ASSERT_TRUE(t.ok) << c.tsql << ": " << t.error.toStdString();
        EXPECT_TRUE(t.sql.contains(QLatin1String(c.replaced))) << c.tsql << " became " << t.sql.toStdString();
    }
    // The server's failure stays a failure: 'Ana' is no number, read from
    // the table or through a subquery.
    for (const PlainCase &c : {kKept[0], kKept[1]}) {
        const Translation t = translateSql(QString::fromUtf8(c.tsql), &m_schema);
        EXPECT_NE(rows(t.sql).find("'Ana'"), std::string::npos) << c.tsql;
    }
}

// The schema is read again once it changes: a column added later is typed.
TEST_F(PlainForms, ConnectionReadsTheSchemaAgainAfterAChange)
{
    const QString query = QStringLiteral("Select * From ( Select * From T ) A Where A.Extra = 1");
    EXPECT_TRUE(translateSql(query, &m_db.schema()).sql.contains(QLatin1String("qv_cmp")));
    ASSERT_TRUE(m_db.exec(QStringLiteral("Alter Table T Add Column Extra Integer")));
    EXPECT_FALSE(translateSql(query, &m_db.schema()).sql.contains(QLatin1String("qv_cmp")));
}

} // namespace
