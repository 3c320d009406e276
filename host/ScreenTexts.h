// The texts a screen shows: every visible caption, label, tab and button
// text under a window, in the order of the widget tree.
#pragma once
#include <QStringList>

class QWidget;

namespace qv::host {

QStringList visibleTexts(const QWidget *root);

} // namespace qv::host
