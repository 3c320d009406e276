/*
 * Turns a formula text and a shown rating into the texts of the weight and deviation columns.
 * ratingColumns cuts the weight out with weightText, and only a weight that parses as a number
 * goes on to twoDecimals and the deviation.
 */
#include "planning/RatingFormula.h"

#include "automation/Variant.h"
#include "system/RegionalSettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace QvInformes::planning {

QString weightText(const QString &formula)
{
    if (formula.isEmpty())
        return QString();
    QString text = formula.section(QLatin1Char(':'), 0, 0);
    const QStringList items = text.split(QLatin1Char('|'));
    // "Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[40]:x" gives "40"; with fewer than six items the whole text
    // before the colon is the weight.
    if (items.size() >= 6) {
        text = items.at(5);
        text.remove(QStringLiteral("Kp["));
        text.remove(QLatin1Char(']'));
    }
    return text;
}

QString twoDecimals(double value)
{
    const auto &rs = qv::sys::RegionalSettings::current();
    QString text = QString::number(std::abs(value), 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = text.left(point);
    // Working from the right keeps the remaining positions valid: "1234567" is split at 4, then at
    // 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, rs.thousandSeparator);
    text = whole + rs.decimalSeparator + text.mid(point + 1);
    // A value that rounds to zero takes no sign: -0.004 gives zero, not minus zero.
    return value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? QLatin1Char('-') + text : text;
}

RatingColumns ratingColumns(const QString &formula, const QString &rating, bool withDeviation)
{
    RatingColumns c;
    const QString weight = weightText(formula);
    if (weight.isEmpty()) {
        c.weight = QStringLiteral("0.00 %");
        if (withDeviation)
            c.deviation = QStringLiteral("0.00");
        return c;
    }
    double w = 0;
    if (!qv::Variant::parseNumber(weight, &w)) {
        c.weight = formula;
        return c;
    }
    c.weight = twoDecimals(w) + QStringLiteral(" %");
    double r = 0;
    // A rating of 30 over a weight of 40 gives 75.00.
    if (withDeviation && w != 0 && qv::Variant::parseNumber(rating, &r))
        c.deviation = twoDecimals(r / w * 100);
    return c;
}

} // namespace QvInformes::planning
