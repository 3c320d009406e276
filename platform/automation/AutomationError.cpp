// Automation errors and the standard texts of the numbers the modules raise.
#include "automation/AutomationError.h"

namespace qv {

AutomationError::AutomationError(int number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description))
{
    // The text is built and kept here because what() hands out a bare pointer and can't throw, so
    // it has no place to build one. Number 13 without a source gives "Error 13: Type mismatch".
    m_what = toString().toUtf8();
}

QString AutomationError::standardDescription(int number)
{
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case CannotCreateObject: return QStringLiteral("ActiveX component can't create object");
    case MemberNotSupported: return QStringLiteral("Object doesn't support this property or method");
    // Any number not listed above ends here, 75 for instance.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// With number 9 and detail "row 12" the description becomes "Subscript out of range: row 12".
AutomationError AutomationError::standard(int number, const QString &detail, const QString &source)
{
    QString text = standardDescription(number);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return AutomationError(number, source, text);
}

void AutomationError::setSource(const QString &source)
{
    m_source = source;
    m_what = toString().toUtf8(); // what() must tell the new source too
}

QString AutomationError::toString() const
{
    if (m_source.isEmpty())
        return QStringLiteral("Error %1: %2").arg(m_number).arg(m_description);
    // Source and description are filled in by one call, so a %3 inside the source text is not
    // taken for a placeholder.
    return QStringLiteral("Error %1 (%2): %3").arg(m_number).arg(m_source, m_description);
}

// The pointer stays good until the error is destroyed or setSource() rebuilds the text.
const char *AutomationError::what() const noexcept { return m_what.constData(); }

} // namespace qv
