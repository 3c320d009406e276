// Functions, conversions and date parts of the SQL-Server dialect, rewritten
// into their SQLite forms or the qv_* functions of SqlFunctions.
#include "data/SqlRewriter.h"
#include "data/SqlRewriter_p.h"
#include "data/SqlTyping_p.h"

#include <QHash>
#include <QSet>

namespace qv::data {

using namespace rewrite;

// Rewrites one call of a SQL-Server function, and its type conversions, as SQLite text. The
// arguments are split at their commas, each is rewritten by sequence(), and the name then picks
// the form: plain SQLite text where the schema shows stored dates, the same function, a mapped
// one, or a qv_ call with the date part as a quoted word. Convert and Cast both end in convert(),
// which chooses by the target type and by the kind of the value. A wrong argument count, date
// part, type or name goes to fail(), which records the message and returns an empty text, so the
// result counts only while no error is recorded.
QString SqlRewriter::function(const QString &name, const SqlNode &group)
{
    const QString fn = name.toUpper();
    const QList<Nodes> rawArgs = splitArguments(group.children);
    // Each call rewrites the argument again, so nothing is translated until a branch asks for it.
    // Type names and date parts are read from rawArgs instead, because they are not expressions.
    auto arg = [&](int k) { return sequence(rawArgs[k]); };
    auto args = [&](int first = 0) {
        QStringList list;
        for (int k = first; k < rawArgs.size(); ++k)
            list << arg(k);
        return list.join(QStringLiteral(", "));
    };
    auto need = [&](int lo, int hi) {
        if (rawArgs.size() < lo || rawArgs.size() > hi) {
            fail(QStringLiteral("número de argumentos incorrecto en \"%1(\"").arg(name));
            return false;
        }
        return true;
    };
    // The part must be one bare word and comes back as a quoted SQLite text: both DD and Day give
    // 'day'. Anything else leaves the key empty or unknown, and the call fails. The quotes belong
    // to the result, so the comparisons further down include them.
    auto datePart = [&](const Nodes &part) -> QString {
        static const QHash<QString, QString> parts = {
            {QStringLiteral("DAY"), QStringLiteral("day")}, {QStringLiteral("DD"), QStringLiteral("day")},
            {QStringLiteral("D"), QStringLiteral("day")}, {QStringLiteral("MONTH"), QStringLiteral("month")},
            {QStringLiteral("MM"), QStringLiteral("month")}, {QStringLiteral("M"), QStringLiteral("month")},
            {QStringLiteral("YEAR"), QStringLiteral("year")}, {QStringLiteral("YY"), QStringLiteral("year")},
            {QStringLiteral("YYYY"), QStringLiteral("year")}, {QStringLiteral("WEEK"), QStringLiteral("week")},
            {QStringLiteral("WK"), QStringLiteral("week")}, {QStringLiteral("WW"), QStringLiteral("week")},
            {QStringLiteral("HOUR"), QStringLiteral("hour")}, {QStringLiteral("HH"), QStringLiteral("hour")},
            {QStringLiteral("MINUTE"), QStringLiteral("minute")}, {QStringLiteral("MI"), QStringLiteral("minute")},
            {QStringLiteral("N"), QStringLiteral("minute")}, {QStringLiteral("SECOND"), QStringLiteral("second")},
            {QStringLiteral("SS"), QStringLiteral("second")}, {QStringLiteral("S"), QStringLiteral("second")},
        };
        const QString key = part.size() == 1 && part[0].isKind(TokenKind::Word) ? upperWord(part[0]) : QString();
        const auto it = parts.constFind(key);
        if (it == parts.constEnd()) {
            fail(QStringLiteral("parte de fecha no soportada en \"%1(%2\"").arg(name, nodeText(part)));
            return QString();
        }
        return QLatin1Char('\'') + it.value() + QLatin1Char('\'');
    };

    // Dates in the stored form (yyyy-mm-dd[ hh:mm:ss]) read by their
    // digits: the server's parts and day, month and year boundaries.
    auto isDate = [&](int k) { return k < rawArgs.size() && typed(rawArgs[k], 0, int(rawArgs[k].size())).kind == ValueKind::Date; };
    const bool partOfDate = fn == QLatin1String("YEAR") || fn == QLatin1String("MONTH") || fn == QLatin1String("DAY");
    if (partOfDate && rawArgs.size() == 1 && isDate(0)) {
        // Positions count from 1 in yyyy-mm-dd: the year starts at 1, the month at 6 and the day
        // at 9. Month('2024-03-15') reads the two characters "03", and the cast to INTEGER turns
        // them into 3.
        const int at = fn == QLatin1String("YEAR") ? 1 : fn == QLatin1String("MONTH") ? 6 : 9;
        return QStringLiteral("CAST(substr(%1, %2, %3) AS INTEGER)").arg(arg(0)).arg(at).arg(at == 1 ? 4 : 2);
    }
    if (fn == QLatin1String("DATEDIFF") && rawArgs.size() == 3 && isDate(1) && isDate(2)) {
        const QString part = datePart(rawArgs[0]);
        const QString a = arg(1), b = arg(2);
        // Both dates are cut to their first ten characters, so the time of day does not count:
        // from 23:59 to 00:01 of the next day is 1. The first date is subtracted from the second,
        // as in the year and month forms below.
        if (part == QLatin1String("'day'"))
            return QStringLiteral("CAST(julianday(substr(%2, 1, 10)) - julianday(substr(%1, 1, 10)) AS INTEGER)").arg(a, b);
        const QString year = QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)");
        if (part == QLatin1String("'year'"))
            return QStringLiteral("(%1 - %2)").arg(year.arg(b), year.arg(a));
        if (part == QLatin1String("'month'")) {
            // Months are numbered through the years, so only month boundaries count. From
            // 2023-12-31 to 2024-01-01 this gives 24289 - 24288 = 1. Parts other than day, month
            // and year leave this block and reach qv_datediff below.
            const QString months = QStringLiteral("(CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) AS INTEGER))");
            return QStringLiteral("(%1 - %2)").arg(months.arg(b), months.arg(a));
        }
    }

