// The menu window with the real modules on a copy of the demo database,
// driven with the mouse and the keyboard as a person drives it: menus opened
// by clicks, rows clicked, dates typed, Aceptar pressed, and what was written
// read back.
#include "Commands.h"
#include "MainWindow.h"
#include "Modules.h"
#include "ReportRequestDialog.h"
#include "SmallDisk.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "system/SettingsStore.h"
#include "ui/UnattendedUi.h"
#include "widgets/DatePicker.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace qv;
using namespace qv::host;

namespace {

QString value(const QString &query)
{
    data::KDProcedure proc;
    auto rs = proc.fetch(ReportsApplication, query, Variant::null(), data::KDProcedure::CommandText);
    if (!rs)
        return QStringLiteral("<query failed: %1>").arg(proc.errDescription());
    rs->moveFirst();
    if (rs->isEOF())
        return {};
    const Variant v = rs->value(0);
    return v.type() == Variant::Type::Date ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd")) : v.toText();
}

// Clicks a menu of the bar open and returns it.
QMenu *openBarMenu(MainWindow &w, const char *objectName)
{
    QMenuBar *bar = w.menuBar();
    auto *menu = bar->findChild<QMenu *>(QString::fromLatin1(objectName));
    if (!menu)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return menu->isVisible() ? menu : nullptr;
}

// Clicks an entry of an open menu.
void clickEntry(QMenu *menu, QAction *action)
{
    QTest::mouseMove(menu, menu->actionGeometry(action).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// "Informes", the family, then the report: three clicks.
QAction *clickReport(MainWindow &w, const QString &code)
{
    QMenu *reports = openBarMenu(w, "reportsMenu");
    if (!reports)
        return nullptr;
    for (QAction *family : reports->actions()) {
        for (QAction *entry : family->menu()->actions()) {
            if (entry->data().toString() != code)
                continue;
            clickEntry(reports, family);
            if (!entry->isEnabled()) {
                family->menu()->hide();
                reports->hide();
                return entry;
            }
            clickEntry(family->menu(), entry);
            return entry;
        }
    }
    reports->hide();
    return nullptr;
}

void clickRow(QTreeWidget *list, const QString &auditId)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == auditId) {
            list->scrollToItem(item);
            // On its number, the first column: the row may be wider than the list.
            const QRect number = list->visualRect(list->model()->index(i, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, number.center());
            EXPECT_EQ(list->currentItem(), item) << "the click missed audit " << auditId.toStdString();
            return;
        }
    }
    ADD_FAILURE() << "no audit " << auditId.toStdString() << " in the list";
}

// Types a date into a date field as dd/mm/yyyy over what it shows: a click
// into it, Ctrl+A, the date typed.
void typeDate(widgets::DatePicker *edit, const QDate &date)
{
    QApplication::setActiveWindow(edit->window());
    widgets::testing::typeInto(edit, date.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(edit->value(), date) << edit->text().toStdString();
}

void chooseFormat(ReportRequestDialog *d, const char *format)
{
    auto *combo = d->findChild<QComboBox *>(QStringLiteral("formatCombo"));
    QApplication::setActiveWindow(d);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(combo, QString::fromUtf8(format));
}

void press(ReportRequestDialog *d, const char *button)
{
    auto *b = d->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_TRUE(b && b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

class MenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.isValid() && config.isValid() && copy.isValid());
        database = copy.filePath(QStringLiteral("demo.sqlite"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("QUOVANT_DB", QFile::encodeName(database));
        sys::SettingsStore::setFolder(config.path());
        ui = ui::UnattendedUi::install();
        ui->folder = out.path();
    }
    void TearDown() override
    {
        ui::UiServices::install(nullptr);
        qunsetenv("QUOVANT_NOW");
        qunsetenv("QUOVANT_DB");
    }

    // Picks `code` through the menus; `fill` is what the person does in its
    // request dialog, shown on the screen, before pressing a button there.
    void request(MainWindow &w, const QString &code, const std::function<void(ReportRequestDialog *)> &fill,
                 const char *button = "acceptButton")
    {
        bool shown = false;
        auto c = QObject::connect(&w, &MainWindow::requestDialogShown, [&](ReportRequestDialog *d) {
            shown = true;
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            fill(d);
            press(d, button);
        });
        ui->queueAnswer(QString::fromLatin1(button) == QLatin1String("acceptButton") ? QStringLiteral("OK")
                                                                                       : QStringLiteral("Cancel"));
        QAction *entry = clickReport(w, code);
        QObject::disconnect(c);
        ASSERT_TRUE(entry) << code.toStdString();
        ASSERT_TRUE(shown) << code.toStdString() << " opened no request dialog";
    }

    QStringList written() const { return QDir(out.path()).entryList(QDir::Files); }
    void clearOut() const
    {
        for (const QString &f : written())
            QFile::remove(QDir(out.path()).filePath(f));
    }

    QTemporaryDir out, config, copy;
    QString database;
    ui::UnattendedUi *ui = nullptr;
};

} // namespace

TEST_F(MenuWindowTest, EveryReportOfTheMenuWritesItsFileFromWhatTheDialogProposes)
{
    // The demo's follow-up rows lie in 2009: on its last day of October the
    // period the dialogs propose (1 January to today) holds them.
    qputenv("QUOVANT_NOW", "2009-10-31T10:00:00");
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList greyed, missing;
    int runs = 0;
    for (const ReportEntry &e : reportCatalog()) {
        SCOPED_TRACE(e.code.toStdString());
        clearOut();
        ui->clear();
        bool offered = true;
        auto c = QObject::connect(&w, &MainWindow::requestDialogShown, [&](ReportRequestDialog *d) {
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            // An audit with rows, where the dialog lists audits; the entity,
            // plan and model it proposes have rows.
            if (auto *list = d->findChild<QTreeWidget *>(QStringLiteral("auditList")))
                clickRow(list, QStringLiteral("2009001"));
            chooseFormat(d, "PDF");
            press(d, "acceptButton");
        });
        ui->queueAnswer(QStringLiteral("OK"));
        QAction *entry = clickReport(w, e.code);
        QObject::disconnect(c);
        ASSERT_TRUE(entry);
        if (!entry->isEnabled()) {
            ui->clear();
            greyed << e.code;
            offered = false;
        }
        if (!offered)
            continue;
        ++runs;
        const QStringList files = written().filter(QRegularExpression(QStringLiteral("^") + e.layout));
        if (files.isEmpty())
            missing << e.code + QStringLiteral(": ") + ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('|'));
    }
    EXPECT_EQ(greyed, (QStringList{QStringLiteral("C06R02"), QStringLiteral("C07R51")}));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs, reportCatalog().size() - 2);
}

