// Parsing and formatting of the stored date form.
#include "data/SqlDate.h"

namespace qv::data {

namespace {

// Converts between date texts, separate parts and day counts. Parsing trims blanks, picks one of
// three layouts by shape, reads into a local copy and hands it over only after the calendar check,
// so a failed parse leaves the caller's parts alone. Formatting writes the single stored form. The
// two day-count functions are inverses of each other, with 1970-01-01 as day 0.
bool digits(const char *p, int n, int *out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *out = v;
    return true;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Centuries are leap years only when 400 divides them: 2000 has a 29 February, 1900 has none.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

bool valid(const DateParts &d)
{
    // The month is checked before daysInMonth uses it as an index. The time parts need no lower
    // bound, as digits yields no negative number.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1
        && d.day <= daysInMonth(d.year, d.month) && d.hour < 24 && d.minute < 60 && d.second < 60;
}

// " hh:mm[:ss[.fff]]" after the date, or nothing.
bool readTime(const char *p, int n, DateParts *d)
{
    if (n == 0)
        return true;
    if (p[0] != ' ' && p[0] != 'T')
        return false;
    // Six characters hold the separator, hh, the colon and mm, and nine add the seconds; lengths
    // in between are refused.
    if (n < 6 || !digits(p + 1, 2, &d->hour) || p[3] != ':' || !digits(p + 4, 2, &d->minute))
        return false;
    if (n == 6)
        return true;
    if (n < 9 || p[6] != ':' || !digits(p + 7, 2, &d->second))
        return false;
    if (n == 9)
        return true;
    if (p[9] != '.')
        return false;
    int ignored;
    return n > 10 && digits(p + 10, n - 10, &ignored);
}

} // namespace

long long dayNumber(int y, int m, int d)
{
    // The year is taken to start in March, so the leap day falls at its end and does not disturb
    // the month offsets. 1970-01-01 belongs to 1969 as its day 306, in era 4: 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int *year, int *month, int *day)
{
    z += 719468;
    // The subtraction makes the division round down for negative days too, so the day within the
    // 400-year era stays between 0 and 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(y + (*month <= 2));
}

bool parseDateText(const char *p, int n, DateParts *out, int style)
{
    DateParts d;
    while (n > 0 && p[0] == ' ') {
        ++p;
        --n;
    }
    while (n > 0 && p[n - 1] == ' ')
        --n;
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        if (!digits(p, 4, &d.year) || !digits(p + 5, 2, &d.month) || !digits(p + 8, 2, &d.day)
            || !readTime(p + 10, n - 10, &d))
            return false;
    } else if (n == 8 && digits(p, 4, &d.year) && digits(p + 4, 2, &d.month) && digits(p + 6, 2, &d.day)) {
        // yyyymmdd
    } else {
        // m/d/yyyy (us_english, style 101) or d/m/yyyy (style 103); '-' or '.' also separate.
        int a = 0, b = 0, i = 0, len;
        auto num = [&](int *v) {
            len = 0;
            *v = 0;
            while (i < n && p[i] >= '0' && p[i] <= '9' && len < 4) {
                *v = *v * 10 + (p[i++] - '0');
                ++len;
            }
            return len > 0;
        };
        auto sep = [&] { return i < n && (p[i] == '/' || p[i] == '-' || p[i] == '.') ? (++i, true) : false; };
        // len still holds the digit count of the last number read, so a year of two digits is
        // refused.
        if (!num(&a) || !sep() || !num(&b) || !sep() || !num(&d.year) || len != 4)
            return false;
        // 101 is m/d/y and 103-105 d/m/y; without a style the order that
        // fits wins, and d/m/y (the suite's Spanish-language server) when both do.
        const bool dayFirst = style == 101 ? false
                              : (style == 103 || style == 104 || style == 105) ? true
                              : !(a <= 12 && b > 12);
        // Without a style 3/25/2024 is 25 March, since 25 cannot be a month, and 3/4/2024 is 3
        // April.
        d.day = dayFirst ? a : b;
        d.month = dayFirst ? b : a;
        if (!readTime(p + i, n - i, &d))
            return false;
    }
    if (!valid(d))
        return false;
    *out = d;
    return true;
}

bool parseDateText(const QString &text, DateParts *out, int style)
{
    const QByteArray utf8 = text.toUtf8();
    return parseDateText(utf8.constData(), int(utf8.size()), out, style);
}

QString formatDate(const DateParts &d)
{
    char buf[32];
    // A bare date is a prefix of the same day with a time and so sorts before it; the zero padding
    // keeps text order equal to date order.
    if (d.hour == 0 && d.minute == 0 && d.second == 0)
        snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    else
        snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                 d.minute, d.second);
    return QString::fromLatin1(buf);
}

QString formatDate(const QDateTime &dt)
{
    return formatDate(fromDateTime(dt));
}

QDateTime toDateTime(const DateParts &d)
{
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
}

DateParts fromDateTime(const QDateTime &dt)
{
    // Milliseconds are dropped, as the stored form stops at seconds.
    DateParts d;
    d.year = dt.date().year();
    d.month = dt.date().month();
    d.day = dt.date().day();
    d.hour = dt.time().hour();
    d.minute = dt.time().minute();
    d.second = dt.time().second();
    return d;
}

} // namespace qv::data