    // Functions that SQLite has with the same meaning.
    static const QSet<QString> same = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MAX"), QStringLiteral("MIN"),
        QStringLiteral("AVG"), QStringLiteral("ABS"), QStringLiteral("COALESCE"), QStringLiteral("NULLIF"),
        QStringLiteral("ROUND"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"), QStringLiteral("CHAR"),
    };
    // These pass with no check of their argument count, which is left to SQLite. Count(*) works
    // because a lone star goes through sequence() down to primary() and comes out unchanged.
    if (same.contains(fn))
        return fn + QLatin1Char('(') + args() + QLatin1Char(')');

    // Functions with a qv_ counterpart taking the same arguments.
    struct Mapped { const char *target; int lo; int hi; };
    // The two numbers are the fewest and the most arguments accepted. Year, Month and Day come
    // here only when the branch above did not know their argument to be a stored date, for
    // instance without a schema.
    static const QHash<QString, Mapped> mapped = {
        {QStringLiteral("ISNULL"), {"IFNULL", 2, 2}},
        {QStringLiteral("SUBSTRING"), {"substr", 3, 3}},
        {QStringLiteral("LEFT"), {"qv_left", 2, 2}},
        {QStringLiteral("RIGHT"), {"qv_right", 2, 2}},
        {QStringLiteral("LEN"), {"qv_len", 1, 1}},
        {QStringLiteral("REPLACE"), {"qv_replace", 3, 3}},
        {QStringLiteral("UPPER"), {"qv_upper", 1, 1}},
        {QStringLiteral("LOWER"), {"qv_lower", 1, 1}},
        {QStringLiteral("CHARINDEX"), {"qv_charindex", 2, 3}},
        {QStringLiteral("GETDATE"), {"qv_getdate", 0, 0}},
        {QStringLiteral("YEAR"), {"qv_year", 1, 1}},
        {QStringLiteral("MONTH"), {"qv_month", 1, 1}},
        {QStringLiteral("DAY"), {"qv_day", 1, 1}},
        {QStringLiteral("SPACE"), {"qv_space", 1, 1}},
    };
    if (const auto it = mapped.constFind(fn); it != mapped.constEnd()) {
        if (!need(it->lo, it->hi))
            return QString();
        return QLatin1String(it->target) + QLatin1Char('(') + args() + QLatin1Char(')');
    }