TEST_F(MenuWindowTest, APersonFollowsTheMenusDialogsAndTheWrittenFile)
{
    // The demo's own day: the dialogs would propose 1 January 2010 to today.
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // "Seguimiento" names what each screen is for.
    QMenu *followUp = openBarMenu(w, "followUpMenu");
    ASSERT_TRUE(followUp);
    QStringList shown;
    for (QAction *a : followUp->actions())
        shown << a->text();
    followUp->hide();
    ASSERT_EQ(shown.size(), followUpMenu().size());
    for (int i = 0; i < shown.size(); ++i) {
        const FollowUpEntry &entry = followUpMenu().at(i);
        EXPECT_EQ(shown.at(i), entry.code + QStringLiteral(" - ") + entry.title);
        EXPECT_GE(entry.title.size(), 20) << entry.code.toStdString();
    }

    // A period typed once is proposed again by the next report of the family.
    request(w, QStringLiteral("C06R28"), [](ReportRequestDialog *d) {
        typeDate(d->findChild<widgets::DatePicker *>(QStringLiteral("fromEdit")), QDate(2009, 1, 1));
        typeDate(d->findChild<widgets::DatePicker *>(QStringLiteral("toEdit")), QDate(2009, 10, 31));
        EXPECT_TRUE(d->filterText().contains(QStringLiteral("'2009-10-31',101)"))) << d->filterText().toStdString();
        chooseFormat(d, "PDF");
    });
    EXPECT_EQ(written(), QStringList{QStringLiteral("RC06R28.pdf")});
    QDate from, to;
    request(
        w, QStringLiteral("C06R29"),
        [&](ReportRequestDialog *d) {
            from = d->findChild<widgets::DatePicker *>(QStringLiteral("fromEdit"))->value();
            to = d->findChild<widgets::DatePicker *>(QStringLiteral("toEdit"))->value();
        },
        "cancelButton");
    EXPECT_EQ(from, QDate(2009, 1, 1));
    EXPECT_EQ(to, QDate(2009, 10, 31));

    // The report date follows the audit clicked.
    const QDate issued = QDate::fromString(
        value(QStringLiteral("Select FechaInforme From AuditoriasHeader Where AuditoriaId = '2009001'")).left(10),
        QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(issued.isValid());
    QDate proposed;
    clearOut();
    request(w, QStringLiteral("C04R11"), [&](ReportRequestDialog *d) {
        auto *list = d->findChild<QTreeWidget *>(QStringLiteral("auditList"));
        clickRow(list, QStringLiteral("2010001")); // no report issued yet
        EXPECT_EQ(d->findChild<widgets::DatePicker *>(QStringLiteral("dateEdit"))->value(), QDate(2010, 9, 8));
        clickRow(list, QStringLiteral("2009001"));
        EXPECT_EQ(d->selection().auditId, QStringLiteral("2009001"));
        proposed = d->findChild<widgets::DatePicker *>(QStringLiteral("dateEdit"))->value();
        chooseFormat(d, "PDF");
    });
    EXPECT_EQ(proposed, issued);
    ASSERT_EQ(written(), QStringList{QStringLiteral("RC04R11.pdf")}) << ui->shownTexts("message").join('|').toStdString();

    // "Abrir" runs the desktop's opener (a stand-in first on PATH) and says,
    // naming the file, when it ends with a failure.
    const QString file = QDir::toNativeSeparators(QDir(out.path()).filePath(QStringLiteral("RC04R11.pdf")));
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("writtenFileLabel"))->text().contains(file));
    auto *open = w.findChild<QPushButton *>(QStringLiteral("openFileButton"));
    ASSERT_TRUE(open && open->isVisible());
    QTemporaryDir bin;
    const QString opened = bin.filePath(QStringLiteral("opened"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const struct
    {
        int exitCode;
        QString message;
    } openers[] = {
        {3, QStringLiteral("No se pudo abrir %1: no hay un programa predeterminado para este archivo").arg(file)},
        {4, QStringLiteral("No se pudo abrir %1: el programa del escritorio terminó con un error (código 4)").arg(file)},
        {0, QString()},
    };
    for (const auto &c : openers) {
        SCOPED_TRACE(c.exitCode);
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(opened).arg(c.exitCode).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(opened);
        w.statusBar()->clearMessage();
        QSignalSpy ended(&w, &MainWindow::fileOpenerEnded);
        QTest::mouseClick(open, Qt::LeftButton);
        // The opener's end is what the window answers to.
        ASSERT_TRUE(ended.wait(60000));
        EXPECT_EQ(ended.first().first().toInt(), c.exitCode);
        QFile args(opened);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QDir::toNativeSeparators(QString::fromUtf8(args.readAll())), file);
        EXPECT_EQ(w.statusBar()->currentMessage(), c.message);
    }
    qputenv("PATH", path);
    // A file removed meanwhile is named too.
    QFile::remove(file);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("No se pudo abrir %1: el archivo ya no existe").arg(file));
}

