// Regional settings, taken from Qt's locale data and pinned where the old
// system's Windows defaults for es_AR differ (list separator ';', two-digit
// day and month in the short date).
#include "system/RegionalSettings.h"

#include <cmath>

namespace qv::sys {
namespace {

// Holds the one copy that current() hands out and setCurrent() overwrites in place, so a reference
// taken earlier sees the new values. It is built on the first call, which is the only time
// QUOVANT_LOCALE is read; an empty variable counts as unset.
RegionalSettings &currentSettings()
{
    static RegionalSettings settings = RegionalSettings::forLocale(
        qEnvironmentVariableIsEmpty("QUOVANT_LOCALE") ? QStringLiteral("es_AR")
                                                      : qEnvironmentVariable("QUOVANT_LOCALE"));
    return settings;
}

} // namespace

RegionalSettings RegionalSettings::forLocale(const QString &localeName)
{
    RegionalSettings r;
    r.locale = QLocale(localeName);
    r.decimalSeparator = r.locale.decimalPoint().at(0);
    // A locale may have no group separator, and at(0) needs a non-empty string, so a space stands
    // in.
    r.thousandSeparator = r.locale.groupSeparator().isEmpty() ? QChar(u' ')
                                                              : r.locale.groupSeparator().at(0);
    // The list separator must differ from the decimal one, or "1,5" could read as two items: a
    // decimal comma gives ';', anything else ','.
    r.listSeparator = r.decimalSeparator == QChar(u',') ? QChar(u';') : QChar(u',');
    if (r.locale.language() == QLocale::English && r.locale.territory() == QLocale::UnitedStates) {
        r.shortDatePattern = QStringLiteral("MM/dd/yyyy");
    } else {
        r.shortDatePattern = QStringLiteral("dd/MM/yyyy");
    }
    r.dateSeparator = QChar(u'/');
    r.timeSeparator = QChar(u':');
    r.timePattern = QStringLiteral("HH:mm:ss");
    for (int m = 1; m <= 12; ++m) {
        r.monthNames << r.locale.monthName(m, QLocale::LongFormat);
        r.shortMonthNames << r.locale.monthName(m, QLocale::ShortFormat).remove(QLatin1Char('.'));
    }
    // Qt numbers days Monday = 1 .. Sunday = 7; the modules count from Sunday.
    for (int d : {7, 1, 2, 3, 4, 5, 6}) {
        r.dayNames << r.locale.dayName(d, QLocale::LongFormat);
        r.shortDayNames << r.locale.dayName(d, QLocale::ShortFormat).remove(QLatin1Char('.'));
    }
    return r;
}

QString RegionalSettings::dateText(const QDateTime &value) const
{
    // Midnight counts as no time at all: with "dd/MM/yyyy", 5 March 2024 at 00:00 gives
    // "05/03/2024", at 14:30 "05/03/2024 14:30:00".
    if (value.time() == QTime(0, 0))
        return value.date().toString(shortDatePattern);
    return value.toString(shortDatePattern + QLatin1Char(' ') + timePattern);
}

QString RegionalSettings::numberText(double value) const
{
    // The finite test and the 1e15 bound keep the cast within qint64. 1234.0 gives "1234"; 2.5
    // goes on to the general format and, with a decimal comma, gives "2,5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

const RegionalSettings &RegionalSettings::current() { return currentSettings(); }

void RegionalSettings::setCurrent(const RegionalSettings &settings) { currentSettings() = settings; }

} // namespace qv::sys