    if (fn == QLatin1String("DATEDIFF")) {
        if (!need(3, 3))
            return QString();
        return QStringLiteral("qv_datediff(%1, %2, %3)").arg(datePart(rawArgs[0]), arg(1), arg(2));
    }
    if (fn == QLatin1String("DATEADD")) {
        if (!need(3, 3))
            return QString();
        return QStringLiteral("qv_dateadd(%1, %2, %3)").arg(datePart(rawArgs[0]), arg(1), arg(2));
    }
    if (fn == QLatin1String("CONVERT")) {
        if (!need(2, 3))
            return QString();
        // The first argument is a type and is handed over as nodes, not rewritten. The kind of the
        // value goes along so that convert() can use plain SQLite functions where the schema tells
        // enough.
        return convert(rawArgs[0], arg(1), rawArgs.size() == 3 ? arg(2) : QString(),
                       typed(rawArgs[1], 0, int(rawArgs[1].size())).kind);
    }
    if (fn == QLatin1String("CAST")) {
        const Nodes &inner = group.children;
        int as = -1;
        // The search runs from the end for the "As" of this Cast. One inside a nested Cast or a
        // subquery lies in a child group and is not seen here. With none, or with nothing before
        // it, the syntax is refused.
        for (int k = inner.size() - 1; k >= 0; --k) {
            if (inner[k].isWord("AS")) {
                as = k;
                break;
            }
        }
        if (as <= 0)
            return fail(QStringLiteral("sintaxis incorrecta en \"Cast(%1)\"").arg(nodeText(inner)));
        return convert(inner.mid(as + 1), sequence(inner.mid(0, as)), QString(), typed(inner, 0, as).kind);
    }
    return fail(QStringLiteral("función no soportada: \"%1(\"").arg(name));
}

QString SqlRewriter::convert(const Nodes &type, const QString &value, const QString &style, ValueKind valueKind)
{
    if (type.isEmpty() || !type[0].isKind(TokenKind::Word))
        return fail(QStringLiteral("tipo no soportado en \"Convert(%1\"").arg(nodeText(type)));
    const QString t = upperWord(type[0]);
    QStringList sizes;
    if (type.size() > 1 && type[1].kind == SqlNode::Kind::Group) {
        for (const Nodes &a : splitArguments(type[1].children))
            sizes << nodeText(a);
    }
    // The comma is part of the style text, so a conversion without a style simply gives the qv_
    // function one argument fewer.
    const QString styleArg = style.isEmpty() ? QString() : QStringLiteral(", ") + style;
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("NVARCHAR") || t == QLatin1String("CHAR")
        || t == QLatin1String("NCHAR")) {
        // Without a length SQL Server converts to 30 characters.
        QString len = sizes.isEmpty() ? QStringLiteral("30") : sizes[0];
        if (len.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
            len = QStringLiteral("-1");
        // A text cut to its length, a whole number long enough for any
        // (20 characters): SQLite's own substr and cast give the same.
        const bool varying = t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("NVARCHAR"));
        // The short forms need a variable-length type, no style and a length that reads as a
        // number; "max" has become -1 by now. Char and NChar go on to qv_varchar whatever the
        // value's kind.
        bool numeric = false;
        const int n = len.toInt(&numeric);
        if (varying && style.isEmpty() && numeric) {
            if (valueKind == ValueKind::Text)
                return n < 0 ? value : QStringLiteral("substr(%1, 1, %2)").arg(value, len);
            // The longest 64-bit integer, -9223372036854775808, takes 20 characters. A shorter
            // length might not hold the number, so it is left to qv_varchar. Without a length the
            // 30 above applies, and Cast(n As varchar) becomes CAST(n AS TEXT).
            if (valueKind == ValueKind::Integer && (n < 0 || n >= 20))
                return QStringLiteral("CAST(%1 AS TEXT)").arg(value);
        }
        return QStringLiteral("qv_varchar(%1, %2%3)").arg(value, len, styleArg);
    }
    if (t == QLatin1String("TEXT") || t == QLatin1String("NTEXT"))
        return QStringLiteral("qv_varchar(%1, -1%2)").arg(value, styleArg);
    if (t == QLatin1String("INT") || t == QLatin1String("INTEGER") || t == QLatin1String("BIGINT")
        || t == QLatin1String("SMALLINT") || t == QLatin1String("TINYINT") || t == QLatin1String("BIT"))
        return QStringLiteral("qv_int(%1)").arg(value);
    if (t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC") || t == QLatin1String("MONEY")) {
        // Only the scale is passed on: Decimal(10, 2) gives qv_decimal(x, 2). Without one, Money
        // takes 4 decimals and the other two types take 0, as on the server.
        const QString scale = sizes.size() > 1 ? sizes[1] : (t == QLatin1String("MONEY") ? QStringLiteral("4") : QStringLiteral("0"));
        return QStringLiteral("qv_decimal(%1, %2)").arg(value, scale);
    }
    if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL"))
        return QStringLiteral("qv_decimal(%1, -1)").arg(value);
    if (t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME") || t == QLatin1String("DATE"))
        return QStringLiteral("qv_datetime(%1%2)").arg(value, styleArg);
    return fail(QStringLiteral("tipo no soportado en \"Convert(%1\"").arg(nodeText(type)));
}

} // namespace qv::data
