// SQL-Server semantics after translation, evaluated by SQLite: each case is
// a T-SQL expression and the value SQL Server gives for it.
#include "data/SqlCollation.h"
#include "data/SqlTranslator.h"
#include "data/SqliteConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv::data;

namespace {

// One case: the expression is put between "Select " and " As V", translated, run by SQLite, and
// its single value turned into text and compared with the expected one. The expected text must
// therefore be in the form GivesSqlServerValue produces: a date at midnight without its time, a
// double with at most 15 significant digits, a Null as the word NULL, which a text reading 'NULL'
// would match too.
struct Eval
{
    // Read as UTF-8, and written without an alias, since the test adds its own.
    const char *expression;
    const char *expected; // the value as text; "NULL" for Null
};

// Cases worth knowing before changing a rule: VarChar without a length cuts at 30 characters, so
// 26 letters and ten digits end in 0123. A date with slashes and no style is read day first
// ('05/03/2009' is 5 March) unless that gives no date, as with '03/20/2009'; style 101 makes the
// former 3 May. DateDiff counts the boundaries crossed, not the time elapsed: two minutes across
// midnight are 1 day, and 31 January to 1 February is 1 month.
const Eval kEvals[] = {
    {"Null + 'x'", "NULL"},
    {"'a' + Null + 'b'", "NULL"},
    {"'Ciclo' + ' - ' + 'Proceso'", "Ciclo - Proceso"},
    {"1 + 2", "3"},
    {"1.5 + 2", "3.5"},
    {"'10' + 5", "15"},
    {"Convert(VarChar, 'abcdefghijklmnopqrstuvwxyz0123456789')", "abcdefghijklmnopqrstuvwxyz0123"},
    {"Convert(VarChar(5), 'Observación')", "Obser"},
    {"Convert(VarChar, 12)", "12"},
    {"Convert(VarChar(10), '2009-03-05', 103)", "05/03/2009"},
    {"Convert(VarChar(10), '2009-03-05', 101)", "03/05/2009"},
    {"Convert(Int, ' 42 ')", "42"},
    {"Convert(Int, 7.9)", "7"},
    {"Convert(Decimal(10,2), '3.14159')", "3.14"},
    {"Convert(DateTime, '03/20/2009')", "2009-03-20"},
    {"Convert(DateTime, '03/20/2009', 101)", "2009-03-20"},
    {"Convert(DateTime, '20/03/2009', 103)", "2009-03-20"},
    {"Convert(DateTime, '20/03/2009')", "2009-03-20"},
    {"Convert(DateTime, '05/03/2009')", "2009-03-05"},
    {"Convert(DateTime, '05/03/2009', 101)", "2009-05-03"},
    {"Convert(DateTime, '2009-03-20 14:05:09')", "2009-03-20 14:05:09"},
    {"Cast('2009-03-20' As DateTime)", "2009-03-20"},
    {"Convert(DateTime, '')", "1900-01-01"},
    {"Coalesce(Null, Null, 'c')", "c"},
    {"IsNull(Null, 0)", "0"},
    {"Year('2009-03-20')", "2009"},
    {"Month('2009-03-20')", "3"},
    {"Day('2009-03-20 10:00:00')", "20"},
    {"Year('1900-01-01')", "1900"},
    {"DateDiff(Month, '2009-01-31', '2009-02-01')", "1"},
    {"DateDiff(mm, '2009-01-01', '2009-01-31')", "0"},
    {"DateDiff(Year, '2008-12-31', '2009-01-01')", "1"},
    {"DateDiff(dd, '2009-03-20 23:59:00', '2009-03-21 00:01:00')", "1"},
    {"DateDiff(day, '2009-03-21', '2009-03-20')", "-1"},
    {"DateDiff(dd, Convert(DateTime, '03/20/2009'), '2009-03-20 15:00:00')", "0"},
    {"DateAdd(day, 7, '2009-03-27')", "2009-04-03"},
    {"DateAdd(month, 1, '2009-01-31')", "2009-02-28"},
    {"DateAdd(year, 1, '2008-02-29')", "2009-02-28"},
    {"Substring('Alto', 1, 1)", "A"},
    {"Substring(Coalesce(Null,'N'),1,1) + ' - ' + Coalesce(Convert(Varchar,2),'0')", "N - 2"},
    {"Left('Sucursal', 3)", "Suc"},
    {"Right('Sucursal', 3)", "sal"},
    {"Len('abc  ')", "3"},
    {"LTrim('  a ')", "a "},
    {"RTrim(' a  ')", " a"},
    {"Replace('Caja caja', 'CAJA', 'Tesoro')", "Tesoro Tesoro"},
    {"Upper('ñandú')", "ÑANDÚ"},
    {"Lower('ÁRBOL')", "árbol"},
    {"CharIndex('-', '12-Alto')", "3"},
    {"CharIndex('X', '12-Alto')", "0"},
    {"Round(2.456, 2)", "2.46"},
    {"Case When 'abc' = 'ABC' Then 1 Else 0 End", "1"},
    {"Case When 'ñ' = 'Ñ' Then 1 Else 0 End", "1"},
    {"Case When 'Acción' = 'ACCIÓN' Then 1 Else 0 End", "1"},
    {"Case When 'a' = 'á' Then 1 Else 0 End", "0"},
    {"Case When 'abc' = 'abc   ' Then 1 Else 0 End", "1"},
    {"Case When 'ATENCIÓN' Like 'atenc%' Then 1 Else 0 End", "1"},
    {"Case When 'B-12' Like '[A-C]-1_' Then 1 Else 0 End", "1"},
    {"Case When 'n' < 'ñ' And 'ñ' < 'o' Then 1 Else 0 End", "1"},
};

// The cases share one connection. They can, because each is a lone Select that reads no table and
// so leaves nothing behind for the next.
class FunctionCase : public ::testing::TestWithParam<Eval>
{
protected:
    // GoogleTest runs this once before the first case of the suite, not once for each case.
    static void SetUpTestSuite()
    {
        // SQLite keeps ":memory:" in the connection itself, so no file is made and the database
        // goes when the connection does.
        db = new SqliteConnection;
        ASSERT_TRUE(db->open(QStringLiteral(":memory:"), true));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    // Static because GoogleTest builds a new fixture object for each case; an ordinary member
    // would not survive from one to the next.
    static SqliteConnection *db;
};
SqliteConnection *FunctionCase::db = nullptr;

TEST_P(FunctionCase, GivesSqlServerValue)
{
    const Eval &e = GetParam();
    const Translation t = translateSql(QStringLiteral("Select ") + QString::fromUtf8(e.expression) + QStringLiteral(" As V"));
    // Translation is checked apart from running, so a construct the translator refuses is not
    // mistaken for one that SQLite evaluates wrongly.
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    std::shared_ptr<ClientRecordset> rs;
    ASSERT_TRUE(db->run(t.sql, {}, {}, &rs)) << db->lastError().toStdString() << " in " << t.sql.toStdString();
    // Exactly one row must be there before its first value is read.
    ASSERT_TRUE(rs && rs->recordCount() == 1);
    const qv::Variant v = rs->value(0);
    QString text;
    // The type decides the text. A date with time 00:00:00 gives "2009-03-20", one with 14:05:09
    // keeps the time. Fifteen digits hide the binary tail of a double, so Round(2.456, 2) compares
    // as 2.46.
    if (v.isNull())
        text = QStringLiteral("NULL");
    else if (v.type() == qv::Variant::Type::Date)
        text = v.toDateTime().time() == QTime(0, 0) ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                    : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else if (v.type() == qv::Variant::Type::Double)
        text = QString::number(v.toDouble(), 'g', 15);
    else
        text = v.toText();
    EXPECT_EQ(text.toStdString(), e.expected) << e.expression << " -> " << t.sql.toStdString();
}

// Each row becomes a test named by its index from 0, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Semantics, FunctionCase, ::testing::ValuesIn(kEvals));

// Values that cannot be converted: a word as a number, a date that is valid neither day first nor
// month first, a text added to a number, a word as a date. The translation must succeed for each,
// so the failure comes from evaluating the query.
TEST(Functions, BadConversionsFailTheQuery)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    for (const char *e : {"Convert(Int, 'doce')", "Convert(DateTime, '31/31/2009')", "'abc' + 1", "Year('mañana')"}) {
        const Translation t = translateSql(QStringLiteral("Select ") + QString::fromUtf8(e));
        ASSERT_TRUE(t.ok);
        EXPECT_FALSE(db.run(t.sql, {}, {}, nullptr)) << e;
        EXPECT_FALSE(db.lastError().isEmpty()) << e;
    }
}

// What would overflow a 64-bit integer or the calendar fails as the server's
// arithmetic does, never wraps round.
TEST(Functions, OverflowsFailTheQuery)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    // 9223372036854775807 is the largest 64-bit integer, and the second case ends at
    // -9223372036854775809, one below the smallest. The date cases fail in two ways: a count that
    // overflows as a number, and one that is a good number but leaves the calendar, such as
    // 3000000 days, some 8200 years, before 2009.
    const struct
    {
        const char *expression;
        const char *error;
    } cases[] = {
        {"9223372036854775807 + 1", "Arithmetic overflow"},
        {"-9223372036854775807 + '-2'", "Arithmetic overflow"},
        {"Convert(Int, 1e300)", "Arithmetic overflow"},
        {"DateAdd(yy, 9223372036854775807, '2009-01-01')", "Arithmetic overflow"},
        {"DateAdd(dd, 2147483647, '2009-01-01')", "caused an overflow"},
        {"'2009-01-01' - 1e300", "caused an overflow"},
        {"'2009-01-01' - 3000000", "caused an overflow"},
        {"DateAdd(yy, 1, 1e300)", "Arithmetic overflow"},
        {"Convert(Decimal(10,0), 1e300)", "Arithmetic overflow"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const Translation t = translateSql(QStringLiteral("Select ") + QLatin1String(c.expression));
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_FALSE(db.run(t.sql, {}, {}, nullptr));
        // The wording is checked as well, so a query failing for some other reason does not pass
        // as an overflow.
        EXPECT_TRUE(db.lastError().contains(QLatin1String(c.error))) << db.lastError().toStdString();
    }
}

// A text past the connection's length limit is refused before it is made:
// the query fails as too big, quickly and without the memory it would take
// (the fuzz target over translated SQL runs under a memory limit that a
// text made first would pass).
// The cases run under a limit of 1,000 bytes.
TEST(Functions, TextsPastTheLengthLimitFailAsTooBig)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(QStringLiteral(":memory:"), true));
    // A limit of -1 changes nothing and returns the current one, which shows what opening the
    // connection has set.
    EXPECT_EQ(sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, -1), SqliteConnection::kMaxValueBytes);
    // The limit belongs to this connection alone, so the other tests keep theirs.
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1000);
    // Each side of the limit: 1000 fits and 1001 does not, whether made at once or joined from 501
    // and 500. Replace is judged by its result: 30 blanks each turned into 30 make 900, 100 into
    // 100 make 10000. 5000000000 does not fit in 32 bits, where it would wrap to 705032704.
    const struct
    {
        const char *expression;
        bool fits;
    } cases[] = {
        {"Len(Space(1000))", true},
        {"Len(Space(1001))", false},
        {"Len(Space(2000000000))", false},
        {"Len(Space(5000000000))", false},
        {"Len(Space(500) + Space(500))", true},
        {"Len(Space(501) + Space(500))", false},
        {"Len(Replace(Space(30), ' ', Space(30)))", true},
        {"Len(Replace(Space(100), ' ', Space(100)))", false},
        {"Len(Replace('ababab', 'AB', 'xyz'))", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const Translation t = translateSql(QStringLiteral("Select ") + QLatin1String(c.expression));
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_EQ(db.run(t.sql, {}, {}, nullptr), c.fits) << db.lastError().toStdString();
        if (!c.fits)
            EXPECT_TRUE(db.lastError().contains(QStringLiteral("too big"))) << db.lastError().toStdString();
    }
}

TEST(Functions, CollationOrdersLikeSpanishIgnoringCase)
{
    // The lengths are in bytes, not letters: "Peña" in UTF-8 is 5.
    auto cmp = [](const char *a, const char *b) {
        return compareText(a, int(strlen(a)), b, int(strlen(b)));
    };
    EXPECT_EQ(cmp("Peña", "PEÑA"), 0);
    // The ñ is a letter of its own between n and o, so Peña comes after Pena and still before
    // Peso.
    EXPECT_LT(cmp("Pena", "Peña"), 0);
    EXPECT_LT(cmp("Peña", "Peso"), 0);
    EXPECT_LT(cmp("Árbol", "Bosque"), 0); // an accent does not move a word to the end
    EXPECT_NE(cmp("a", "á"), 0);
    // Trailing blanks do not count, as in SQL Server's comparisons.
    EXPECT_EQ(cmp("abc ", "ABC"), 0);
}

} // namespace
