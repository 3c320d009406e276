// The host's menu window: the report codes and the follow-up menu codes in
// menus; a report runs through the reports module's entry object, a screen
// opens inside the window's central area.
#pragma once
#include <QMainWindow>
#include <memory>

#include "automation/Object.h"

namespace qv {
class AutomationError;
}

namespace qv::host {

class ScreenHost;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the menu entries do; errors raised by the module are shown.
    void openReport(const QString &code);
    void openScreen(const QString &menuCode);

    QWidget *screenContainer() const { return m_container; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void closeAll();
    void showError(const AutomationError &error);

    QWidget *m_container = nullptr;
    std::unique_ptr<ScreenHost> m_screens;
    ObjectPtr m_report;
};

} // namespace qv::host
