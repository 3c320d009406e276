// OutputFormat patterns in es_AR: numbers, dates and text left alone.
#include "report/OutputFormat.h"
#include "system/RegionalSettings.h"

#include <gtest/gtest.h>

using qv::Variant;
using qv::report::formatValue;

// Runs a table of values through formatValue and compares each text with the one expected under
// es_AR. The locale is set first, since it decides the separators and the month and day names.
TEST(OutputFormat, PatternsOfTheReports)
{
    qv::sys::RegionalSettings::setCurrent(qv::sys::RegionalSettings::forLocale("es_AR"));
    const QDateTime d(QDate(2010, 3, 31), QTime(15, 7));
    struct Case { Variant value; const char *pattern; const char *expected; };
    // Text that reads as a number or date is formatted like one: "12" under 000 gives 012, while
    // "N/A" passes unchanged. Extra decimals are rounded, so 1234567.891 ends in ,89; null gives
    // an empty text.
    const Case cases[] = {
        {5, "000", "005"},
        {1234567, "#,##0", "1.234.567"},
        {0, "#,##0", "0"},
        {12.5, "#0.00", "12,50"},
        {1234567.891, "##,###,##0.00", "1.234.567,89"},
        {1500, "$ ##,###,##0.00", "$ 1.500,00"},
        {-3.5, "#0.00", "-3,50"},
        {7, "9999.99", "7,00"},
        {"N/A", "000", "N/A"},
        {"12", "000", "012"},
        {d, "dd/mm/yyyy", "31/03/2010"},
        {d, "dd-mm-yyyy", "31-03-2010"},
        {d, "mmm-yyyy", "mar-2010"},
        {d, "mmmm, yyyy", "marzo, 2010"},
        {d, "dddd, mmmm dd, yyyy", "miércoles, marzo 31, 2010"},
        {"N/A", "mmm-yyyy", "N/A"},
        {"2010-03-31", "dd/mm/yyyy", "31/03/2010"},
        {"2010-03-31 15:07:00", "mmmm, yyyy", "marzo, 2010"},
        {QDate(1900, 1, 1), "mmm-yyyy", "ene-1900"},
        {QDate(2010, 1, 5), "d/m/yy", "5/1/10"},
        {Variant::null(), "000", ""},
        {"texto", "", "texto"},
    };
    // EXPECT lets the remaining cases run after a failure.
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.value.toText().toStdString();
}
