// The host's menu window: the reports in menus by family, each asking for
// its request in a dialog before the reports module builds it, and the
// follow-up menu codes, whose screens open inside the window's central area.
#pragma once
#include <QMainWindow>
#include <memory>

#include "ReportCatalog.h"
#include "ReportOptions.h"
#include "automation/Object.h"

class QLabel;
class QPushButton;

namespace qv {
class AutomationError;
}

namespace qv::host {

class ReportRequestDialog;
class ScreenHost;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `probe` tells which reports the module has; by default the module is asked.
    explicit MainWindow(QWidget *parent = nullptr, MemberProbe probe = {});
    ~MainWindow() override;

    // What the menu entries do; errors raised by the module are shown.
    // A report asks for its request first; Cancelar builds nothing.
    void openReport(const QString &code);
    void openScreen(const QString &menuCode);

    QWidget *screenContainer() const { return m_container; }
    // The file the last export wrote, as the status bar names it.
    QString lastWrittenFile() const { return m_lastFile; }

signals:
    // The request dialog of a report, filled in and about to be answered.
    void requestDialogShown(qv::host::ReportRequestDialog *dialog);
    // The desktop's opener started by "Abrir" has ended (-1: it did not run).
    void fileOpenerEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus(const MemberProbe &probe);
    void buildReport(const ReportOptions &options);
    void showWrittenFiles();
    void openWrittenFile();
    void closeAll();
    void showError(const AutomationError &error);
    void showDataError(const QString &text);

    QWidget *m_container = nullptr;
    std::unique_ptr<ScreenHost> m_screens;
    ObjectPtr m_report;
    QLabel *m_fileLabel = nullptr;
    QPushButton *m_openFile = nullptr;
    QString m_lastFile;
    QString m_dataErrorShown;
};

} // namespace qv::host
