// Regional settings: the es_AR defaults the modules rely on (separators,
// short date, Spanish month and day names) and another locale by name.
#include "system/RegionalSettings.h"

#include <QDate>
#include <gtest/gtest.h>

using qv::sys::RegionalSettings;

TEST(RegionalSettings, SeparatorsAndPatternsByLocale)
{
    struct Case
    {
        const char *locale;
        QChar decimal, thousand, list;
        const char *shortDate;
    };
    // The list separator goes with the decimal one: ';' where decimals use a comma, ',' where they
    // use a point, so that a list of numbers can still be split.
    const QList<Case> cases{
        {"es_AR", u',', u'.', u';', "dd/MM/yyyy"},
        {"en_US", u'.', u',', u',', "MM/dd/yyyy"},
        {"de_DE", u',', u'.', u';', "dd/MM/yyyy"},
    };
    for (const Case &c : cases) {
        const RegionalSettings r = RegionalSettings::forLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(r.decimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(r.thousandSeparator, c.thousand) << c.locale;
        EXPECT_EQ(r.listSeparator, c.list) << c.locale;
        // The date and time separators and the time pattern are expected to be the same for each
        // locale here: even de_DE, whose dates are usually written with dots, gets '/'.
        EXPECT_EQ(r.dateSeparator, QChar(u'/')) << c.locale;
        EXPECT_EQ(r.timeSeparator, QChar(u':')) << c.locale;
        EXPECT_EQ(r.shortDatePattern, QString::fromLatin1(c.shortDate)) << c.locale;
        EXPECT_EQ(r.timePattern, "HH:mm:ss") << c.locale;
    }
}

TEST(RegionalSettings, SpanishNamesForArgentina)
{
    const RegionalSettings r = RegionalSettings::forLocale(QStringLiteral("es_AR"));
    // The sizes are asserted before the lists are used, since first() on an empty list is not
    // allowed.
    ASSERT_EQ(r.monthNames.size(), 12);
    ASSERT_EQ(r.dayNames.size(), 7);
    EXPECT_EQ(r.monthNames,
              (QStringList{"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                           "septiembre", "octubre", "noviembre", "diciembre"}));
    // Sunday first, as the modules count days.
    EXPECT_EQ(r.dayNames, (QStringList{"domingo", "lunes", "martes", QString::fromUtf8("miércoles"), "jueves",
                                       "viernes", QString::fromUtf8("sábado")}));
    EXPECT_EQ(r.shortMonthNames.first(), "ene");
    EXPECT_EQ(r.shortDayNames.first(), "dom");
    // Locale data may abbreviate Spanish names with a dot ("ene."); the names given here must come
    // without it.
    for (const QString &n : r.shortMonthNames + r.shortDayNames)
        EXPECT_FALSE(n.contains(QLatin1Char('.'))) << n.toStdString();

    // Day 5 and month 3 differ, so a swapped pattern would show as 03/05/2024.
    const QDate d(2024, 3, 5);
    EXPECT_EQ(r.locale.toString(d, r.shortDatePattern), "05/03/2024");
    EXPECT_EQ(r.locale.toString(1234567.5, 'f', 2), "1.234.567,50");
}

TEST(RegionalSettings, CurrentIsArgentinaUnlessChanged)
{
    // This variable replaces the default that the test checks, so with it set there is nothing to
    // compare.
    if (!qEnvironmentVariableIsEmpty("QUOVANT_LOCALE"))
        GTEST_SKIP() << "QUOVANT_LOCALE chooses another locale";
    // The current settings are shared by the whole process: a copy is kept and put back at the
    // end, or later tests would run with en_US.
    const RegionalSettings saved = RegionalSettings::current();
    EXPECT_EQ(saved.locale.name(), "es_AR");
    EXPECT_EQ(saved.decimalSeparator, QChar(u','));

    RegionalSettings::setCurrent(RegionalSettings::forLocale(QStringLiteral("en_US")));
    EXPECT_EQ(RegionalSettings::current().decimalSeparator, QChar(u'.'));
    EXPECT_EQ(RegionalSettings::current().monthNames.first(), "January");
    RegionalSettings::setCurrent(saved);
    // ';' differs from the ',' of en_US, so this shows that the restored settings are really in
    // force.
    EXPECT_EQ(RegionalSettings::current().listSeparator, QChar(u';'));
}
