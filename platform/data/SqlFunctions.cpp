// SQL-Server semantics on SQLite: '+', conversions, dates and the text
// functions whose SQLite namesakes behave differently.
#include "data/SqlFunctions.h"
#include "data/SqlCollation.h"
#include "data/SqlDate.h"
#include "system/Clock.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace qv::data {

namespace {

// Implements the qv_ functions that give SQLite expressions the server's arithmetic, comparison,
// conversion, date and text rules. The callbacks go by the storage class of their arguments, pass
// Null through, and end by setting a result or an error. Dates travel as text in the stored form:
// dateArg turns a text or a day count into DateParts and resultDate writes it back, so results can
// feed further calls. Comparison, subtraction, multiplication and division share readNumber.
// registerSqlFunctions installs everything, the collation first.
QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before this call returns, which is needed
    // because utf8 dies with it.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Whether a text of `length` characters may be made. A longer one could not
// be returned anyway (SQLite refuses a value past the connection's length
// limit), and building it first could exhaust the memory; a query asking
// for one fails as too big.
bool fitsLength(sqlite3_context *ctx, qint64 length)
{
    // A limit of -1 only reads the current setting. The error is already set when this answers
    // false, so the caller just returns.
    if (length <= sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1))
        return true;
    sqlite3_result_error_toobig(ctx);
    return false;
}

constexpr const char *kBigintOverflow = "Arithmetic overflow error converting expression to data type bigint.";
constexpr const char *kDateOverflow = "Adding a value to a 'datetime' column caused an overflow.";

// A double's whole part as a 64-bit integer, false when it has none (NaN,
// infinite, or past the integer's range).
bool wholePart(double v, sqlite3_int64 *whole)
{
    // The range test below is negated so that NaN, which fails every comparison, is refused as
    // well. It has to come before the cast, which is undefined for a value out of range. -2.9
    // gives -2.
    const double t = std::trunc(v);
    // 2^63 is exact as a double; every double below it in magnitude fits.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        return false;
    *whole = sqlite3_int64(t);
    return true;
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

bool isNumber(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// a + b: numbers add, texts join, Null wins; a text that reads as a number
// adds to a number, as SQL Server converts text towards the number.
void addFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *a = argv[0], *b = argv[1];
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        const int na = sqlite3_value_bytes(a);
        const char *sa = reinterpret_cast<const char *>(sqlite3_value_text(a));
        const int nb = sqlite3_value_bytes(b);
        const char *sb = reinterpret_cast<const char *>(sqlite3_value_text(b));
        // Added in 64 bits, as the lengths of two long texts could overflow an int.
        if (!fitsLength(ctx, qint64(na) + nb))
            return;
        char *out = static_cast<char *>(sqlite3_malloc64(na + nb + 1));
        if (!out)
            return sqlite3_result_error_nomem(ctx);
        memcpy(out, sa, na);
        memcpy(out + na, sb, nb);
        out[na + nb] = 0;
        // SQLite takes over the buffer and releases it with sqlite3_free, so it is neither copied
        // nor freed here.
        return sqlite3_result_text(ctx, out, na + nb, sqlite3_free);
    }
    // Reads an operand as a whole number if it can and as a double otherwise, so '5' + 3 is the
    // integer 8 while '5.5' + 3 is the real 8.5. d is filled in both cases, for sums that mix the
    // two.
    auto numeric = [](sqlite3_value *v, double *d, bool *isInt, sqlite3_int64 *i) {
        const int t = sqlite3_value_type(v);
        if (t == SQLITE_INTEGER) {
            *i = sqlite3_value_int64(v);
            *d = double(*i);
            *isInt = true;
            return true;
        }
        if (t == SQLITE_FLOAT) {
            *d = sqlite3_value_double(v);
            *isInt = false;
            return true;
        }
        bool ok = false;
        const QString s = textArg(v).trimmed();
        *i = s.toLongLong(&ok);
        if (ok) {
            *d = double(*i);
            *isInt = true;
            return true;
        }
        *d = s.toDouble(&ok);
        *isInt = false;
        return ok;
    };
    double da = 0, db = 0;
    bool ia = false, ib = false;
    sqlite3_int64 xa = 0, xb = 0;
    if (!numeric(a, &da, &ia, &xa) || !numeric(b, &db, &ib, &xb)) {
        const QString msg = QStringLiteral("Conversion failed when converting the varchar value '%1' to a number.")
                                .arg(ta == SQLITE_TEXT ? textArg(a) : textArg(b));
        return sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
    }
    sqlite3_int64 sum = 0;
    // SQLite's own + would turn to floating point when two integers overflow; here the overflow is
    // an error.
    if (ia && ib && __builtin_add_overflow(xa, xb, &sum))
        return sqlite3_result_error(ctx, kBigintOverflow, -1);
    if (ia && ib)
        sqlite3_result_int64(ctx, sum);
    else
        sqlite3_result_double(ctx, da + db);
}

