// The menu window with the real reports module and the demo database, driven
// as a person would: open "Informes", pick a report, fill its request dialog,
// answer the folder dialog, and read back what was written.
#include "MainWindow.h"
#include "ReportRequestDialog.h"

#include "automation/ClassRegistry.h"
#include "data/KDProcedure.h"
#include "system/SettingsStore.h"
#include "ui/UnattendedUi.h"
#include "widgets/DatePicker.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qv;
using namespace qv::host;

namespace {

// Reads the first column of a query as texts, to compare the reports with what the database holds.
// A failed query gives one item with the error in it and not an empty list, so the cause shows up
// in the message of the check that fails.
QStringList column(const QString &query)
{
    data::KDProcedure proc;
    QStringList values;
    auto rs = proc.fetch(QStringLiteral("QvInformes"), query, Variant::null(), data::KDProcedure::CommandText);
    if (!rs)
        return {QStringLiteral("<query failed: %1>").arg(proc.errDescription())};
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        values << rs->value(0).toText();
    return values;
}

// Runs pdftotext with "-" so the text comes on standard output and no second file is written.
// simplified() turns line breaks and runs of spaces into single spaces, so a phrase broken across
// lines is still found; texts searched for are simplified the same way.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Waits up to a minute. If the tool cannot be started, the result is an empty text and the
    // check on the content fails.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Looks through the families and then their entries, comparing the code kept in the action's data
// because the visible text can carry a title or "(pendiente)". Gives nullptr when no entry has the
// code.
QAction *reportAction(MainWindow &w, const QString &code)
{
    auto *reports = w.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    for (QAction *family : reports->actions())
        if (family->menu())
            for (QAction *a : family->menu()->actions())
                if (a->data().toString() == code)
                    return a;
    return nullptr;
}

// Gives each test its own export and settings folders and a user interface that answers by itself,
// so that dialogs which would wait for a person do not stop the run.
class ReportMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.isValid() && config.isValid());
        // Points the settings at the temporary folder before any window is made, so a run neither
        // reads nor changes the settings of the person running it.
        sys::SettingsStore::setFolder(config.path());
        ui = ui::UnattendedUi::install();
        // The answer to the folder dialog; the exported files are looked for here.
        ui->folder = out.path();
    }
    void TearDown() override { ui::UiServices::install(nullptr); }

    // Picks `code` from its menu; `fill` does what the person does in the dialog.
    void pick(MainWindow &w, const QString &code, const std::function<void(ReportRequestDialog *)> &fill)
    {
        QAction *action = reportAction(w, code);
        ASSERT_TRUE(action) << code.toStdString();
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        // Connected and with its answer queued before the trigger, because the dialog opens and is
        // answered while trigger() runs. Disconnected afterwards, so that a later pick on the same
        // window does not run this `fill` again, whose captured variables may be gone.
        auto c = QObject::connect(&w, &MainWindow::requestDialogShown, fill);
        ui->queueAnswer(QStringLiteral("OK")); // Aceptar
        action->trigger();
        QObject::disconnect(c);
    }

    QTemporaryDir out;
    QTemporaryDir config;
    ui::UnattendedUi *ui = nullptr;
};

// Finds the row by the audit id stored in column 0, not by the number on display. If no row has
// the id, the selection stays as it was.
void selectAudit(ReportRequestDialog *d, const QString &auditId)
{
    auto *list = d->findChild<QTreeWidget *>(QStringLiteral("auditList"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == auditId)
            list->setCurrentItem(list->topLevelItem(i));
}

void selectFormat(ReportRequestDialog *d, const QString &format)
{
    d->findChild<QComboBox *>(QStringLiteral("formatCombo"))->setCurrentText(format);
}

} // namespace

TEST_F(ReportMenuTest, EntriesAreOfferedExactlyForTheMembersTheModuleHas)
{
    MainWindow w;
    // What the module has, asked of its category classes directly.
    QStringList members;
    for (const QString cls : {"C01", "C04", "C05", "C06", "C07", "C08", "C09"}) {
        // The class name is made from the category, for example "QvInformes.CReportC04".
        const ObjectPtr o = ClassRegistry::createObject(QStringLiteral("QvInformes.CReport") + cls);
        for (const QString &m : o->memberNames())
            if (m.startsWith(QLatin1String("PrintReport_")))
                members << m;
    }
    // With an empty list every entry would count as pending and the loops below would agree with a
    // module that offers nothing.
    ASSERT_FALSE(members.isEmpty());
    int enabled = 0;
    for (const ReportEntry &e : reportCatalog()) {
        QAction *a = reportAction(w, e.code);
        ASSERT_TRUE(a) << e.code.toStdString();
        const bool has = members.contains(e.member);
        // Two conditions: the module has the member, and the catalogue knows how to build its
        // filter. A member whose style is Pending stays disabled.
        const bool offered = has && e.style != FilterStyle::Pending;
        EXPECT_EQ(a->isEnabled(), offered) << a->text().toStdString();
        // The suffix must be present exactly when the entry is disabled, so the text and the state
        // cannot drift apart.
        EXPECT_EQ(a->text().endsWith(QLatin1String("(pendiente)")), !offered) << a->text().toStdString();
        enabled += offered;
    }
    // Every report member of the module has its entry.
    for (const QString &m : members) {
        // The opposite direction of the loop above: a member added to the module without a
        // catalogue entry fails here.
        bool listed = false;
        for (const ReportEntry &e : reportCatalog())
            listed = listed || e.member == m;
        EXPECT_TRUE(listed) << m.toStdString();
    }
    // Fixed examples beside the computed checks. An offered entry shows its title; a pending one
    // shows the code and the suffix alone.
    EXPECT_TRUE(reportAction(w, "C04R11")->isEnabled());
    EXPECT_EQ(reportAction(w, "C06R01")->text(), "C06R01 - Auditoría Interna - Informe de Seguimiento");
    EXPECT_EQ(reportAction(w, "C06R02")->text(), "C06R02 (pendiente)");
    std::printf("%d of %lld report entries offered\n", enabled, static_cast<long long>(reportCatalog().size()));
}

