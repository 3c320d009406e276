// The progress bar of the screens: value, minimum and maximum as the
// screens set them (any order; the value is held within the range), and its
// text, the share done in per cent, shown on the bar.
#pragma once
#include <QProgressBar>

namespace qv::widgets {

class ProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    // A minimum above the maximum moves the maximum with it, and the other
    // way round, so the screens may set them in either order.
    void setMinimumValue(int minimum);
    void setMaximumValue(int maximum);
    // Held within the range.
    void setCurrentValue(int value);
};

} // namespace qv::widgets