QString numberText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

// The date `days` days (a fraction is the time) after 1900-01-01, as SQL
// Server counts; false outside the years 1 to 9999.
bool dateOfDays(double days, DateParts *d)
{
    // The bounds are day counts relative to 1900-01-01, the upper one exclusive, and the negated
    // form refuses NaN too.
    if (!(days >= double(dayNumber(1, 1, 1) - dayNumber(1900, 1, 1))
          && days < double(dayNumber(10000, 1, 1) - dayNumber(1900, 1, 1))))
        return false;
    // Rounding down keeps the time part positive before 1900: -0.25 is day -1 plus 0.75, which is
    // 1899-12-31 18:00:00.
    const long long whole = (long long)std::floor(days);
    civilFromDays(dayNumber(1900, 1, 1) + whole, &d->year, &d->month, &d->day);
    const long long secs = llround((days - whole) * 86400.0);
    d->hour = int(secs / 3600);
    d->minute = int(secs / 60 % 60);
    d->second = int(secs % 60);
    return true;
}

// Shared way in for date arguments. On false the error is already set and the caller must return
// without setting a result. Null has to be handled before the call, since the text path needs a
// string.
bool dateArg(sqlite3_context *ctx, sqlite3_value *v, DateParts *d, int style = 0)
{
    if (isNumber(v)) {
        // A number is a day count from 1900-01-01, as in SQL Server.
        if (dateOfDays(sqlite3_value_double(v), d))
            return true;
        sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type datetime.", -1);
        return false;
    }
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (parseDateText(s, n, d, style))
        return true;
    // SQL Server reads an empty or blank text as 1900-01-01.
    if (int(strspn(s, " ")) == n) {
        *d = DateParts();
        return true;
    }
    const QString msg = QStringLiteral("Conversion failed when converting date and/or time from character string '%1'.")
                            .arg(QString::fromUtf8(s));
    sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
    return false;
}

void resultDate(sqlite3_context *ctx, const DateParts &d)
{
    resultText(ctx, formatDate(d));
}

// Writes one of the listed styles; ok turns false for other numbers, leaving the error to the
// caller. The time survives only in 108 and 120.
QString styledDate(const DateParts &d, int style, bool *ok)
{
    *ok = true;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString y = QString::number(d.year), m = two(d.month), dd = two(d.day);
    const QString time = two(d.hour) + QLatin1Char(':') + two(d.minute) + QLatin1Char(':') + two(d.second);
    switch (style) {
    case 101: return m + QLatin1Char('/') + dd + QLatin1Char('/') + y;
    case 102: return y + QLatin1Char('.') + m + QLatin1Char('.') + dd;
    case 103: return dd + QLatin1Char('/') + m + QLatin1Char('/') + y;
    case 104: return dd + QLatin1Char('.') + m + QLatin1Char('.') + y;
    case 105: return dd + QLatin1Char('-') + m + QLatin1Char('-') + y;
    case 108: return time;
    case 111: return y + QLatin1Char('/') + m + QLatin1Char('/') + dd;
    case 112: return y + m + dd;
    case 23: return y + QLatin1Char('-') + m + QLatin1Char('-') + dd;
    case 120: return y + QLatin1Char('-') + m + QLatin1Char('-') + dd + QLatin1Char(' ') + time;
    default: *ok = false; return QString();
    }
}