TEST_F(ReportMenuTest, AnalyticReportOfTheChosenAuditAsPdf)
{
    MainWindow w;
    w.show();
    // The id is looked up from the number a person knows, because both the dialog's rows and the
    // query below go by the id.
    const QString audit = column("Select AuditoriaId From AuditoriasHeader Where AuditoriaNumero = '001/2009'").value(0);
    pick(w, "C04R11", [&](ReportRequestDialog *d) {
        selectAudit(d, audit);
        // Set after the audit, since choosing an audit puts its own date in the field.
        d->findChild<qv::widgets::DatePicker *>(QStringLiteral("dateEdit"))->setValue(QDate(2011, 12, 28));
        selectFormat(d, "PDF");
    });
    const QString file = out.filePath("RC04R11.pdf");
    ASSERT_TRUE(QFile::exists(file)) << ui->shownTexts("message").join('|').toStdString();
    // Compares the whole list, so an extra message, even a harmless one, fails the test.
    EXPECT_EQ(ui->shownTexts("message"), QStringList{"La Exportación Finalizó con Éxito"});
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Informe Analítico Nro.: 001/2009")) << text.toStdString();
    // Its pending observations, as the database holds them.
    const QStringList pending = column(QStringLiteral(
        "Select Descripcion From AuditoriasObservaciones Where AuditoriaId = '%1' And IsEnabled = 1 "
        "And IsActive = 1 And Year(CorreccionReal) < 2000").arg(audit));
    ASSERT_FALSE(pending.isEmpty());
    int found = 0;
    // Looks for the first 20 characters of each title only, so a title cut or broken further along
    // still counts.
    for (const QString &title : pending)
        found += text.contains(title.simplified().left(20));
    EXPECT_GT(found, 0) << pending.join('|').toStdString();
    // The status bar names the file and offers to open it.
    EXPECT_EQ(QFileInfo(w.lastWrittenFile()), QFileInfo(file));
    EXPECT_TRUE(w.findChild<QLabel *>("writtenFileLabel")->text().contains("RC04R11.pdf"));
    auto *open = w.findChild<QPushButton *>("openFileButton");
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->isHidden());
    // "Abrir" hands the file to the desktop's opener (a stand-in first on PATH).
    QTemporaryDir bin;
    const QString opened = bin.filePath(QStringLiteral("opened"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to the `opened` file, which lets the test read back the
    // path that the button handed over.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Puts the script's folder in front, so its xdg-open is found before the system's. The old
    // value is kept for restoring.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    // Set up before the click, so the signal cannot be missed however soon the opener ends.
    QSignalSpy ended(&w, &MainWindow::fileOpenerEnded);
    open->click();
    const bool finished = ended.wait(60000);
    // Restored before the first ASSERT, because a failing one returns at once and would leave the
    // changed PATH to the tests that follow.
    qputenv("PATH", path);
    ASSERT_TRUE(finished);
    EXPECT_EQ(ended.first().first().toInt(), 0);
    QFile args(opened);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFileInfo(QString::fromUtf8(args.readAll())), QFileInfo(w.lastWrittenFile()));
}

TEST_F(ReportMenuTest, FollowUpReportOfTheChosenAuditAsPdf)
{
    MainWindow w;
    w.show();
    pick(w, "C06R01", [&](ReportRequestDialog *d) {
        selectAudit(d, "2009001");
        selectFormat(d, "PDF");
    });
    const QString file = out.filePath("RC06R01.pdf");
    ASSERT_TRUE(QFile::exists(file)) << ui->shownTexts("message").join('|').toStdString();
    const QString text = pdfText(file);
    // The observations are read from the database and not written here, so the test follows the
    // demo data.
    const QStringList observations =
        column("Select Observacion From ObservacionesSeguimiento Where AuditoriaId = '2009001'");
    ASSERT_FALSE(observations.isEmpty());
    int found = 0;
    for (const QString &title : observations)
        found += text.contains(title.simplified().left(20));
    EXPECT_GT(found, 0) << text.toStdString();
    // Another audit's observations stay out.
    for (const QString &title : column("Select Observacion From ObservacionesSeguimiento Where AuditoriaId <> '2009001'"))
        EXPECT_FALSE(text.contains(title.simplified())) << title.toStdString();
}

