// Regional settings the modules read from the system: separators, date and
// time patterns, month and day names. es_AR unless QUOVANT_LOCALE names
// another locale (a Qt locale name such as "en_US").
#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace qv::sys {

struct RegionalSettings
{
    QLocale locale;
    QChar decimalSeparator;
    QChar thousandSeparator;
    QChar listSeparator;
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDatePattern; // Qt pattern, e.g. "dd/MM/yyyy"
    QString timePattern;      // Qt pattern, e.g. "HH:mm:ss"
    QStringList monthNames;   // 12 long names, January first
    QStringList shortMonthNames;
    QStringList dayNames;     // 7 long names, Sunday first
    QStringList shortDayNames;

    // A date in the short date pattern, followed by the time unless it is
    // midnight: how a date value is written for a person.
    QString dateText(const QDateTime &value) const;
    // A number as it is written for a person: a whole number without
    // decimals, any other to 15 significant digits with the decimal separator.
    QString numberText(double value) const;

    static RegionalSettings forLocale(const QString &localeName);
    static const RegionalSettings &current();
    static void setCurrent(const RegionalSettings &settings);
};

} // namespace qv::sys
