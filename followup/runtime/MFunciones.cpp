// Text and measurement helpers of the follow-up module.
#include "runtime/MFunciones.h"

#include "automation/AutomationError.h"
#include "runtime/MFunctions.h"

#include <limits>

namespace QvSeguimiento {
namespace {

constexpr int kTwipsPerCharacter = 120;

// Characters that end a word for proper case.
bool isWordBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || u == ' ' || (u >= 9 && u <= 13);
}

} // namespace

QString GetToken(const qv::Variant &text, const QString &delimiter, int index)
{
    try {
        // Unlike the reports module's reader, a text without the delimiter
        // is its own first item.
        return QvInformes::GetToken(text.toText(), delimiter, index, false);
    } catch (const std::exception &) {
        return QString();
    }
}

// A letter is raised only at the start or after a blank, a control break or NUL; a hyphen does not
// count, so "PLAN ANTI-FRAUDE" becomes "Plan Anti-fraude".
QString ProperCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = isWordBreak(c);
    }
    return result;
}

QString ShortenText(const QString &text, qint16 maximumLength)
{
    if (text.size() > maximumLength) {
        // Tested only when a cut is needed: a short enough text passes with any limit.
        if (maximumLength < 3)
            throw qv::AutomationError::standard(qv::AutomationError::InvalidProcedureCall,
                                                QStringLiteral("a text cannot be shortened to %1 characters").arg(maximumLength));
        // The dots count towards the limit: "OBSERVACION" at 8 keeps 5 letters and gives
        // "Obser...". At exactly 3 only the dots remain.
        return ProperCase(text.left(maximumLength - 3) + QStringLiteral("..."));
    }
    return ProperCase(text);
}

qint32 WholeNumber(const qv::Variant &value)
{
    const qint64 n = value.toInt();
    // The range is checked in 64 bits, before the narrowing cast could change the value.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw qv::AutomationError::standard(qv::AutomationError::Overflow);
    return qint32(n);
}

int CharsToTwips(int count)
{
    // Dividing the limit avoids overflowing the product: the largest count accepted is 2147483647
    // / 120 = 17895697.
    if (count < 0 || count > std::numeric_limits<int>::max() / kTwipsPerCharacter)
        return -1;
    return count * kTwipsPerCharacter;
}

} // namespace QvSeguimiento