// qv_varchar(x, length [, style]); length -1 keeps everything.
void varcharFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int length = sqlite3_value_int(argv[1]);
    QString text;
    // Only a text with a style is tried as a date. The style shapes the output and is not passed
    // to the parser, so an ambiguous 3/4/2024 is read day first and style 112 gives 20240403.
    if (argc == 3 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        DateParts d;
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        if (parseDateText(s, sqlite3_value_bytes(argv[0]), &d)) {
            bool ok;
            text = styledDate(d, sqlite3_value_int(argv[2]), &ok);
            if (!ok)
                return sqlite3_result_error(ctx, "Unsupported date style in Convert.", -1);
        } else {
            text = textArg(argv[0]);
        }
    } else if (isNumber(argv[0])) {
        text = numberText(argv[0]);
    } else {
        // A text has at least as many UTF-8 bytes as characters, so a byte count within the limit
        // proves that it fits. With length 3, año has 4 bytes, takes the longer way and still
        // comes out whole.
        if (length < 0 || sqlite3_value_bytes(argv[0]) <= length) {
            // Short enough already: pass the bytes through untouched.
            return sqlite3_result_value(ctx, argv[0]);
        }
        text = textArg(argv[0]);
    }
    if (length >= 0 && text.size() > length)
        text.truncate(length);
    resultText(ctx, text);
}

void intFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: {
        sqlite3_int64 whole = 0;
        // The fraction is cut, not rounded: 2.9 gives 2 and -2.9 gives -2.
        if (!wholePart(sqlite3_value_double(argv[0]), &whole))
            return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
        return sqlite3_result_int64(ctx, whole);
    }
    default: break;
    }
    bool ok = false;
    const QString s = textArg(argv[0]).trimmed();
    // Only whole numbers pass: '25' with blanks around it is read, while '2.5' is an error even
    // though the number 2.5 would convert.
    const qint64 v = s.toLongLong(&ok);
    if (!ok) {
        const QString msg = QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(s);
        return sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
    }
    sqlite3_result_int64(ctx, v);
}

// qv_decimal(x, scale); scale -1 leaves the value unrounded (float).
void decimalFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: v = sqlite3_value_double(argv[0]); break;
    default: {
        bool ok = false;
        const QString s = textArg(argv[0]).trimmed();
        v = s.toDouble(&ok);
        if (!ok) {
            const QString msg = QStringLiteral("Error converting data type varchar '%1' to numeric.").arg(s);
            return sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
        }
    }
    }
    const int scale = sqlite3_value_int(argv[1]);
    // Scale 0 returns an integer, not a real, so a later qv_div by another integer divides as
    // whole numbers. Halves round away from zero: 2.5 gives 3.
    if (scale == 0) {
        sqlite3_int64 whole = 0;
        if (!wholePart(std::round(v), &whole))
            return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type numeric.", -1);
        return sqlite3_result_int64(ctx, whole);
    }
    if (scale > 0) {
        // Shifts the wanted digits before the point, rounds and shifts back: 3.14159 at scale 2
        // becomes 314.159, then 314, then 3.14.
        const double f = std::pow(10.0, scale);
        v = std::round(v * f) / f;
    }
    sqlite3_result_double(ctx, v);
}

void datetimeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateParts d;
    if (dateArg(ctx, argv[0], &d, argc == 2 ? sqlite3_value_int(argv[1]) : 0))
        resultDate(ctx, d);
}

void getdateFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, fromDateTime(qv::sys::now()));
}