// An export refused because the chosen folder holds links to the database
// under the report's name (to its file and to its -shm, which changes all
// the time) writes nothing, and the status bar names nothing: no count of
// files and no "Abrir" on a database file. The next export that writes its
// file names that file alone.
TEST_F(MenuWindowTest, AnExportRefusedForLinksToTheDatabaseNamesNoFile)
{
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QDir folder(out.path());
    ASSERT_TRUE(QFile::link(database, folder.filePath(QStringLiteral("RC04R11.pdf"))));
    ASSERT_TRUE(QFile::link(database + QStringLiteral("-shm"), folder.filePath(QStringLiteral("RC04R11.pdf-shm"))));
    const auto pickAuditAndPdf = [](ReportRequestDialog *d) {
        clickRow(d->findChild<QTreeWidget *>(QStringLiteral("auditList")), QStringLiteral("2009001"));
        chooseFormat(d, "PDF");
    };
    auto *label = w.findChild<QLabel *>(QStringLiteral("writtenFileLabel"));
    auto *open = w.findChild<QPushButton *>(QStringLiteral("openFileButton"));
    ASSERT_TRUE(label && open);

    request(w, QStringLiteral("C04R11"), pickAuditAndPdf);
    // One box: the export's, with the refusal as its cause.
    const QStringList told = ui->shownTexts(QStringLiteral("message"));
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("La Exportación No se Pudo Realizar: El Archivo [ %1 ] es de la "
                                                       "Base de Datos en Uso")
                                            .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("RC04R11.pdf"))))))
        << told.first().toStdString();
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("RC04R11.pdf"))).isSymLink()) << "the link was replaced";
    EXPECT_EQ(label->text().toStdString(), "");
    EXPECT_FALSE(open->isVisible());
    EXPECT_EQ(w.lastWrittenFile().toStdString(), "");

    QFile::remove(folder.filePath(QStringLiteral("RC04R11.pdf")));
    request(w, QStringLiteral("C04R11"), pickAuditAndPdf);
    const QString written = QDir::toNativeSeparators(folder.filePath(QStringLiteral("RC04R11.pdf")));
    EXPECT_EQ(label->text().toStdString(), QStringLiteral("Archivo escrito: %1").arg(written).toStdString());
    EXPECT_TRUE(open->isVisible());
}

