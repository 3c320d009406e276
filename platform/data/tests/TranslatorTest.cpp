// The dialect translator, one case per construct: T-SQL text in, the
// SQLite text it must become (or the error naming what it refuses).
#include "data/SqlTokenizer.h"
#include "data/SqlTranslator.h"

#include <gtest/gtest.h>

using namespace qv::data;

namespace {

// One row of the construct table and the parameter type of TranslatorCase, so each row runs as a
// test of its own. The members only point at string literals, which last for the whole run, so
// copying a row costs little and leaves nothing dangling.
struct Case
{
    // Ends up in the test's name with '_' in place of each character that is not a letter or
    // digit. Names must therefore still differ after that change, as GoogleTest refuses
    // duplicates: "top-distinct" beside "top_distinct" would clash.
    const char *name;
    // Need not be a whole statement: several rows start at Where, to show one condition without a
    // Select around it.
    const char *tsql;
    // Compared character by character, spacing included, so a change in how tokens are joined
    // breaks many rows at once. Keywords come out in capitals, a comma between select items has a
    // space on both sides, and one between the arguments of a rewritten call has a space only
    // after it, as in "qv_left(a, 2) , qv_right(a, 3)".
    const char *sqlite;
};

// The rows fix how rewritten operators nest: "a - b + c" groups from the left into
// qv_add(qv_sub(a, b), c), while in "a + b * 2" the product goes inside the sum. A comparison with
// a number turns into the sign of qv_cmp, so "b = 1" is written qv_cmp(b, 1) = 0 and "< 2000"
// becomes "< 0" with 2000 as the second argument. A column against a text, a parameter or another
// column keeps its plain operator. The number after Top moves to a LIMIT at the end of its own
// Select, inside the parentheses when that is a subquery.
const Case kCases[] = {
    {"plus-joins-or-adds", "Select A.Ciclo + ' - ' + B.Proceso From X", "SELECT qv_add(qv_add(A.Ciclo, ' - ' COLLATE QV), B.Proceso) FROM X"},
    {"plus-after-minus", "Select a - b + c", "SELECT qv_add(qv_sub(a, b), c)"},
    {"plus-with-product", "Select a + b * 2", "SELECT qv_add(a, qv_mul(b, 2))"},
    {"unary-minus", "Select -a + 1", "SELECT qv_add(- a, 1)"},
    {"convert-varchar-default-30", "Select Convert(VarChar, E.PrioridadId)", "SELECT qv_varchar(E.PrioridadId, 30)"},
    {"convert-varchar-length", "Select Convert(VarChar(2000),E.Descripcion)", "SELECT qv_varchar(E.Descripcion, 2000)"},
    {"convert-varchar-max", "Select Convert(NVarChar(Max), x)", "SELECT qv_varchar(x, -1)"},
    {"convert-varchar-style", "Select Convert(VarChar(10), F, 103)", "SELECT qv_varchar(F, 10, 103)"},
    {"convert-int", "Select Convert(Int, '12')", "SELECT qv_int('12' COLLATE QV)"},
    {"convert-decimal", "Select Convert(Decimal(18,2), x)", "SELECT qv_decimal(x, 2)"},
    {"convert-datetime-101", "Select Convert(DateTime, '03/20/2009', 101)", "SELECT qv_datetime('03/20/2009' COLLATE QV, 101)"},
    {"cast", "Select Cast(x As VarChar(5))", "SELECT qv_varchar(x, 5)"},
    {"cast-int", "Select Cast(a + b As Int)", "SELECT qv_int(qv_add(a, b))"},
    {"coalesce", "Select Coalesce(I.Riesgo,'N')", "SELECT COALESCE(I.Riesgo, 'N' COLLATE QV)"},
    {"isnull", "Select IsNull(a, 0)", "SELECT IFNULL(a, 0)"},
    {"getdate", "Select GetDate()", "SELECT qv_getdate()"},
    {"year-month-day", "Where Year(E.CorreccionReal) < 2000 And Month(d) = 1 And Day(d) = 2",
     "WHERE qv_cmp(qv_year(E.CorreccionReal), 2000) < 0 AND qv_cmp(qv_month(d), 1) = 0 AND qv_cmp(qv_day(d), 2) = 0"},
    {"datediff-dd", "Where DateDiff(dd, Convert(DateTime, '03/20/2009'), FechaInforme) = 0",
     "WHERE qv_cmp(qv_datediff('day', qv_datetime('03/20/2009' COLLATE QV), FechaInforme), 0) = 0"},
    {"datediff-month", "Select DateDiff(Month, a, b)", "SELECT qv_datediff('month', a, b)"},
    {"datediff-yy", "Select DateDiff(yy, a, b)", "SELECT qv_datediff('year', a, b)"},
    {"dateadd", "Select DateAdd(day, 7, d)", "SELECT qv_dateadd('day', 7, d)"},
    {"substring", "Select Substring(Coalesce(I.Riesgo,'N'),1,1)", "SELECT substr(COALESCE(I.Riesgo, 'N' COLLATE QV), 1, 1)"},
    {"left-right-len", "Select Left(a, 2), Right(a, 3), Len(a)", "SELECT qv_left(a, 2) , qv_right(a, 3) , qv_len(a)"},
    {"trim", "Select LTrim(RTrim(a))", "SELECT LTRIM(RTRIM(a))"},
    {"replace-upper-lower", "Select Replace(Upper(a), 'X', Lower(b))", "SELECT qv_replace(qv_upper(a), 'X' COLLATE QV, qv_lower(b))"},
    {"charindex", "Select CharIndex('-', a)", "SELECT qv_charindex('-' COLLATE QV, a)"},
    {"round", "Select Round(a, 2)", "SELECT ROUND(a, 2)"},
    {"top", "Select Top 5 * From T Order By a", "SELECT * FROM T ORDER BY a LIMIT 5"},
    {"top-distinct", "Select Distinct Top 1 a From T", "SELECT DISTINCT a FROM T LIMIT 1"},
    {"top-in-subquery", "Select * From ( Select Top 2 a From T ) A", "SELECT * FROM (SELECT a FROM T LIMIT 2) A"},
    {"bracketed-names", "Select [Nro. Obs] From [Mi Tabla]", "SELECT \"Nro. Obs\" FROM \"Mi Tabla\""},
    {"string-alias", "Select a As 'Fecha de Alta'", "SELECT a AS \"Fecha de Alta\""},
    {"alias-equals", "Select Total = Count(*) , 'Nº Obs' = a + 1 From T", "SELECT COUNT(*) AS \"Total\" , qv_add(a, 1) AS \"Nº Obs\" FROM T"},
    // Without the schema a column's kind is not known: against a number it
    // converts as the server does, in a table as through a subquery.
    {"table-column-against-number", "Select a From T Where b = 1 And c In (1, -2)", "SELECT a FROM T WHERE qv_cmp(b, 1) = 0 AND qv_in(c, 1, - 2)"},
    {"derived-column-against-number", "Select a From T , ( Select x From U ) B Where b = 1", "SELECT a FROM T , (SELECT x FROM U) B WHERE qv_cmp(b, 1) = 0"},
    {"parenthesised-condition-on-tables", "Select a From T Where ( b = 1 Or c In (2, 3) ) And Exists ( Select * From U Where U.x = T.a And U.y = 4 )",
     "SELECT a FROM T WHERE (qv_cmp(b, 1) = 0 OR qv_in(c, 2, 3)) AND EXISTS (SELECT * FROM U WHERE U.x = T.a AND qv_cmp(U.y, 4) = 0)"},
    {"derived-outside-tables-inside", "Select * From ( Select a From T Where b = 1 ) A Where ( a = 2 )",
     "SELECT * FROM (SELECT a FROM T WHERE qv_cmp(b, 1) = 0) A WHERE (qv_cmp(a, 2) = 0)"},
    {"computed-against-column", "Select a From T Where Coalesce(b, c) = d", "SELECT a FROM T WHERE qv_cmp(COALESCE(b, c), d) = 0"},
    {"equals-in-case", "Select Case When b = 1 Then 2 End From T", "SELECT CASE WHEN qv_cmp(b, 1) = 0 THEN 2 END FROM T"},
    {"columns-text-and-parameters-stay", "Select a From T A Join U B On A.x = B.y Where c = 'x' And d = ? And [e f] <> B.z",
     "SELECT a FROM T A JOIN U B ON A.x = B.y WHERE c = 'x' COLLATE QV AND d = ? AND \"e f\" <> B.z"},
    {"simple-case", "Select Case Coalesce(a, b) When 1 Then 'x' Else 'y' End",
     "SELECT CASE WHEN qv_cmp(COALESCE(a, b), 1) = 0 THEN 'x' COLLATE QV ELSE 'y' COLLATE QV END"},
    {"simple-case-on-column-with-texts-stays", "Select Case a When 'S' Then 1 End", "SELECT CASE a WHEN 'S' COLLATE QV THEN 1 END"},
    {"product-and-quotient", "Select a / b * 2 - c", "SELECT qv_sub(qv_mul(qv_div(a, b), 2), c)"},
    {"star-of-alias-stays", "Select A.* , Count(*) From T A", "SELECT A.* , COUNT(*) FROM T A"},
    {"select-without-from", "Select '0000000' As AuditoriaId , 0 As PlanId", "SELECT '0000000' COLLATE QV AS AuditoriaId , 0 AS PlanId"},
    {"case-when", "Select Case When a = 1 Then 'Sí' Else 'No' End + '!'",
     "SELECT qv_add(CASE WHEN qv_cmp(a, 1) = 0 THEN 'Sí' COLLATE QV ELSE 'No' COLLATE QV END, '!' COLLATE QV)"},
    {"union-all", "Select a From T Union All Select b From U", "SELECT a FROM T UNION ALL SELECT b FROM U"},
    {"derived-table", "Select * From ( Select A.* From T A ) A Where x = 1", "SELECT * FROM (SELECT A.* FROM T A) A WHERE qv_cmp(x, 1) = 0"},
    {"delete-without-from", "Delete ObservacionesSeguimiento Where ObservacionSeguimientoId = 3",
     "DELETE FROM ObservacionesSeguimiento WHERE qv_cmp(ObservacionSeguimientoId, 3) = 0"},
    {"insert-column-list", "Insert Into [Mi Tabla] (a, b) Values (1, 'x')", "INSERT INTO \"Mi Tabla\" (a , b) VALUES (1 , 'x' COLLATE QV)"},
    {"insert-select", "Insert Into T Select a + 1 From U", "INSERT INTO T SELECT qv_add(a, 1) FROM U"},
    {"update-set", "Update T Set a = -1 , b = c + 'x' Where d = 2", "UPDATE T SET a = - 1 , b = qv_add(c, 'x' COLLATE QV) WHERE qv_cmp(d, 2) = 0"},
    {"delete-with-from", "Delete From T Where a = 1", "DELETE FROM T WHERE qv_cmp(a, 1) = 0"},
    {"crlf-and-accents-in-literal", "Select 'ATENCIÓN\r\nFALTA' + x", "SELECT qv_add('ATENCIÓN\r\nFALTA' COLLATE QV, x)"},
    {"national-literal", "Select N'Año'", "SELECT 'Año' COLLATE QV"},
    {"date-literal-midnight", "Where d = '2009-03-20 00:00:00.000'", "WHERE d = '2009-03-20' COLLATE QV"},
    {"date-literal-time", "Where d >= '2009-03-20T10:30'", "WHERE d >= '2009-03-20 10:30:00' COLLATE QV"},
    {"in-list", "Where RiesgoId In (1,2)", "WHERE qv_in(RiesgoId, 1, 2)"},
    // Words that take an operand after an operator are no missing operand.
    {"operands-after-words",
     "Select a From T Where Not Exists (Select 1) And b Is Not Null And c Not Like 'x' And d Not Between -1 And + 1 And f = - 2",
     "SELECT a FROM T WHERE NOT EXISTS (SELECT 1) AND b IS NOT Null AND c NOT LIKE 'x' COLLATE QV AND d NOT BETWEEN - 1 AND + 1 "
     "AND qv_cmp(f, - 2) = 0"},
    {"not-in-list", "Where a Not In (1, 2) And b In ('x', 'y')", "WHERE NOT qv_in(a, 1, 2) AND b IN ('x' COLLATE QV , 'y' COLLATE QV)"},
    {"in-subquery", "Where a In ( Select b From T )", "WHERE a IN (SELECT b FROM T)"},
    {"like-concat", "Where a Like '%' + b + '%'", "WHERE a LIKE qv_add(qv_add('%' COLLATE QV, b), '%' COLLATE QV)"},
    {"nolock-hint", "Select a From T With (NoLock)", "SELECT a FROM T"},
    {"count-star", "Select Count(*) As N, Max(a) + 1 From T", "SELECT COUNT(*) AS N , qv_add(MAX(a), 1) FROM T"},
    {"quoted-quote", "Select 'O''Brien'", "SELECT 'O''Brien' COLLATE QV"},
    {"parameter-marker", "Select a From T Where b = ?", "SELECT a FROM T WHERE b = ?"},
    {"comment-dropped", "Select a -- nota\r\nFrom T", "SELECT a FROM T"},
};

// Adds no state to the fixture; it only gives the test body access to its row through GetParam.
class TranslatorCase : public ::testing::TestWithParam<Case> {};

// The body handles a single row, so one construct that breaks is reported under its own name and
// the others still run.
TEST_P(TranslatorCase, TranslatesConstruct)
{
    const Case &c = GetParam();
    // The table holds UTF-8 bytes. They are decoded here, and toStdString below encodes the result
    // as UTF-8 again, so accented texts such as 'Sí' can be compared with the expected literal.
    const Translation t = translateSql(QString::fromUtf8(c.tsql));
    // A refusal ends this row here and prints the translator's reason, which says more than a
    // mismatch between the SQL texts would.
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    // One side is a std::string, so this compares contents; two char pointers would be compared by
    // address.
    EXPECT_EQ(t.sql.toStdString(), c.sqlite);
}

// Ties the table to the test body, which has no rows to run without it. The first row runs as
// Constructs/TranslatorCase.TranslatesConstruct/plus_joins_or_adds, a name that can be given to
// --gtest_filter to run that construct alone.
INSTANTIATE_TEST_SUITE_P(Constructs, TranslatorCase, ::testing::ValuesIn(kCases),
                         [](const auto &info) {
                             // A copy, because the row is const and the loop below changes the
                             // name in place.
                             std::string n = info.param.name;
                             // GoogleTest accepts only ASCII letters, digits and underscores in a
                             // parameter's name, so "convert-varchar-max" becomes
                             // convert_varchar_max. The cast matters because isalnum is undefined
                             // for a negative char, which a byte of an accented letter can be.
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// A text the translator must turn down. These rows carry no name, since they share one test and
// are told apart by the query printed on failure.
struct Refusal
{
    const char *tsql;
    // Only a fragment, so the wording around it may change freely. Where the fragment includes
    // double quotes, it also fixes the exact token the message quotes. An empty text here would
    // match whatever the error said.
    const char *named; // text the error must contain
};

// For a missing operand the rows fix which token is named. If another word stands where the
// operand should be, that word is named: "a + From T" gives "From". If the text ends there or a
// parenthesis closes, the operator itself is named: "(a -)" gives "-". An operator with nothing on
// its left is named too, as in "Where = 1", and for "Where Not In (1, 2)" that is "Not", the first
// word of the pair.
const Refusal kRefusals[] = {
    {"Select Soundex(a) From T", "\"Soundex(\""},
    {"Select DateDiff(quarter, a, b)", "quarter"},
    {"Select Convert(Image, a)", "Image"},
    {"Select Top 10 Percent a From T", "Percent"},
    {"Declare @x Int", "Declare"},
    {"Exec sp_who", "Exec"},
    {"Select a From T Where RiesgoId In ()", "In ()"},
    {"Select a From T Where RiesgoId In ) A", "\")\""},
    {"Select ( a From T", "\")\""},
    {"Select 'open", "'open"},
    {"Select Case When a = 1 Then 2", "End"},
    {"Select Row_Number() Over (Order By a) From T", "Over"},
    {"Select Soundex(a) + 1 From T", "Soundex("},
    // An operator without its right operand is named as it was found.
    {"Select 5 - 3 -", "falta un operando cerca de \"-\""},
    {"Select (a -) From T", "falta un operando cerca de \"-\""},
    {"Select a + From T", "falta un operando cerca de \"From\""},
    {"Select 5 * 3 *", "falta un operando cerca de \"*\""},
    {"Select a / From T", "falta un operando cerca de \"/\""},
    {"Select 5 %", "falta un operando cerca de \"%\""},
    {"Select 5 &", "falta un operando cerca de \"&\""},
    {"Select 5 |", "falta un operando cerca de \"|\""},
    {"Select 1 Where 1 =", "falta un operando cerca de \"=\""},
    {"Select 1 Where 1 <>", "falta un operando cerca de \"<>\""},
    {"Select 1 Where 1 = 1 And", "falta un operando cerca de \"And\""},
    {"Select 1 Where Not", "falta un operando cerca de \"Not\""},
    {"Select -", "falta un operando cerca de \"-\""},
    {"Select a From T Where a Like Order By a", "falta un operando cerca de \"Order\""},
    {"Select a From T Where (b = 1 Or)", "falta un operando cerca de \"Or\""},
    {"Select a From T Where = 1", "falta un operando cerca de \"=\""},
    {"Select a, % b From T", "falta un operando cerca de \"%\""},
    {"Select Case When a >= Then 1 End", "falta un operando cerca de \"Then\""},
    {"Select a From T Where a In", "falta un operando cerca de \"In\""},
    {"Select a From T Where a Not In", "falta un operando cerca de \"In\""},
    {"Select a From T Where a In Order By a", "falta un operando cerca de \"Order\""},
    {"Select a From T Where b = 1 And In (1, 2)", "falta un operando cerca de \"In\""},
    {"Select a From T Where Not In (1, 2)", "falta un operando cerca de \"Not\""},
    {"Select a From T Where b = 1 Or Not In (Select c From U)", "falta un operando cerca de \"Not\""},
    {"Select a From T Where a Is", "falta un operando cerca de \"Is\""},
    {"Select a From T Where (a Is) Or b = 1", "falta un operando cerca de \"Is\""},
    {"Select a From T Where Is Null", "falta un operando cerca de \"Is\""},
    {"Select a From T Where Exists", "falta un operando cerca de \"Exists\""},
    {"Select a From T Where Not Exists And b = 1", "falta un operando cerca de \"And\""},
};

// Goes through the table in a single test, with EXPECT checks only, so one row that fails does not
// keep the later ones from being tried.
TEST(Translator, RefusesWhatItCannotTranslateNamingIt)
{
    for (const Refusal &r : kRefusals) {
        const Translation t = translateSql(QString::fromUtf8(r.tsql));
        // When a text is accepted by mistake, the message shows the SQL it became, which tells
        // which part slipped through.
        EXPECT_FALSE(t.ok) << r.tsql << " became " << t.sql.toStdString();
        // Case is ignored, so a row holds whether the message repeats a word as typed or in the
        // capitals the translator writes.
        EXPECT_TRUE(t.error.contains(QString::fromUtf8(r.named), Qt::CaseInsensitive))
            << r.tsql << ": " << t.error.toStdString();
    }
}

// scanToken returns the length of the token that starts the text and hands back its kind through
// the pointer. The characters after the token in most rows show that the scan stops where it
// should.
TEST(Tokenizer, ScansOneTokenAtATime)
{
    // The length counts QString characters, not bytes: "Año_1" is 5, although its UTF-8 form takes
    // 6 bytes.
    struct Scan { const char *text; TokenKind kind; int length; };
    // Lengths include the delimiters: "[Mi Tabla]" is 8 characters plus two brackets, 10, and
    // 'a''b' is 6 because the doubled quote stays inside the text instead of ending it. The N
    // prefix belongs to its string, a comment stops before the line break, and an unclosed quote
    // takes the rest of the text as Illegal.
    const Scan scans[] = {
        {"[Mi Tabla] x", TokenKind::QuotedName, 10},
        {"'a''b' c", TokenKind::String, 6},
        {"N'x'", TokenKind::String, 4},
        {"<= 1", TokenKind::Operator, 2},
        {"<>", TokenKind::Operator, 2},
        {"1.5e3+", TokenKind::Number, 5},
        {"@Id,", TokenKind::Parameter, 3},
        {"Año_1 ", TokenKind::Word, 5},
        {"-- x\ny", TokenKind::Comment, 4},
        {"'open", TokenKind::Illegal, 5},
    };
    for (const Scan &s : scans) {
        // Has no value until scanToken writes one, so the call must come before the comparison of
        // kinds. It also means scanToken has to set the kind for each of these texts, the Illegal
        // one included.
        TokenKind kind;
        const QString text = QString::fromUtf8(s.text);
        EXPECT_EQ(scanToken(text, &kind), s.length) << s.text;
        EXPECT_EQ(kind, s.kind) << s.text;
    }
}

} // namespace
