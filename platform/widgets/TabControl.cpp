// The tab control of the screens: a strip of tabs that the screens give the
// whole area of their tab control, the panels standing over it.
#include "widgets/TabControl.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace qv::widgets {

namespace {

// Fusion draws the selected tab on into the pane that a tab widget has
// below its tabs. A tab control has none: its area lies under the screen's
// panels, and the selected tab left a pale block there. Each tab's shape
// stays inside its tab.
class TabShapeInsideItsTab : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_TabBarTabShape) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(option->rect, Qt::IntersectClip);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

} // namespace

TabControl::TabControl(QWidget *parent) : QTabBar(parent)
{
    auto *style = new TabShapeInsideItsTab(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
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