// "Vista previa" and "Imprimir" of a report whose pages go to the page file,
// with the temporary folder on a full disk of its own: each says it could
// not be done and why, never that there is no data. Run by
// MenuWindowOnAFullTemporaryFolder below, where the program's disk is a
// small tmpfs on which a second one, full, is the temporary folder.
TEST_F(MenuWindowTest, APreviewOrPrintWithoutRoomForItsPagesSaysWhy)
{
    if (QvSeguimiento::test::smallDisk().isEmpty())
        GTEST_SKIP() << "run by MenuWindowOnAFullTemporaryFolder.PreviewAndPrintSayWhy";
    const QString temp = QDir(QvSeguimiento::test::smallDisk()).filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                          QStringLiteral("size=256k"), QStringLiteral("none"), temp}),
              0);
    ASSERT_GT(QvSeguimiento::test::fillDisk(QDir(temp).filePath(QStringLiteral("lleno"))), 0);
    qputenv("TEMP", QFile::encodeName(temp));
    qputenv("QUOVANT_RESIDENT_PAGES", "0");
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString full = QStringLiteral(": el disco de la carpeta temporal \"%1\" está lleno").arg(temp);
    for (const auto &[format, said] : {std::pair{"Vista previa", "La Vista Previa No se Pudo Realizar"},
                                       std::pair{"Imprimir", "La Impresión No se Pudo Realizar"}}) {
        SCOPED_TRACE(format);
        ui->clear();
        request(w, QStringLiteral("C04R11"), [format](ReportRequestDialog *d) {
            clickRow(d->findChild<QTreeWidget *>(QStringLiteral("auditList")), QStringLiteral("2009001"));
            chooseFormat(d, format);
        });
        EXPECT_EQ(ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('|')).toStdString(),
                  (QString::fromUtf8(said) + full).toStdString());
        for (const auto &shown : ui->shown())
            EXPECT_NE(shown.kind, QStringLiteral("preview"));
    }
    EXPECT_EQ(written(), QStringList());
}

