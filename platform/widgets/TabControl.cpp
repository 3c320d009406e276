#include "widgets/TabControl.h"

namespace qv::widgets {

TabControl::TabControl(QWidget *parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    connect(this, &QTabBar::currentChanged, this, &TabControl::tabSelected);
}

void TabControl::setSelectedTab(int index)
{
    if (index == currentIndex()) {
        emit tabSelected(index);
        return;
    }
    setCurrentIndex(index);
}

QStringList TabControl::captions() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << tabText(i);
    return list;
}

} // namespace qv::widgets
