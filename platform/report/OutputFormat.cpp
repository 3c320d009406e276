// Number and date patterns in the old runtime's notation.
#include "report/OutputFormat.h"

#include "system/RegionalSettings.h"

#include <cmath>

namespace qv::report {

namespace {

// Turns a value into text by a date or number pattern, using the regional names and separators.
// The pattern decides first: a 0 or # anywhere makes it a number pattern, otherwise a date or time
// letter makes it a date pattern. The value is then converted to suit, numbers and dates passing
// into each other through the date serial, and strings being parsed. Null and empty values give
// empty text, and an empty pattern gives the value's plain text.
bool isDatePattern(const QString &p)
{
    bool date = false;
    for (QChar c : p) {
        const QChar l = c.toLower();
        if (c == u'0' || c == u'#')
            return false;
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's')
            date = true;
    }
    return date;
}

// Regional short names may end in a dot; without it, "Jan." becomes "Jan" and the pattern supplies
// its own punctuation.
QString stripDot(QString s)
{
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString formatDate(const QDateTime &dt, const QString &p)
{
    const auto &rs = qv::sys::RegionalSettings::current();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // Decides whether an m means months or minutes: minutes once an hour has been written, months
    // otherwise.
    bool afterHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        if (c == u'd') {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (n == 3) out += stripDot(rs.shortDayNames.value(d.dayOfWeek() % 7));
            else out += rs.dayNames.value(d.dayOfWeek() % 7);
        } else if (c == u'm' && !afterHour) {
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (n == 3) out += stripDot(rs.shortMonthNames.value(d.month() - 1));
            else out += rs.monthNames.value(d.month() - 1);
        } else if (c == u'y') {
            if (n <= 2) out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            else out += QString::number(d.year());
        } else if (c == u'h') {
            out += n == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            afterHour = true;
            i += n;
            continue;
        } else if (c == u'n' || (c == u'm' && afterHour)) {
            out += n == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
        } else if (c == u's') {
            out += n == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
        } else if (c == u'/') {
            out += QString(n, rs.dateSeparator);
        } else if (c == u':') {
            out += QString(n, rs.timeSeparator);
        } else {
            out += p.mid(i, n);
        }
        // Only spaces and colons keep the hour in force. In "hh:mm dd/mm" the first mm gives
        // minutes and clears the flag, so the second gives the month.
        if (c != u' ' && c != u':')
            afterHour = afterHour && (c == u'h' || c == u':');
        i += n;
    }
    return out;
}

bool isDigitHolder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'9';
}

QString formatNumber(double v, QString p)
{
    const auto &rs = qv::sys::RegionalSettings::current();
    // Only the part before the first semicolon is used; negative numbers get their minus sign at
    // the end instead.
    const int semi = p.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        p = p.left(semi);
    int first = -1, last = -1;
    // Points and commas count only after the first digit holder. "$ #,##0.00 %" splits into the
    // prefix "$ ", the core "#,##0.00" and the suffix " %".
    for (int i = 0; i < p.size(); ++i)
        if (isDigitHolder(p[i]) || ((p[i] == u'.' || p[i] == u',') && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return p;
    const QString prefix = p.left(first);
    const QString suffix = p.mid(last + 1);
    const QString core = p.mid(first, last - first + 1);
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString intPat = dot < 0 ? core : core.left(dot);
    const QString decPat = dot < 0 ? QString() : core.mid(dot + 1);
    const bool grouping = intPat.contains(QLatin1Char(','));
    const int minInt = int(intPat.count(QLatin1Char('0')));
    int decimals = 0, minDec = 0;
    // Counts the places to round to and those always shown: "0#" rounds to two and keeps at least
    // one.
    for (QChar c : decPat) {
        if (isDigitHolder(c))
            ++decimals;
        if (c == u'0' || c == u'9')
            minDec = decimals;
    }
    if (suffix.contains(QLatin1Char('%')))
        v *= 100;
    const bool negative = v < 0;
    const double scale = std::pow(10.0, decimals);
    // The small addition makes up for binary fractions just under a half: 1.005 times 100 comes
    // out slightly below 100.5, yet still rounds to 1.01.
    const double rounded = std::round(std::fabs(v) * scale + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString intDigits = decimals > 0 ? digits.left(digits.indexOf(QLatin1Char('.'))) : digits;
    QString decDigits = decimals > 0 ? digits.mid(digits.indexOf(QLatin1Char('.')) + 1) : QString();
    // Without a 0 before the point, a lone zero is dropped, so 0.5 in "#.00" gives ".50" with a
    // point as separator.
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    // Works from the right after the zeros are padded, so 1234567 is split at 4 and then at 1, and
    // 5 in "0,000" becomes "0,005" with a comma as separator.
    if (grouping)
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3)
            intDigits.insert(i, rs.thousandSeparator);
    while (decDigits.size() > minDec && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    QString number = intDigits;
    if (!decDigits.isEmpty())
        number += rs.decimalSeparator + decDigits;
    if (number.isEmpty())
        number = QStringLiteral("0");
    // Tested after rounding, so -0.004 in "0.00" shows no minus sign. Otherwise the sign goes
    // before the prefix: -5 in "$0" gives "-$5".
    const bool zero = rounded == 0;
    return (negative && !zero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace

QString formatValue(const Variant &value, const QString &pattern)
{
    if (value.isNull() || value.isEmpty())
        return {};
    if (pattern.isEmpty())
        return value.toText();
    const bool datePattern = isDatePattern(pattern);
    switch (value.type()) {
    case Variant::Type::Date:
        return datePattern ? formatDate(value.toDateTime(), pattern) : formatNumber(Variant::toSerial(value.toDateTime()), pattern);
    case Variant::Type::Int:
    case Variant::Type::Double:
    case Variant::Type::Bool:
        return datePattern ? formatDate(Variant::fromSerial(value.toDouble()), pattern)
                           : formatNumber(value.toDouble(), pattern);
    case Variant::Type::String: {
        const QString text = value.toString();
        // Text that can't be read as the kind of value the pattern wants is returned unchanged.
        if (datePattern) {
            QDateTime dt;
            return Variant::parseDate(text, &dt) ? formatDate(dt, pattern) : text;
        }
        double d;
        return Variant::parseNumber(text, &d) ? formatNumber(d, pattern) : text;
    }
    default:
        return value.toText();
    }
}

} // namespace qv::report