// The follow-up report of 3,000 observations, whose query's sort spills to
// SQLite's temporary files, with the temporary folder on a full disk of its
// own and every page kept in memory: SQLite's files follow that folder, and
// the box says the export could not be made and why, never that there is
// no data. Run by MenuWindowOnAFullTemporaryFolder.AQueryTheMachineStopsSaysWhy,
// the temporary folder's disk a tmpfs of its own on the small one.
TEST_F(MenuWindowTest, AReportWhoseQueryTheMachineStopsSaysWhy)
{
    if (QvSeguimiento::test::smallDisk().isEmpty())
        GTEST_SKIP() << "run by MenuWindowOnAFullTemporaryFolder.AQueryTheMachineStopsSaysWhy";
    const QString temp = QDir(QvSeguimiento::test::smallDisk()).filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                          QStringLiteral("size=256k"), QStringLiteral("none"), temp}),
              0);
    ASSERT_GT(QvSeguimiento::test::fillDisk(QDir(temp).filePath(QStringLiteral("lleno"))), 0);
    const QString big = copy.filePath(QStringLiteral("big.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-large-long-texts.sqlite"), big));
    QFile::setPermissions(big, QFile::ReadOwner | QFile::WriteOwner);
    // Set before the process opens its first connection.
    qputenv("QUOVANT_DB", QFile::encodeName(big));
    qputenv("TEMP", QFile::encodeName(temp));
    qputenv("QUOVANT_RESIDENT_PAGES", "100000");
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    MainWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    request(w, QStringLiteral("C06R01"), [](ReportRequestDialog *d) { chooseFormat(d, "PDF"); });
    EXPECT_EQ(ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('|')).toStdString(),
              QStringLiteral("La Exportación No se Pudo Realizar: el disco de la carpeta temporal \"%1\" está lleno")
                  .arg(temp)
                  .toStdString());
    EXPECT_EQ(written(), QStringList());
}

// Another program holds the database (the sqlite3 shell, in exclusive
// locking mode after a write) when Aceptar is pressed: the report's first
// read waits once, with the busy pointer, the click the person gives on the
// menu bar meanwhile opens no menu once the wait is over, and the box says
// the database was busy for the wait it waited.
TEST_F(MenuWindowTest, AReportOnADatabaseAnotherProgramHoldsWaitsOnceWithTheBusyPointer)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "no sqlite3 shell here (scripts/packages.txt installs it)";
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    MainWindow w;
    w.resize(1024, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenuBar *bar = w.menuBar();
    auto *reports = bar->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    ASSERT_TRUE(reports);
    QProcess holder;
    std::atomic<bool> pointerBusy{false};
    std::atomic<bool> clicked{false};
    std::thread person;
    QElapsedTimer clock;
    request(w, QStringLiteral("C04R11"), [&](ReportRequestDialog *d) {
        clickRow(d->findChild<QTreeWidget *>(QStringLiteral("auditList")), QStringLiteral("2009001"));
        chooseFormat(d, "PDF");
        holder.start(shell, {database});
        holder.write("PRAGMA locking_mode = EXCLUSIVE;\nPRAGMA user_version = 71;\nPRAGMA user_version;\n");
        while (holder.waitForReadyRead(10000) && !holder.readAllStandardOutput().contains("71")) {
        }
        // The person clicks "Informes" while the window waits; the click
        // reaches the window system's queue, as a real one does.
        QWindow *window = w.windowHandle();
        const QPoint at = bar->mapTo(&w, bar->actionGeometry(reports->menuAction()).center());
        const QPoint global = w.mapToGlobal(at);
        // Each half waits in its thread until this one takes it.
        person = std::thread([&pointerBusy, &clicked, window, at, global] {
            QThread::msleep(1500);
            const QCursor *pointer = QGuiApplication::overrideCursor();
            pointerBusy = pointer && pointer->shape() == Qt::WaitCursor;
            qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, 1);
            qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, 2);
            clicked = true;
        });
        clock.start();
    });
    const double waited = clock.elapsed() / 1000.0;
    // Whatever is still queued reaches the window now.
    QElapsedTimer delivering;
    delivering.start();
    while (!clicked && delivering.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(300);
    person.join();
    holder.closeWriteChannel();
    holder.waitForFinished();
    EXPECT_TRUE(pointerBusy);
    EXPECT_FALSE(reports->isVisible()) << "a click given during the wait opened the menu";
    reports->hide();
    const QString told = ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('|'));
    EXPECT_TRUE(told.contains(QStringLiteral("la base de datos \"%1\" está ocupada por otro proceso desde hace más de 5 "
                                             "segundos; vuelva a intentarlo")
                                  .arg(database)))
        << told.toStdString();
    // One wait: the program's own work adds little, a second wait five seconds.
    EXPECT_GE(waited, 5.0);
    EXPECT_LT(waited, 10.0);
    EXPECT_EQ(written(), QStringList());
}

