// Menus, the request dialog in front of each report, dispatch of a picked
// code to its module, the file an export wrote and the error box.
#include "MainWindow.h"

#include "Modules.h"
#include "ReportRequestDialog.h"
#include "RequestData.h"
#include "ScreenHost.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "system/RunOutcome.h"
#include "ui/BusyPointer.h"
#include "ui/UiServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

namespace qv::host {

MainWindow::MainWindow(QWidget *parent, MemberProbe probe) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quovant"));
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("screenContainer"));
    setCentralWidget(m_container);
    m_screens = std::make_unique<ScreenHost>(m_container);
    // A screen closed by its own "Salir" leaves the menus open, for the next
    // report or screen.
    connect(m_screens.get(), &ScreenHost::screenClosed, this, [this] {
        setWindowTitle(QStringLiteral("Quovant"));
        try {
            m_screens->close();
        } catch (const AutomationError &e) {
            showError(e);
        }
    });
    buildMenus(probe ? probe : moduleMemberProbe());

    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName(QStringLiteral("writtenFileLabel"));
    m_openFile = new QPushButton(QStringLiteral("Abrir"), this);
    m_openFile->setObjectName(QStringLiteral("openFileButton"));
    m_openFile->setToolTip(QStringLiteral("Abre el archivo con el programa predeterminado"));
    m_openFile->hide();
    statusBar()->addWidget(m_fileLabel, 1);
    statusBar()->addPermanentWidget(m_openFile);
    connect(m_openFile, &QPushButton::clicked, this, &MainWindow::openWrittenFile);
    // Its size when it is not maximised.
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

void MainWindow::buildMenus(const MemberProbe &probe)
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    file->addAction(QStringLiteral("&Salir"), this, &QWidget::close);

    QMenu *reports = menuBar()->addMenu(QStringLiteral("&Informes"));
    reports->setObjectName(QStringLiteral("reportsMenu"));
    for (const QString &family : reportFamilies()) {
        QMenu *menu = reports->addMenu(family);
        for (const ReportEntry &entry : reportCatalog()) {
            if (entry.family != family)
                continue;
            // A report without its member, or without a request form, would
            // only end in an error: listed, but not offered.
            const bool available = entry.style != FilterStyle::Pending && probe(entry);
            const QString code = entry.code;
            QAction *action = menu->addAction(menuText(entry, available), this, [this, code] { openReport(code); });
            action->setData(code);
            action->setEnabled(available);
            if (!available)
                action->setToolTip(QStringLiteral("Este informe todavía no está disponible"));
        }
    }

    QMenu *followUp = menuBar()->addMenu(QStringLiteral("&Seguimiento"));
    followUp->setObjectName(QStringLiteral("followUpMenu"));
    for (const FollowUpEntry &entry : followUpMenu()) {
        const QString code = entry.code;
        QAction *action = followUp->addAction(QStringLiteral("%1 - %2").arg(code, entry.title), this,
                                              [this, code] { openScreen(code); });
        action->setData(code);
    }
}

void MainWindow::openReport(const QString &code)
{
    const ReportEntry *entry = findReport(code);
    if (!entry)
        return;
    // The lists come from the database, whose read waits while another
    // program holds it: the pointer is busy meanwhile, and clicks given
    // then do not land on what opens next.
    const RequestData data = [] {
        ui::BlockingCall wait;
        return loadRequestData();
    }();
    if (!data.error.isEmpty())
        showDataError(data.error);
    ReportRequestDialog dialog(*entry, data, this);
    dialog.restoreChoices();
    emit requestDialogShown(&dialog);
    const QString title = dialog.windowTitle();
    const QString answer = ui::UiServices::instance().runModal(
        &dialog, ui::Shown{QStringLiteral("dialog"), title, dialog.filterText(), {QStringLiteral("OK"), QStringLiteral("Cancel")}, {}, 0},
        [&dialog] { return dialog.result() == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("Cancel"); });
    if (answer != QLatin1String("OK") || !dialog.canAccept())
        return;
    dialog.saveChoices();
    buildReport(dialog.options());
}

