// Variant conversions. Text and dates convert through the current regional
// settings, as the old runtime did with the user's locale.
#include "automation/Variant.h"

#include "automation/AutomationError.h"
#include "system/RegionalSettings.h"

#include <cmath>

namespace qv {
namespace {

// Day 0 of the serial numbers that dates convert to and from: 1 January 1900 is serial 2.
const QDateTime &serialEpoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch;
}

// Like mismatch() below, it does not return, which is why the conversion switches can call it
// without a break or a return value.
[[noreturn]] void nullError() { throw AutomationError::standard(AutomationError::InvalidUseOfNull); }
[[noreturn]] void mismatch(const QString &what)
{
    throw AutomationError::standard(AutomationError::TypeMismatch, what);
}

// True when every text `pattern` reads begins with a digit or a sign: it
// opens with a field written in figures (day or month by number, a year of
// two or four figures, hours, minutes, seconds). Names ("ddd", "MMM"), a
// lone "y" (a literal letter) and literal text give false.
bool opensWithFigures(const QString &pattern)
{
    if (pattern.isEmpty())
        return false;
    const QChar c = pattern.at(0);
    // One or two letters stand for figures, three or more for a name: "dd/MM/yyyy" passes, "dddd
    // d" does not.
    if (c == QLatin1Char('d') || c == QLatin1Char('M'))
        return !pattern.startsWith(QString(3, c));
    if (c == QLatin1Char('y'))
        return pattern.startsWith(QLatin1String("yy"));
    return c == QLatin1Char('H') || c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s');
}

} // namespace

Variant Variant::null() { return Variant(NullTag{}); }

Variant::Type Variant::type() const
{
    // The numbers are the positions of the alternatives in m_value, so a change in their order
    // must be followed here.
    switch (m_value.index()) {
    case 0: return Type::Empty;
    case 1: return Type::Null;
    case 2: return Type::Bool;
    case 3: return Type::Int;
    case 4: return Type::Double;
    case 5: return Type::Date;
    case 6: return Type::String;
    case 7: return Type::Object;
    default: return Type::Array;
    }
}

QString Variant::typeName() const
{
    // Indexed by the numeric value of Type, so the names must stay in the order of that
    // enumeration.
    static const char *names[] = {"Empty", "Null", "Boolean", "Long", "Double",
                                  "Date", "String", "Object", "Variant()"};
    return QString::fromLatin1(names[int(type())]);
}

// Text made of spaces is not blank, nor are zero, False or an empty array; an object variant
// holding no object is.
bool Variant::isBlank() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::String: return std::get<QString>(m_value).isEmpty();
    case Type::Object: return !std::get<ObjectPtr>(m_value);
    default: return false;
    }
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Empty:
    case Type::Bool:
    case Type::Int:
    case Type::Double: return true;
    case Type::String: {
        double d;
        return parseNumber(std::get<QString>(m_value), &d);
    }
    default: return false;
    }
}

bool Variant::parseNumber(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const auto &rs = sys::RegionalSettings::current();
    QString s = t;
    // With '.' for thousands and ',' for decimals, "1.234,5" becomes "1234,5" here and "1234.5" on
    // the next line. When both settings are the same character nothing is removed, as that would
    // take the decimal point away.
    s.remove(rs.thousandSeparator == rs.decimalSeparator ? QChar() : rs.thousandSeparator);
    s.replace(rs.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    double d = s.toDouble(&ok);
    if (!ok)
        d = t.toDouble(&ok); // C form, as query results carry it
    // The output is left as it was when the text is no number, and a caller that only wants the
    // answer may pass null.
    if (ok && out)
        *out = d;
    return ok;
}

bool Variant::parseDate(const QString &text, QDateTime *out)
{
    const QString t = text.trimmed();
    const auto &rs = sys::RegionalSettings::current();
    // Every pattern below opens with the regional date pattern, the regional
    // time pattern or a field in figures: when those two open with figures
    // too, a text beginning with a letter matches none of them. Grids pass
    // every text cell through here, and ten failed parses cost more than the
    // rest of a cell's work.
    if (!t.isEmpty() && t.at(0).isLetter() && opensWithFigures(rs.shortDatePattern)
        && opensWithFigures(rs.timePattern))
        return false;
    const QStringList patterns = {
        rs.shortDatePattern + QLatin1Char(' ') + rs.timePattern,
        rs.shortDatePattern + QStringLiteral(" HH:mm"),
        rs.shortDatePattern,
        QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyyMMdd"),
    };
    // The first pattern that fits the whole text wins, so the regional ones come first: under
    // "M/d/yyyy" the text "3/4/2024" is 4 March, although the later "d/M/yyyy" would read it as 3
    // April.
    for (const QString &p : patterns) {
        QDateTime dt = QDateTime::fromString(t, p);
        if (dt.isValid()) {
            if (out)
                *out = dt;
            return true;
        }
    }
    // A time alone is placed on day 0, which is also how toString() recognises a value to show
    // without its date.
    const QTime time = QTime::fromString(t, rs.timePattern);
    if (time.isValid()) {
        if (out)
            *out = QDateTime(serialEpoch().date(), time);
        return true;
    }
    return false;
}

double Variant::toSerial(const QDateTime &dt)
{
    const qint64 days = serialEpoch().date().daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the time of day is subtracted, so the fraction keeps its meaning while the
    // number is negative: 29 December 1899 at 06:00 is day -1 and fraction 0.25, giving -1.25.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime Variant::fromSerial(double serial)
{
    // Undoes toSerial(): cutting toward zero splits -1.25 into day -1 and fraction 0.25, which is
    // 06:00 on 29 December 1899. Rounding down would give day -2 instead.
    const double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    const QDate date = serialEpoch().date().addDays(qint64(whole));
    // Rounded to the nearest millisecond, since the fraction of a day is seldom exact in binary
    // and cutting it could lose one.
    return QDateTime(date, QTime(0, 0).addMSecs(int(std::llround(frac * 86400000.0))));
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Empty: return false;
    case Type::Null: nullError();
    case Type::Bool: return std::get<bool>(m_value);
    case Type::Int: return std::get<qint64>(m_value) != 0;
    case Type::Double: return std::get<double>(m_value) != 0.0;
    // Only midnight of day 0 counts as False.
    case Type::Date: return toSerial(std::get<QDateTime>(m_value)) != 0.0;
    case Type::String: {
        // The words are tried first, in English and Spanish and in any letter case, then the text
        // as a number: "0" is False and "-1" is True. Other text, the empty one included, is a
        // type mismatch.
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (parseNumber(s, &d))
            return d != 0.0;
        mismatch(QStringLiteral("\"%1\" is not a Boolean").arg(s));
    }
    default: mismatch(typeName() + QStringLiteral(" to Boolean"));
    }
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty: return 0.0;
    case Type::Null: nullError();
    // True counts as -1, not 1, and the conversions that go through here, such as toInt(), inherit
    // it.
    case Type::Bool: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Type::Int: return double(std::get<qint64>(m_value));
    case Type::Double: return std::get<double>(m_value);
    case Type::Date: return toSerial(std::get<QDateTime>(m_value));
    case Type::String: {
        double d;
        if (parseNumber(std::get<QString>(m_value), &d))
            return d;
        mismatch(QStringLiteral("\"%1\" is not a number").arg(std::get<QString>(m_value)));
    }
    default: mismatch(typeName() + QStringLiteral(" to Double"));
    }
}