// Part is 0 for the year, 1 for the month and 2 for the day. As a template parameter it gives
// SQLite a separate function for each, with no user data to pass.
template<int Part>
void datePartFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateParts d;
    if (!dateArg(ctx, argv[0], &d))
        return;
    sqlite3_result_int(ctx, Part == 0 ? d.year : Part == 1 ? d.month : d.day);
}

// Boundaries crossed between a and b, as SQL Server counts them.
void datediffFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    // Part names are compared as exact lower-case text, and one that matches none of the tests
    // below counts as seconds.
    const QByteArray part(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    DateParts a, b;
    if (!dateArg(ctx, argv[1], &a) || !dateArg(ctx, argv[2], &b))
        return;
    // Days and clock fields are counted apart, so that boundaries count and not elapsed time:
    // 10:59 to 11:00 is 1 hour, and 2023-12-31 to 2024-01-01 is 1 year. The result is negative
    // when b is in an earlier year, month or day.
    const long long da = dayNumber(a.year, a.month, a.day), db = dayNumber(b.year, b.month, b.day);
    long long r;
    if (part == "year")
        r = b.year - a.year;
    else if (part == "month")
        r = (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
    else if (part == "day")
        r = db - da;
    else if (part == "week") // weeks start on Sunday; day number 0 (1970-01-01) was a Thursday
        r = (db + 4) / 7 - (da + 4) / 7;
    else if (part == "hour")
        r = (db - da) * 24 + b.hour - a.hour;
    else if (part == "minute")
        r = ((db - da) * 24 + b.hour - a.hour) * 60 + b.minute - a.minute;
    else
        r = (((db - da) * 24 + b.hour - a.hour) * 60 + b.minute - a.minute) * 60 + b.second - a.second;
    sqlite3_result_int64(ctx, r);
}

void dateaddFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    const QByteArray part(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const long long n = sqlite3_value_int64(argv[1]);
    // The server takes the number as an int; within it no step below overflows.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
    DateParts d;
    if (!dateArg(ctx, argv[2], &d))
        return;
    if (part == "year" || part == "month") {
        // Counts months with January as 0, so that division and remainder give year and month
        // back. 2024-01-31 plus one month is 24288 + 1: year 2024, remainder 1, February, where
        // the day is then held to 29.
        long long months = d.year * 12LL + (d.month - 1) + (part == "year" ? n * 12 : n);
        d.year = int(months / 12);
        d.month = int(months % 12) + 1;
        const int last = QDate(d.year, d.month, 1).daysInMonth();
        if (d.day > last)
            d.day = last;
    } else {
        long long secs = dayNumber(d.year, d.month, d.day) * 86400LL + d.hour * 3600 + d.minute * 60 + d.second;
        secs += part == "day" ? n * 86400 : part == "week" ? n * 7 * 86400 : part == "hour" ? n * 3600
                : part == "minute" ? n * 60 : n;
        // Rounds down by hand for moments before 1970, so that rest stays between 0 and 86399: -1
        // second is day -1 with rest 86399, which is 1969-12-31 23:59:59.
        long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
        long long rest = secs - days * 86400;
        civilFromDays(days, &d.year, &d.month, &d.day);
        d.hour = int(rest / 3600);
        d.minute = int(rest / 60 % 60);
        d.second = int(rest % 60);
    }
    // Checked once for both branches, after the sum; a year outside 1 to 9999 would not fit the
    // four-digit stored form.
    if (d.year < 1 || d.year > 9999)
        return sqlite3_result_error(ctx, kDateOverflow, -1);
    resultDate(ctx, d);
}

void lenFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = isNumber(argv[0]) ? numberText(argv[0]) : textArg(argv[0]);
    // Trailing blanks do not count, as with the server's Len, but leading ones do: ' ab ' has
    // length 3. Numbers are measured by their printed text.
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    sqlite3_result_int(ctx, n);
}

void leftFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const QString s = isNumber(argv[0]) ? numberText(argv[0]) : textArg(argv[0]);
    // The count is raised to 0 because QString::left returns the whole text for a negative one.
    resultText(ctx, s.left(qMax(0, sqlite3_value_int(argv[1]))));
}

void rightFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const QString s = isNumber(argv[0]) ? numberText(argv[0]) : textArg(argv[0]);
    resultText(ctx, s.right(qMax(0, sqlite3_value_int(argv[1]))));
}

void replaceFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    QString s = textArg(argv[0]);
    const QString find = textArg(argv[1]);
    if (!find.isEmpty()) {
        const QString by = textArg(argv[2]);
        // Only a longer replacement can grow the text, so only then is the size estimated: 10
        // characters with 3 matches of one character, replaced by four, make 10 + 3 * 3 = 19.
        if (by.size() > find.size() && !fitsLength(ctx, s.size() + s.count(find, Qt::CaseInsensitive) * (by.size() - find.size())))
            return;
        s.replace(find, by, Qt::CaseInsensitive);
    }
    resultText(ctx, s);
}

void upperFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // QString also changes accented letters, such as ñ to Ñ, which SQLite's built-in upper leaves
    // alone by default.
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lowerFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

void charindexFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString find = textArg(argv[0]), in = textArg(argv[1]);
    const int start = argc == 3 ? qMax(1, sqlite3_value_int(argv[2])) : 1;
    // Without this an empty search text would be found at the start position.
    if (find.isEmpty())
        return sqlite3_result_int(ctx, 0);
    // Positions count from 1 outside and from 0 in indexOf, whose -1 for no match becomes 0.
    // Searching b in abcb from 3 starts at index 2, finds index 3 and returns 4.
    sqlite3_result_int(ctx, int(in.indexOf(find, start - 1, Qt::CaseInsensitive)) + 1);
}

void spaceFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Read as 64 bits so that a huge request reaches the length check unshortened; a negative one
    // gives an empty text.
    const sqlite3_int64 n = qMax<sqlite3_int64>(0, sqlite3_value_int64(argv[0]));
    if (fitsLength(ctx, n))
        resultText(ctx, QString(qsizetype(n), QLatin1Char(' ')));
}

// The server converts a text towards the number it meets; a text that is no
// number is an error that names it, never a silent 0.
struct Number
{
    // Tells which field holds the exact value. readNumber fills d whenever it succeeds, so mixed
    // operands can use it, while i counts only when this is true.
    bool isInt = true;
    sqlite3_int64 i = 0;
    double d = 0;
};

bool readNumber(sqlite3_value *v, Number *n)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        n->isInt = true;
        n->i = sqlite3_value_int64(v);
        n->d = double(n->i);
        return true;
    case SQLITE_FLOAT:
        n->isInt = false;
        n->d = sqlite3_value_double(v);
        return true;
    default:
        break;
    }
    bool ok = false;
    const QString s = textArg(v).trimmed();
    // An empty or blank text converts to 0, as the server converts it.
    n->i = s.isEmpty() ? 0 : s.toLongLong(&ok);
    // A whole number stays an integer, which later selects exact arithmetic and comparison. A
    // blank text comes through here although ok is false.
    if (ok || s.isEmpty()) {
        n->isInt = true;
        n->d = double(n->i);
        return true;
    }
    n->isInt = false;
    n->d = s.toDouble(&ok);
    return ok && std::isfinite(n->d);
}

void conversionError(sqlite3_context *ctx, sqlite3_value *v)
{
    const QString msg = QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                            .arg(textArg(v));
    sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
}

// A date text as the server's datetime number: days since 1900-01-01.
bool dateNumber(sqlite3_value *v, double *out)
{
    // Refuses numbers, so that only text reaches the parser. 1900-01-02 12:00 gives 1 + 43200 /
    // 86400 = 1.5, the count that dateOfDays turns back into that date.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    DateParts d;
    if (!parseDateText(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v), &d))
        return false;
    *out = double(dayNumber(d.year, d.month, d.day) - dayNumber(1900, 1, 1))
        + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
    return true;
}

int compareNumbers(const Number &a, const Number &b)
{
    // Two integers are compared as such, since doubles merge neighbours above 2^53.
    if (a.isInt && b.isInt)
        return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    return a.d < b.d ? -1 : a.d > b.d ? 1 : 0;
}

