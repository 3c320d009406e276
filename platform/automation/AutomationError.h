// The error that crosses an automation boundary: number, source and
// description, as a host receives it from a failed call.
#pragma once
#include <QString>
#include <exception>

namespace qv {

class AutomationError : public std::exception
{
public:
    // Numbers with a standard description.
    enum Number : int {
        InvalidProcedureCall = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        ObjectNotSet = 91,
        InvalidUseOfNull = 94,
        CannotCreateObject = 429,
        MemberNotSupported = 438,
    };

    AutomationError(int number, QString source, QString description);
    // An error with the standard description of `number`, followed by
    // `detail` (what failed) when given.
    static AutomationError standard(int number, const QString &detail = {},
                                    const QString &source = {});
    static QString standardDescription(int number);

    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    void setSource(const QString &source);
    // "Error N (source): description", or "Error N: description" without a source
    QString toString() const;
    const char *what() const noexcept override;

private:
    int m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

} // namespace qv