TEST(MenuWindowOnAFullTemporaryFolder, PreviewAndPrintSayWhy)
{
    const QvSeguimiento::test::SmallDiskRun run = QvSeguimiento::test::runOnASmallDisk(
        {QStringLiteral("MenuWindowTest.APreviewOrPrintWithoutRoomForItsPagesSaysWhy")});
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The database's copy stays off the small disk, as does TMPDIR, where
// SQLite's files went before they followed the program's folder.
TEST(MenuWindowOnAFullTemporaryFolder, AQueryTheMachineStopsSaysWhy)
{
    const QvSeguimiento::test::SmallDiskRun run = QvSeguimiento::test::runOnASmallDisk(
        {QStringLiteral("MenuWindowTest.AReportWhoseQueryTheMachineStopsSaysWhy")}, QStringLiteral("8m"),
        QvSeguimiento::test::TempFolder::Elsewhere);
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

namespace {

// The menu window `runMainWindow` opened.
MainWindow *shownMenuWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(top))
            return m;
    return nullptr;
}

} // namespace

// A screen opened from the menu and closed by its own "Salir" leaves the
// menu window open, named again, and the next screen opens in it.
TEST_F(MenuWindowTest, SalirClosesTheScreenAndLeavesTheMenuWindowOpen)
{
    qputenv("QUOVANT_USER", "admin");
    MainWindow w;
    w.resize(1024, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    const auto openFromMenu = [&](const QString &code) {
        QMenu *followUp = openBarMenu(w, "followUpMenu");
        if (!followUp)
            return false;
        for (QAction *a : followUp->actions()) {
            if (a->text().startsWith(code + QStringLiteral(" - "))) {
                clickEntry(followUp, a);
                return true;
            }
        }
        followUp->hide();
        return false;
    };
    // The screen's toolbar that has "Salir", once the screen shows.
    const auto shownToolbar = [&]() -> widgets::Toolbar * {
        for (auto *bar : w.screenContainer()->findChildren<widgets::Toolbar *>())
            if (bar->isVisible() && !bar->buttonRect(bar->position(QStringLiteral("BTN_KIL"))).isEmpty())
                return bar;
        return nullptr;
    };
    const auto screenShown = [&] {
        const QList<QWidget *> shown = w.screenContainer()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        return std::any_of(shown.begin(), shown.end(), [](const QWidget *s) { return s->isVisible(); });
    };

    ASSERT_TRUE(openFromMenu(QStringLiteral("M01SOG")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownToolbar() != nullptr; }));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quovant - M01SOG"))) << w.windowTitle().toStdString();
    ASSERT_TRUE(widgets::testing::clickToolbar(shownToolbar(), QStringLiteral("BTN_KIL")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screenShown(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.windowTitle() == QLatin1String("Quovant"); }))
        << w.windowTitle().toStdString();
    // Some time for a close to come, had one been asked for.
    QTest::qWait(100);
    EXPECT_TRUE(w.isVisible());

    ASSERT_TRUE(openFromMenu(QStringLiteral("M01INF")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownToolbar() != nullptr; }));
    EXPECT_TRUE(w.isVisible());
    w.close();
    qunsetenv("QUOVANT_USER");
}

