// The module's text and width helpers, by tables of cases.
#include "runtime/MFunciones.h"

#include "automation/AutomationError.h"

#include <gtest/gtest.h>

using namespace QvSeguimiento;

// Runs the module's free helpers over tables of inputs and expected results, printing the input of
// a row that fails. Text helpers are compared by the string they return and number helpers by
// value, while refused input is recognised by the number of the AutomationError raised. The tests
// share no fixture or state, so a case can be added to a table without regard to the others.
TEST(Helpers, GetTokenTakesListItemsApart)
{
    struct Case
    {
        qv::Variant text;
        const char *delimiter;
        int index;
        const char *expected;
    };
    // The pieces come back trimmed: "12 - Riesgo Alto" splits at "-" into "12 " and " Riesgo
    // Alto", giving "12" and "Riesgo Alto". An index past the last piece, or a negative one, gives
    // an empty text, not an error.
    const Case cases[] = {
        {QStringLiteral("12 - Riesgo Alto"), "-", 0, "12"},
        {QStringLiteral("12 - Riesgo Alto"), "-", 1, "Riesgo Alto"},
        {QStringLiteral("12 - Riesgo Alto"), "-", 2, ""},
        {QStringLiteral("12 - Riesgo Alto"), "-", -1, ""},
        // No delimiter: the text is its one item.
        {QStringLiteral("  Pendiente "), "-", 0, "Pendiente"},
        {QStringLiteral("Pendiente"), "-", 1, ""},
        {QString(), "-", 0, ""},
        {qv::Variant::null(), "-", 0, ""},
        {QStringLiteral("1:Abierta"), ":", 0, "1"},
        {QStringLiteral("1:Abierta"), ":", 1, "Abierta"},
        // Exact delimiter: letter case counts, and several characters are one delimiter.
        {QStringLiteral("1xAb"), "X", 0, "1xAb"},
        {QStringLiteral("a -- b -- c"), "--", 2, "c"},
        // A number is read as its text.
        {qv::Variant(qint64(42)), "-", 0, "42"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetToken(c.text, QString::fromLatin1(c.delimiter), c.index), QString::fromUtf8(c.expected))
            << c.text.toText().toStdString() << " [" << c.index << "]";
}

TEST(Helpers, ShortenTextCutsToTheWidthInProperCase)
{
    struct Case
    {
        const char *text;
        qint16 maximum;
        const char *expected;
    };
    // The maximum includes the three dots: 10 keeps seven characters, "Fecha D", and adds "...".
    // The long text has 24 characters, so 24 leaves it whole and 23 cuts it to 20 plus dots. A
    // text that fits needs no dots, so "ab" passes at 2.
    const Case cases[] = {
        {"FECHA de corrección real", 10, "Fecha D..."},
        {"FECHA de corrección real", 30, "Fecha De Corrección Real"},
        {"FECHA de corrección real", 24, "Fecha De Corrección Real"},
        {"FECHA de corrección real", 23, "Fecha De Corrección ..."},
        {"riesgo", 3, "..."}, // only the dots are left of a three-character width
        {"", 0, ""},
        {"ab", 2, "Ab"},
        {"nº\tauditoría", 20, "Nº\tAuditoría"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortenText(QString::fromUtf8(c.text), c.maximum), QString::fromUtf8(c.expected))
            << c.text << " / " << c.maximum;
}

TEST(Helpers, ShortenTextRefusesAWidthBelowThreeForALongerText)
{
    for (qint16 width : {qint16(2), qint16(0), qint16(-1)}) {
        try {
            // Eleven characters do not fit and the dots alone need three, so there is no result to
            // return.
            ShortenText(QStringLiteral("Observación"), width);
            ADD_FAILURE() << "width " << width << " raised nothing";
        } catch (const qv::AutomationError &e) {
            EXPECT_EQ(e.number(), qv::AutomationError::InvalidProcedureCall);
        }
    }
}

TEST(Helpers, CharsToTwipsCountsOneHundredTwentyTwipsACharacter)
{
    // 17895697 * 120 = 2147483640 is the last product that fits 32 bits; one character more would
    // overflow and gives -1, as a negative count does.
    const std::pair<int, int> cases[] = {{12, 1440}, {0, 0}, {1, 120}, {-1, -1}, {17895697, 2147483640}, {17895698, -1}};
    for (const auto &[count, twips] : cases)
        EXPECT_EQ(CharsToTwips(count), twips) << count;
}

TEST(Helpers, WholeNumberConvertsOrRaises)
{
    struct Case
    {
        qv::Variant value;
        qint32 expected;
        int error; // 0: converts
    };
    // Null and an empty text raise different errors, and a number too large for 32 bits is an
    // overflow, not a type mismatch. The lowest value is written as -2147483647 - 1 because
    // 2147483648 is no int literal.
    const Case cases[] = {
        {QStringLiteral("180"), 180, 0},
        {QStringLiteral(" 7 "), 7, 0},
        {2.5, 2, 0}, // halves to even
        {3.5, 4, 0},
        {qint64(-2147483648LL), -2147483647 - 1, 0},
        {QStringLiteral("mucho"), 0, qv::AutomationError::TypeMismatch},
        {QString(), 0, qv::AutomationError::TypeMismatch},
        {qv::Variant::null(), 0, qv::AutomationError::InvalidUseOfNull},
        {QStringLiteral("3000000000"), 0, qv::AutomationError::Overflow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.typeName().toStdString() + " " + c.value.toText().toStdString());
        try {
            EXPECT_EQ(WholeNumber(c.value), c.expected);
            // Reached only when nothing was raised, so a row that expects an error fails here.
            EXPECT_EQ(c.error, 0);
        } catch (const qv::AutomationError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}