// Compares a and b as the server does; false (with the error set) when a
// text met by a number is no number. Null is the caller's business.
bool compareValues(sqlite3_context *ctx, sqlite3_value *a, sqlite3_value *b, int *result)
{
    const bool na = isNumber(a), nb = isNumber(b);
    // Two texts compare as texts even if both look like numbers: '10' is less than '9'. Dates in
    // the stored form are ordered this way too.
    if (!na && !nb) {
        *result = compareText(reinterpret_cast<const char *>(sqlite3_value_text(a)), sqlite3_value_bytes(a),
                              reinterpret_cast<const char *>(sqlite3_value_text(b)), sqlite3_value_bytes(b));
        return true;
    }
    Number x, y;
    // x takes the numeric side, whichever it is, and y the other; the last step swaps them back
    // where needed, so that the sign is still that of a against b.
    readNumber(na ? a : b, &x);
    sqlite3_value *text = na ? b : a;
    if (!na || !nb) {
        // A number is tried before a date, so '20240301' met by a number is 20240301 and not a day
        // count.
        if (!readNumber(text, &y)) {
            // A number met by a date compares as the date's day count.
            double days;
            if (!dateNumber(text, &days)) {
                conversionError(ctx, text);
                return false;
            }
            y.isInt = false;
            y.d = days;
        }
    } else {
        readNumber(b, &y);
    }
    *result = na ? compareNumbers(x, y) : compareNumbers(y, x);
    return true;
}

// qv_cmp(a, b): <0, 0, >0, or Null when either is Null.
void cmpFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    int r;
    if (compareValues(ctx, argv[0], argv[1], &r))
        sqlite3_result_int(ctx, r < 0 ? -1 : r > 0 ? 1 : 0);
}

// qv_in(x, v1, v2, ...): 1 when x equals one of the values, Null when it
// equals none and x or one of them is Null, else 0 (the rules of In).
void inFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    bool sawNull = false;
    // The values are taken in order and the first match ends the search: qv_in(5, 5, 'x') is 1
    // without reading 'x', whereas qv_in(5, 'x', 5) fails on the conversion.
    for (int k = 1; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sawNull = true;
            continue;
        }
        int r;
        if (!compareValues(ctx, argv[0], argv[k], &r))
            return;
        if (r == 0)
            return sqlite3_result_int(ctx, 1);
    }
    // qv_in(3, 1, Null) is Null because the unknown value might be 3; qv_in(3, Null, 3) was
    // already answered with 1.
    if (sawNull)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, 0);
}

enum class Arith { Subtract, Multiply, Divide };