TEST_F(ReportMenuTest, StockDetailOfTheChosenEntityAndPeriodAsPdf)
{
    MainWindow w;
    w.show();
    // The day of the first snapshot: the observations then open are in stock.
    const QString first = column("Select Min(HistoricoId) From V_ObservacionesSeguimiento").value(0);
    // The snapshot id is itself a date in the form yyyyMMdd, so the smallest one is the earliest
    // day.
    const QDate stock = QDate::fromString(first, QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(stock.isValid()) << first.toStdString();
    const QString entity = column("Select Min(EntidadId) From ObservacionesSeguimiento").value(0);
    pick(w, "C06R28", [&](ReportRequestDialog *d) {
        auto *e = d->findChild<QComboBox *>(QStringLiteral("entityCombo"));
        // Selected by the stored id, the same value the query returned.
        e->setCurrentIndex(e->findData(entity));
        d->findChild<qv::widgets::DatePicker *>(QStringLiteral("fromEdit"))->setValue(QDate(stock.year(), 1, 1));
        d->findChild<qv::widgets::DatePicker *>(QStringLiteral("toEdit"))->setValue(stock);
        selectFormat(d, "PDF");
    });
    const QString file = out.filePath("RC06R28.pdf");
    ASSERT_TRUE(QFile::exists(file)) << ui->shownTexts("message").join('|').toStdString();
    const QString text = pdfText(file);
    // The report prints its selection with dates in the form yyyyMMdd: the start is the year
    // followed by 0101, the end is the snapshot's day.
    EXPECT_TRUE(text.contains(QStringLiteral("Entidad = %1 | Fecha de Observaciones Desde = %2 - Hasta = %3")
                                  .arg(entity, QString::number(stock.year()) + "0101", stock.toString("yyyyMMdd"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Total")) << text.toStdString();
}

// Runs every enabled entry with the dialog's own proposals, changing just the audit and the
// format. An entry passes if it writes a file or says there is no data; any other message is an
// error.
TEST_F(ReportMenuTest, EveryOfferedEntryEndsInAFileOrTheNoDataMessage)
{
    MainWindow w;
    w.show();
    // The latest year first and the lowest number within it.
    const QString firstAudit = column("Select AuditoriaId From AuditoriasHeader Order By EjercicioId Desc , "
                                      "AuditoriaNumero").value(0);
    std::printf("%-8s %-10s %s\n", "code", "outcome", "detail");
    int runs = 0;
    for (const ReportEntry &e : reportCatalog()) {
        QAction *a = reportAction(w, e.code);
        if (!a || !a->isEnabled())
            continue;
        ++runs;
        // Messages and files from the previous report must go, or they would be counted for this
        // one. Removing the folder's content also removes the folder, so it is made again before
        // the export.
        ui->clear();
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        pick(w, e.code, [&](ReportRequestDialog *d) {
            // Not every form has an audit list, and selectAudit() needs one.
            if (d->findChild<QTreeWidget *>(QStringLiteral("auditList")))
                selectAudit(d, firstAudit);
            selectFormat(d, "PDF");
        });
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        const QStringList messages = ui->shownTexts("message");
        QStringList errors;
        for (const QString &m : messages)
            if (!m.startsWith(QStringLiteral("No Hay Información")) && !m.startsWith(QStringLiteral("La Exportación")))
                errors << m;
        // An error outranks a file: a report that wrote something but also complained is shown as
        // ERROR.
        const QString outcome = !errors.isEmpty() ? "ERROR" : !files.isEmpty() ? "file" : "no-data";
        std::printf("%-8s %-10s %s\n", qPrintable(e.code), qPrintable(outcome),
                    qPrintable(!errors.isEmpty() ? errors.join(" | ").replace('\n', ' ')
                                                 : files.isEmpty() ? messages.join(" | ") : files.join(", ")));
        EXPECT_TRUE(errors.isEmpty()) << e.code.toStdString() << ": " << errors.join('|').toStdString();
        const bool noData = std::any_of(messages.begin(), messages.end(), [](const QString &m) {
            return m.startsWith(QStringLiteral("No Hay Información para el Reporte Seleccionado"));
        });
        EXPECT_TRUE(!files.isEmpty() || noData)
            << e.code.toStdString() << ": " << messages.join('|').toStdString();
    }
    // Keeps the test from passing with nothing run, since disabled entries are skipped without a
    // failure.
    EXPECT_GE(runs, 3);
}