void MainWindow::buildReport(const ReportOptions &options)
{
    statusBar()->clearMessage();
    m_lastFile.clear();
    m_fileLabel->clear();
    m_openFile->hide();
    ui::UiServices::forgetFolderChosen();
    sys::takeFilesWritten(); // what was written before this request
    try {
        // The report's first read (its settings) waits while another program
        // holds the database, the request dialog just closed: the pointer is
        // busy meanwhile, and clicks given then are dropped before the box
        // that says how it ended.
        ui::BlockingCall wait;
        // A new pick replaces the last report's entry object.
        if (ObjectPtr last = std::move(m_report))
            last->call(QStringLiteral("Kill"));
        m_report = ClassRegistry::createObject(ReportsEntryClass);
        for (const auto &[name, value] : reportProperties(options))
            m_report->set(name, value);
        m_report->call(QStringLiteral("Build"));
    } catch (const AutomationError &e) {
        showError(e);
        return;
    }
    showWrittenFiles();
}

void MainWindow::showWrittenFiles()
{
    // The files the request wrote whole into the folder the user chose (its
    // working files elsewhere are no concern of the person's); a file it
    // refused to write, or one that was there already, is none of them.
    const QString folder = ui::UiServices::lastFolderChosen();
    if (folder.isEmpty())
        return;
    const QString chosen = QDir(folder).absolutePath();
    QStringList written;
    for (const QString &file : sys::takeFilesWritten())
        if (QDir::cleanPath(QFileInfo(file).absolutePath()) == chosen && !written.contains(file))
            written << file;
    if (written.isEmpty())
        return;
    m_lastFile = QFileInfo(written.last()).absoluteFilePath();
    const QString path = QDir::toNativeSeparators(m_lastFile);
    m_fileLabel->setText(written.size() == 1
                             ? QStringLiteral("Archivo escrito: %1").arg(path)
                             : QStringLiteral("%1 archivos escritos; el último: %2").arg(written.size()).arg(path));
    m_openFile->show();
}

void MainWindow::openWrittenFile()
{
    // The desktop may have no program for the file, or none at all (no
    // display session): the person is told, not left waiting. The opener is
    // watched to its end, since it starts well and fails afterwards when no
    // program takes the file.
    const QString path = QDir::toNativeSeparators(m_lastFile);
    if (!QFileInfo::exists(m_lastFile)) {
        statusBar()->showMessage(QStringLiteral("No se pudo abrir %1: el archivo ya no existe").arg(path));
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        statusBar()->showMessage(
            QStringLiteral("No se pudo abrir %1: no hay un programa predeterminado para este archivo").arg(path));
        return;
    }
    // Not a child of the window: a program the opener runs in the foreground
    // outlives the menu window.
    auto *process = new QProcess;
    QPointer<MainWindow> window = this;
    const auto ended = [window, path](int code, const QString &why) {
        if (!window)
            return;
        if (!why.isEmpty())
            window->statusBar()->showMessage(QStringLiteral("No se pudo abrir %1: %2").arg(path, why));
        emit window->fileOpenerEnded(code);
    };
    connect(process, &QProcess::finished, process, [process, ended](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit)
            ended(-1, QStringLiteral("el programa del escritorio terminó inesperadamente"));
        else if (code == 3) // xdg-open: no program for this kind of file
            ended(code, QStringLiteral("no hay un programa predeterminado para este archivo"));
        else
            ended(code, code == 0 ? QString()
                                  : QStringLiteral("el programa del escritorio terminó con un error (código %1)").arg(code));
    });
    connect(process, &QProcess::errorOccurred, process, [process, ended](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        ended(-1, QStringLiteral("no se pudo iniciar el programa del escritorio"));
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {m_lastFile});
}

void MainWindow::openScreen(const QString &menuCode)
{
    try {
        m_screens->open(menuCode, ClassRegistry::createObject(FollowUpEntryClass));
        const FollowUpEntry *entry = findFollowUp(menuCode);
        setWindowTitle(entry ? QStringLiteral("Quovant - %1 - %2").arg(menuCode, entry->title)
                             : QStringLiteral("Quovant - %1").arg(menuCode));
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

void MainWindow::showDataError(const QString &text)
{
    // Every report entry reads the same database: say it once, not per entry.
    if (text == m_dataErrorShown)
        return;
    m_dataErrorShown = text;
    const QString title = QStringLiteral("Quovant");
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    ui::UiServices::instance().runModal(&box, ui::Shown{QStringLiteral("message"), title, text,
                                                        {QStringLiteral("OK")}, {}, 0},
                                        [] { return QStringLiteral("OK"); });
}

} // namespace qv::host