template<Arith Op>
void arithmeticFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *a = argv[0], *b = argv[1];
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    const char *opName = Op == Arith::Subtract ? "subtract" : Op == Arith::Multiply ? "multiply" : "divide";
    // At least one operand must be stored as a number: '5' - '3' is refused, while '5' - 3 gives
    // 2.
    if (!isNumber(a) && !isNumber(b)) {
        const QString msg = QStringLiteral("Operand data type varchar is invalid for %1 operator.")
                                .arg(QLatin1String(opName));
        return sqlite3_result_error(ctx, msg.toUtf8().constData(), -1);
    }
    Number x, y;
    // The text must fail as a number before it is tried as a date: '2024-03-01' - 1 gives
    // 2024-02-29, but '20240301' - 1 is plain arithmetic. A text that is neither falls through to
    // the conversion error below.
    if (Op == Arith::Subtract && !isNumber(a) && isNumber(b)) {
        // A date less a number of days is a date.
        double days;
        Number n;
        readNumber(b, &n);
        if (!readNumber(a, &x) && dateNumber(a, &days)) {
            DateParts d;
            if (!dateOfDays(days - n.d, &d))
                return sqlite3_result_error(ctx, kDateOverflow, -1);
            return resultDate(ctx, d);
        }
    }
    if (!readNumber(a, &x))
        return conversionError(ctx, a);
    if (!readNumber(b, &y))
        return conversionError(ctx, b);
    const bool ints = x.isInt && y.isInt;
    sqlite3_int64 r = 0;
    switch (Op) {
    case Arith::Subtract:
        if (ints && __builtin_sub_overflow(x.i, y.i, &r))
            return sqlite3_result_error(ctx, kBigintOverflow, -1);
        return ints ? sqlite3_result_int64(ctx, r) : sqlite3_result_double(ctx, x.d - y.d);
    case Arith::Multiply:
        if (ints && __builtin_mul_overflow(x.i, y.i, &r))
            return sqlite3_result_error(ctx, kBigintOverflow, -1);
        return ints ? sqlite3_result_int64(ctx, r) : sqlite3_result_double(ctx, x.d * y.d);
    case Arith::Divide:
        // Tested before dividing, because integer division by zero is undefined in C++ and can end
        // the process.
        if (ints ? y.i == 0 : y.d == 0.0)
            return sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
        // The one other integer quotient that overflows: -2^63 / -1 would be 2^63, one past the
        // largest value.
        if (ints && y.i == -1 && x.i == std::numeric_limits<sqlite3_int64>::min())
            return sqlite3_result_error(ctx, kBigintOverflow, -1);
        // Whole numbers divide to a whole number, as on the server.
        return ints ? sqlite3_result_int64(ctx, x.i / y.i) : sqlite3_result_double(ctx, x.d / y.d);
    }
}

} // namespace

// Installs the collation, LIKE and the function table on one connection; SQLite keeps them per
// connection, so a new one needs its own call. False means that a step failed, and the steps
// before it stay in place.
bool registerSqlFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn { const char *name; int args; void (*f)(sqlite3_context *, int, sqlite3_value **); bool det; };
    // A name listed twice is told apart by its argument count, which SQLite checks before the
    // call, so functions with a fixed count index argv without looking at argc. A count of -1
    // accepts a varying number.
    const Fn functions[] = {
        {"qv_add", 2, addFunction, true},
        {"qv_sub", 2, arithmeticFunction<Arith::Subtract>, true},
        {"qv_mul", 2, arithmeticFunction<Arith::Multiply>, true},
        {"qv_div", 2, arithmeticFunction<Arith::Divide>, true},
        {"qv_cmp", 2, cmpFunction, true},
        {"qv_in", -1, inFunction, true},
        {"qv_varchar", 2, varcharFunction, true},
        {"qv_varchar", 3, varcharFunction, true},
        {"qv_int", 1, intFunction, true},
        {"qv_decimal", 2, decimalFunction, true},
        {"qv_datetime", 1, datetimeFunction, true},
        {"qv_datetime", 2, datetimeFunction, true},
        // One value a statement, as the server evaluates it once a query:
        // SQLite then computes it once instead of for every row.
        {"qv_getdate", 0, getdateFunction, true},
        {"qv_year", 1, datePartFunction<0>, true},
        {"qv_month", 1, datePartFunction<1>, true},
        {"qv_day", 1, datePartFunction<2>, true},
        {"qv_datediff", 3, datediffFunction, true},
        {"qv_dateadd", 3, dateaddFunction, true},
        {"qv_len", 1, lenFunction, true},
        {"qv_left", 2, leftFunction, true},
        {"qv_right", 2, rightFunction, true},
        {"qv_replace", 3, replaceFunction, true},
        {"qv_upper", 1, upperFunction, true},
        {"qv_lower", 1, lowerFunction, true},
        {"qv_charindex", 2, charindexFunction, true},
        {"qv_charindex", 3, charindexFunction, true},
        {"qv_space", 1, spaceFunction, true},
    };
    if (!registerCollation(db))
        return false;
    for (const Fn &f : functions) {
        if (sqlite3_create_function(db, f.name, f.args, f.det ? det : SQLITE_UTF8, nullptr, f.f,
                                    nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace qv::data
