/*
 * A QProgressBar whose setters adjust what they are given, so the minimum never passes the
 * maximum.
 */
#include "widgets/ProgressBar.h"

#include <algorithm>

namespace qv::widgets {

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(true);
    setFormat(QStringLiteral("%p%"));
    setAlignment(Qt::AlignCenter);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::setMinimumValue(int minimum)
{
    setRange(minimum, std::max(minimum, maximum()));
}

void ProgressBar::setMaximumValue(int maximum)
{
    setRange(std::min(minimum(), maximum), maximum);
}

void ProgressBar::setCurrentValue(int v)
{
    // QProgressBar ignores a value outside its range; clamped, 120 in 0 to 100 shows as 100.
    setValue(std::clamp(v, minimum(), maximum()));
}

} // namespace qv::widgets