qint64 Variant::toInt() const
{
    if (type() == Type::Int)
        return std::get<qint64>(m_value);
    const double d = toDouble();
    // The limit lies a little under 2^63, about 9.22e18, beyond which the conversion to qint64
    // would be undefined. Infinities and NaN are stopped here too.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw AutomationError::standard(AutomationError::Overflow);
    // So 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(d)); // default rounding mode: halves to even
}

QString Variant::toString() const
{
    const auto &rs = sys::RegionalSettings::current();
    switch (type()) {
    case Type::Empty: return QString();
    case Type::Null: nullError();
    case Type::Bool: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int: return QString::number(std::get<qint64>(m_value));
    case Type::Double: return rs.numberText(std::get<double>(m_value));
    case Type::Date: {
        const QDateTime &dt = std::get<QDateTime>(m_value);
        // A time on day 0 is shown as a time only. Midnight of that day has nothing to tell it
        // from a plain date, so it is written as one.
        if (dt.date() == serialEpoch().date() && dt.time() != QTime(0, 0))
            return dt.time().toString(rs.timePattern);
        return rs.dateText(dt);
    }
    case Type::String: return std::get<QString>(m_value);
    default: mismatch(typeName() + QStringLiteral(" to String"));
    }
}

// For callers that show or join values and want Null as empty text where toString() would throw.
// Objects and arrays are still a type mismatch.
QString Variant::toText() const
{
    return isNull() ? QString() : toString();
}

QDateTime Variant::toDateTime() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Date: return std::get<QDateTime>(m_value);
    case Type::Empty:
    case Type::Bool:
    case Type::Int:
    // Numbers are taken as serials, so 2 is 1 January 1900 and Empty is midnight of day 0.
    case Type::Double: return fromSerial(toDouble());
    case Type::String: {
        QDateTime dt;
        if (parseDate(std::get<QString>(m_value), &dt))
            return dt;
        mismatch(QStringLiteral("\"%1\" is not a date").arg(std::get<QString>(m_value)));
    }
    default: mismatch(typeName() + QStringLiteral(" to Date"));
    }
}

ObjectPtr Variant::toObject() const
{
    if (type() == Type::Object && std::get<ObjectPtr>(m_value))
        return std::get<ObjectPtr>(m_value);
    // Empty and an object variant without an object give error 91, "not set"; any other type, Null
    // included, is a type mismatch.
    if (type() == Type::Object || isEmpty())
        throw AutomationError::standard(AutomationError::ObjectNotSet);
    mismatch(typeName() + QStringLiteral(" to Object"));
}

const VariantList &Variant::toArray() const
{
    if (type() != Type::Array)
        mismatch(typeName() + QStringLiteral(" to array"));
    // Refers to the list held by this variant and is not a copy, so it must not be kept after the
    // variant changes or goes away.
    return *std::get<std::shared_ptr<VariantList>>(m_value);
}

VariantList &Variant::array()
{
    // Anything that is not an array is dropped and replaced by an empty one, so a fresh variant
    // can be filled directly.
    if (type() != Type::Array)
        m_value = std::make_shared<VariantList>();
    auto &p = std::get<std::shared_ptr<VariantList>>(m_value);
    // A list held by two variants is copied for the one about to write, and the other keeps the
    // old elements. Take the reference anew after copying the variant, since writing through an
    // earlier one would reach both.
    if (p.use_count() > 1) // arrays are values: copy before writing
        p = std::make_shared<VariantList>(*p);
    return *p;
}

bool Variant::operator==(const Variant &other) const
{
    // No conversion takes place: a Long 1 and a Double 1 are different.
    if (type() != other.type())
        return false;
    // Arrays are compared element by element, because comparing the pointers would call two equal
    // lists different. Objects do compare by pointer below, so two are equal only when they are
    // the same object.
    if (type() == Type::Array)
        return toArray() == other.toArray();
    return m_value == other.m_value;
}

} // namespace qv
