// The one stored form of dates: 'yyyy-mm-dd' at midnight, 'yyyy-mm-dd
// hh:mm:ss' otherwise, so that text comparison orders dates and date
// literals compare as SQL Server compares them.
#pragma once
#include <QDateTime>
#include <QString>

namespace qv::data {

struct DateParts
{
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Reads the stored form (also with 'T', fractions of a second), yyyymmdd,
// and a/b/yyyy: style 101 as mm/dd/yyyy, 103 to 105 as dd/mm/yyyy, no style
// (0) as whichever order fits, dd/mm/yyyy when both do. False when not a date.
bool parseDateText(const char *text, int length, DateParts *out, int style = 0);
bool parseDateText(const QString &text, DateParts *out, int style = 0);
QString formatDate(const DateParts &d);
QString formatDate(const QDateTime &dt);
QDateTime toDateTime(const DateParts &d);
DateParts fromDateTime(const QDateTime &dt);

// Days since 0000-03-01 style civil counting; differences are day counts.
long long dayNumber(int year, int month, int day);
void civilFromDays(long long days, int *year, int *month, int *day);

} // namespace qv::data
