// The tab control of the screens: captions and a selected tab, with one
// change signal.
#pragma once
#include <QTabBar>

namespace qv::widgets {

class TabControl : public QTabBar
{
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);

    int selectedTab() const { return currentIndex(); }
    // Selects the tab; the change signal runs even when it was selected
    // already, as a screen expects when it selects a tab on purpose.
    void setSelectedTab(int index);
    QStringList captions() const;

signals:
    void tabSelected(int index);
};

} // namespace qv::widgets
