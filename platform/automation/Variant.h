// A dynamically typed value as automation members pass them: Empty, Null,
// Boolean, whole number, Double, Date, text, object reference or array.
// Conversions follow the old runtime's rules (True is -1, Null cannot become
// text or a number, text reads in the regional settings).
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

namespace qv {

class Object;
using ObjectPtr = std::shared_ptr<Object>;
class Variant;
using VariantList = QList<Variant>;

class Variant
{
public:
    enum class Type { Empty, Null, Bool, Int, Double, Date, String, Object, Array };

    Variant() = default; // Empty
    Variant(bool v) : m_value(v) {}
    Variant(int v) : m_value(qint64(v)) {}
    Variant(qint64 v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(const QString &v) : m_value(v) {}
    Variant(const char *v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QDateTime &v) : m_value(v) {}
    Variant(const QDate &v) : m_value(v.startOfDay()) {}
    Variant(ObjectPtr v) : m_value(std::move(v)) {}
    Variant(const VariantList &v) : m_value(std::make_shared<VariantList>(v)) {}

    static Variant null();

    Type type() const;
    // "Empty", "Null", "Boolean", "Long", "Double", "Date", "String", "Object", "Variant()"
    QString typeName() const;
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const; // a number, or text that reads as one
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    // Empty, Null, an empty text or no object.
    bool isBlank() const;

    // Each throws AutomationError 94 on Null and 13 when the value does not convert.
    bool toBool() const;
    qint64 toInt() const; // rounds halves to even
    double toDouble() const;
    QString toString() const;
    QDateTime toDateTime() const;
    ObjectPtr toObject() const; // 91 when no object is set
    // Null and Empty read as "", everything else as toString().
    QString toText() const;

    const VariantList &toArray() const; // 13 when not an array
    VariantList &array();               // makes the value an array if it is not one

    // Same type and value (text compared exactly; objects by identity).
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

    // Days since 1899-12-30, the serial form of a date.
    static double toSerial(const QDateTime &dt);
    static QDateTime fromSerial(double serial);
    // Reads a number in the regional settings (or with '.' as decimal point).
    static bool parseNumber(const QString &text, double *out);
    static bool parseDate(const QString &text, QDateTime *out);

private:
    struct NullTag { bool operator==(const NullTag &) const { return true; } };
    using Storage = std::variant<std::monostate, NullTag, bool, qint64, double, QDateTime, QString,
                                 ObjectPtr, std::shared_ptr<VariantList>>;
    explicit Variant(NullTag t) : m_value(t) {}
    Storage m_value;
};

} // namespace qv
