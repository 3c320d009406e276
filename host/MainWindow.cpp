// Menus, dispatch of a picked code to its module, and the error box.
#include "MainWindow.h"

#include "Modules.h"
#include "ScreenHost.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace qv::host {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quovant"));
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("screenContainer"));
    setCentralWidget(m_container);
    m_screens = std::make_unique<ScreenHost>(m_container);
    buildMenus();
    resize(1024, 720);
}

MainWindow::~MainWindow()
{
    // Normally closed already by closeEvent; on the way out nobody is left to tell.
    try {
        m_screens->close();
        if (ObjectPtr last = std::move(m_report))
            last->call(QStringLiteral("Kill"));
    } catch (const AutomationError &) {
    }
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    file->addAction(QStringLiteral("&Salir"), this, &QWidget::close);

    QMenu *reports = menuBar()->addMenu(QStringLiteral("&Informes"));
    reports->setObjectName(QStringLiteral("reportsMenu"));
    QMenu *category = nullptr;
    for (const QString &code : reportCodes()) {
        if (!category || category->title() != reportCategory(code))
            category = reports->addMenu(reportCategory(code));
        QAction *action = category->addAction(code, this, [this, code] { openReport(code); });
        action->setData(code);
    }

    QMenu *followUp = menuBar()->addMenu(QStringLiteral("&Seguimiento"));
    followUp->setObjectName(QStringLiteral("followUpMenu"));
    for (const QString &code : followUpCodes()) {
        QAction *action = followUp->addAction(code, this, [this, code] { openScreen(code); });
        action->setData(code);
    }
}

void MainWindow::openReport(const QString &code)
{
    try {
        // A new pick replaces the last report's entry object.
        if (ObjectPtr last = std::move(m_report))
            last->call(QStringLiteral("Kill"));
        m_report = ClassRegistry::createObject(ReportsEntryClass);
        m_report->set(QStringLiteral("ApplicationName"), ReportsApplication);
        m_report->set(QStringLiteral("ObjectName"), code);
        m_report->call(QStringLiteral("Build"));
    } catch (const AutomationError &e) {
        showError(e);
    }
}

void MainWindow::openScreen(const QString &menuCode)
{
    try {
        m_screens->open(menuCode, ClassRegistry::createObject(FollowUpEntryClass));
        setWindowTitle(QStringLiteral("Quovant - %1").arg(menuCode));
    } catch (const AutomationError &e) {
        showError(e);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    closeAll();
    event->accept();
}

void MainWindow::closeAll()
{
    try {
        m_screens->close();
        if (ObjectPtr last = std::move(m_report))
            last->call(QStringLiteral("Kill"));
    } catch (const AutomationError &e) {
        showError(e);
    }
}

void MainWindow::showError(const AutomationError &error)
{
    const QString title = QStringLiteral("Quovant");
    const QString text = QStringLiteral("Error %1\nOrigen: %2\n%3")
                             .arg(error.number())
                             .arg(error.source().isEmpty() ? QStringLiteral("-") : error.source(),
                                  error.description());
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    ui::UiServices::instance().runModal(&box, ui::Shown{QStringLiteral("message"), title, text,
                                                        {QStringLiteral("OK")}, {}, 0},
                                        [] { return QStringLiteral("OK"); });
}

} // namespace qv::host
