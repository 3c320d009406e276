// The weight and deviation columns of the rating reports, read from a rated
// element's formula text "Ka[..]|Kb[..]|Kc[..]|Kd[..]|Ke[..]|Kp[weight]:expression".
#pragma once
#include <QString>

namespace QvInformes::planning {

// The text before the first ":", and of that the sixth "|" item less every
// "Kp[" and "]" when there is one.
QString weightText(const QString &formula);

struct RatingColumns
{
    QString weight;    // W
    QString deviation; // D: empty where there is none to show
};

// W and D of a row from its formula text and its rating as shown (R's text).
// An empty weight gives "0.00 %" and "0.00"; a weight that is no number
// leaves the formula text in W; a weight of 0 or a rating that is no number
// leaves D empty rather than another row's deviation.
RatingColumns ratingColumns(const QString &formula, const QString &rating, bool withDeviation);

// A number with two decimals in the regional number format.
QString twoDecimals(double value);

} // namespace QvInformes::planning