TEST_F(MenuWindowTest, DbOptionOpensTheMenuWindowOnThatDatabase)
{
    // A copy told apart from the demo by one audit's name; nothing else
    // names it.
    qunsetenv("QUOVANT_DB");
    {
        data::SqliteConnection db;
        ASSERT_TRUE(db.open(database));
        ASSERT_TRUE(db.exec(QStringLiteral("Update AuditoriasHeader Set Auditoria = 'Auditoría de la copia' "
                                           "Where AuditoriaId = '2009001'")))
            << db.lastError().toStdString();
    }

    QStringList names;
    QTimer::singleShot(0, [&] {
        MainWindow *w = shownMenuWindow();
        ASSERT_TRUE(w);
        request(
            *w, QStringLiteral("C04R11"),
            [&](ReportRequestDialog *d) {
                auto *list = d->findChild<QTreeWidget *>(QStringLiteral("auditList"));
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    names << list->topLevelItem(i)->text(2);
            },
            "cancelButton");
        w->close();
    });
    EXPECT_EQ(runMainWindow({QStringLiteral("--db"), database}), 0);
    EXPECT_TRUE(names.contains(QStringLiteral("Auditoría de la copia"))) << names.join('|').toStdString();
    EXPECT_EQ(qEnvironmentVariable("QUOVANT_DB"), QFileInfo(database).absoluteFilePath());
}

// The menu window fills the display's available area (its frame included);
// --size gives it another size (inside its frame).
TEST_F(MenuWindowTest, TheMenuWindowFillsTheDisplayUnlessASizeIsGiven)
{
    const QSize display = QApplication::primaryScreen()->availableGeometry().size();
    for (const QStringList &size : {QStringList{}, QStringList{QStringLiteral("--size"), QStringLiteral("1024x720")}}) {
        const bool maximised = size.isEmpty();
        const QSize expected = maximised ? display : QSize(1024, 720);
        bool wasMaximised = !maximised;
        QSize shown;
        QTimer::singleShot(0, [&] {
            MainWindow *w = shownMenuWindow();
            ASSERT_TRUE(w);
            const auto measured = [&] { return maximised ? w->frameGeometry().size() : w->size(); };
            EXPECT_TRUE(QTest::qWaitFor([&] { return measured() == expected; }));
            wasMaximised = w->isMaximized();
            shown = measured();
            w->close();
        });
        EXPECT_EQ(runMainWindow(QStringList{QStringLiteral("--db"), database} + size), 0);
        EXPECT_EQ(shown, expected) << size.join(' ').toStdString();
        EXPECT_EQ(wasMaximised, maximised);
    }
}

// What the README says the system does not do must not be what it does.
TEST(Readme, WhatItDoesNotDoNamesNoReportThatRunsAndNoScreenThatOpens)
{
    QFile readme(QStringLiteral(QUOVANT_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## What it does not do"));
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 5);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    const QRegularExpression code(QStringLiteral("\\b(C\\d\\dR\\d\\d|M\\d\\d[A-Z]{3})\\b"));
    for (auto m = code.globalMatch(section); m.hasNext();) {
        const QString named = m.next().captured(1);
        const ReportEntry *report = findReport(named);
        EXPECT_FALSE(report && report->style != FilterStyle::Pending) << named.toStdString() << " runs";
        EXPECT_FALSE(findFollowUp(named)) << named.toStdString() << " opens";
    }
    for (const char *said : {"SQL Server", "Word", "Excel", "LibreOffice"})
        EXPECT_TRUE(section.contains(QString::fromLatin1(said))) << said;
}
