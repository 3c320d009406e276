// The menu window offscreen: its menus offer every code, a picked report or
// screen reaches the module's entry object, and raised errors are shown.
#include "MainWindow.h"
#include "Modules.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "ReportRequestDialog.h"
#include "system/SettingsStore.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::host;

namespace {

// Walks the menu depth first, so the codes come out in the order a person reads them. An action
// with neither a submenu nor data, such as a separator, adds nothing.
QStringList codesUnder(QMenu *menu)
{
    QStringList codes;
    for (QAction *a : menu->actions()) {
        // The submenu is asked for first: a family's own action counts only through its entries,
        // and any data set on it would be passed over.
        if (a->menu())
            codes += codesUnder(a->menu());
        else if (a->data().isValid())
            codes << a->data().toString();
    }
    return codes;
}

// What the in-process stand-in entry objects saw.
struct Seen
{
    // Property writes go in as "name=value" and method calls as the bare name, in one list, so a
    // test can check the order of both together.
    QStringList calls;
    QWidget *window = nullptr;
};
// Global because the window creates the entry objects through the class registry and the tests
// never hold one. SetUp clears it, so one test's calls do not show up in the next.
Seen g_seen;
int g_created = 0;

// Every report member counts as built, so that every entry is offered.
bool everyMember(const ReportEntry &) { return true; }

// Searches exactly two levels, family then report, so each action directly under the reports menu
// must own a submenu. An unknown code gives null, which callers must check before using the result
// unless the code is known to be listed.
QAction *reportAction(MainWindow &w, const QString &code)
{
    auto *reports = w.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    for (QAction *family : reports->actions())
        for (QAction *a : family->menu()->actions())
            if (a->data() == code)
                return a;
    return nullptr;
}

class FakeEntry : public Object
{
public:
    explicit FakeEntry(QString cls) : m_class(std::move(cls))
    {
        // Counted in the constructor, so even an object that is created and dropped without a
        // single call leaves a trace.
        ++g_created;
        for (const char *p : {"ApplicationName", "ObjectName", "Preview", "ExportFormat", "PaperSize",
                              "PaperOrientation", "ReportParameter", "ReportFilter"}) {
            // The lambdas below outlive this loop, so each one takes its own copy of the name.
            const QString n = QString::fromLatin1(p);
            addProperty(n, {}, [n](const Variant &v) { g_seen.calls << n + QLatin1Char('=') + v.toText(); });
        }
        // The window handle is kept as a widget pointer and left out of the call list, which is
        // why no expected list in the tests mentions hwnd.
        addProperty(QStringLiteral("hwnd"), {}, [](const Variant &v) { g_seen.window = ui::WindowObject::widgetOf(v); });
        for (const char *m : {"Build", "Resize", "Kill"}) {
            const QString n = QString::fromLatin1(m);
            addMethod(n, [this, n](VariantList &) -> Variant {
                g_seen.calls << n;
                // The call is recorded before the error is raised, so a failed Build still ends
                // the list. Only the reports class fails; the follow-up class builds normally, and
                // screens open without an error box.
                if (n == QLatin1String("Build") && m_class == ReportsEntryClass)
                    throw AutomationError(5, QStringLiteral("[QvInformes.Build]"),
                                          QStringLiteral("Invalid procedure call or argument"));
                return false;
            });
        }
    }
    QString className() const override { return m_class; }

private:
    QString m_class;
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_seen = {};
        g_created = 0;
        ASSERT_TRUE(config.isValid());
        // Each test gets a new fixture and so a new, empty folder: choices remembered by one test
        // cannot become the proposals of another.
        sys::SettingsStore::setFolder(config.path());
        ui = ui::UnattendedUi::install();
        // Registering a class again replaces its factory. Doing it before each test also undoes a
        // test that registered a failing factory of its own.
        ClassRegistry::registerClass(ReportsEntryClass,
                                     [] { return std::make_shared<FakeEntry>(ReportsEntryClass); });
        ClassRegistry::registerClass(FollowUpEntryClass,
                                     [] { return std::make_shared<FakeEntry>(FollowUpEntryClass); });
    }
    // Runs after the test body has ended, so the body's window is already destroyed and the
    // unattended answers served it to the last.
    void TearDown() override { ui::UiServices::install(nullptr); }
    ui::UnattendedUi *ui = nullptr;
    QTemporaryDir config;
};

} // namespace

TEST_F(MainWindowTest, MenusOfferEveryReportByFamilyWithItsTitle)
{
    MainWindow w(nullptr, everyMember);
    w.show();
    auto *reports = w.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    auto *followUp = w.menuBar()->findChild<QMenu *>(QStringLiteral("followUpMenu"));
    ASSERT_TRUE(reports && followUp);

    const QStringList reportCodesShown = codesUnder(reports);
    // removeDuplicates works on a temporary copy and returns how many entries it took out; 0 means
    // that no code is listed twice, and the list itself stays whole for the checks below.
    EXPECT_EQ(QStringList(reportCodesShown).removeDuplicates(), 0);
    EXPECT_EQ(reportCodesShown.size(), 57);
    // Both lists are sorted because the menu groups the codes by family; only their contents have
    // to agree, not their order.
    QStringList sorted = reportCodesShown, all = reportCodes();
    sorted.sort();
    all.sort();
    EXPECT_EQ(sorted, all);
    QStringList families;
    for (QAction *a : reports->actions())
        families << a->text();
    EXPECT_EQ(families, (QStringList{"Órdenes de trabajo e informes analíticos", "Informes de seguimiento y estadísticas",
                                     "Informes sintéticos y definitivos", "Papeles de trabajo",
                                     "Planificación y calificación", "Eventos y resúmenes"}));
    struct Case
    {
        const char *code;
        const char *text;
        bool enabled;
    };
    const QList<Case> cases{
        {"C04R11", "C04R11 - Informe Analítico", true},
        {"C06R01", "C06R01 - Auditoría Interna - Informe de Seguimiento", true},
        {"C04R40", "C04R40 - INFORME DEFINITIVO (segundo formato)", true},
        {"C06R63", "C06R63 - Estadística de Seguimiento - Antigüedad de Observaciones Vencidas", true},
        {"C05R03", "C05R03 - Ficha de Modelo de Calificación", true},
        // No report of the code: listed, but not offered even when a member exists.
        {"C06R02", "C06R02 (pendiente)", false},
        {"C08R05", "C08R05 - Informe de Eventos de Auditorías", true},
        {"C07R51", "C07R51 (pendiente)", false},
    };
    for (const Case &c : cases) {
        QAction *a = reportAction(w, QString::fromLatin1(c.code));
        ASSERT_TRUE(a) << c.code;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.code;
    }
    // The families as their menus list them.
    const QStringList papers = codesUnder(reports->actions().at(3)->menu());
    // Index 3 is the fourth family checked above, "Papeles de trabajo". The order within the menu
    // counts here.
    EXPECT_EQ(papers, (QStringList{"C04R51", "C04R52", "C04R53", "C04R55"}));

    EXPECT_EQ(codesUnder(followUp), (QStringList{"M01NEW", "M01CON", "M01IMP", "M02IMP", "M01INF", "M01SOG",
                                                 "M02SOG", "M03SOG"}));
}

TEST_F(MainWindowTest, ReportWhoseMemberIsMissingIsPending)
{
    // The predicate decides which entries are built. A report that has a title keeps it and gets
    // "(pendiente)" after it, while C06R02 in the test above shows only its code.
    MainWindow w(nullptr, [](const ReportEntry &e) { return e.code != QLatin1String("C04R12"); });
    EXPECT_FALSE(reportAction(w, "C04R12")->isEnabled());
    EXPECT_EQ(reportAction(w, "C04R12")->text(), "C04R12 - Informe Analítico (con respuesta) (pendiente)");
    EXPECT_TRUE(reportAction(w, "C04R11")->isEnabled());
}

TEST_F(MainWindowTest, ReportErrorIsShownWithNumberSourceAndDescription)
{
    MainWindow w(nullptr, everyMember);
    QAction *c04r11 = reportAction(w, "C04R11");
    ASSERT_TRUE(c04r11);
    // The handler changes the dialog before its values are read: RTF arrives as ExportFormat=3 and
    // Horizontal as PaperOrientation=2. The paper is not touched, so PaperSize=9 is the dialog's
    // own proposal.
    QObject::connect(&w, &MainWindow::requestDialogShown, [](ReportRequestDialog *d) {
        d->findChild<QComboBox *>("formatCombo")->setCurrentText("RTF");
        d->findChild<QComboBox *>("orientationCombo")->setCurrentText("Horizontal");
    });
    // The answer has to be waiting before the trigger, because the whole request, from dialog to
    // error box, runs inside that call.
    ui->queueAnswer("OK");
    c04r11->trigger();

    // Set exactly as `quovant report` sets them, then built.
    ASSERT_GE(g_seen.calls.size(), 8) << g_seen.calls.join(',').toStdString();
    EXPECT_EQ(g_seen.calls.mid(0, 5), (QStringList{"ApplicationName=QvInformes", "ObjectName=C04R11", "ExportFormat=3",
                                                   "PaperSize=9", "PaperOrientation=2"}));
    EXPECT_TRUE(g_seen.calls.at(5).startsWith("ReportParameter="));
    EXPECT_TRUE(g_seen.calls.at(6).startsWith("ReportFilter=AuditoriaId = '")) << g_seen.calls.at(6).toStdString();
    // Nothing is called on the entry object after its Build has failed.
    EXPECT_EQ(g_seen.calls.last(), "Build");
    ASSERT_EQ(ui->shownTexts("message").size(), 1);
    // The request dialog is recorded in the same list before the error box, so the box is the last
    // entry, not the first.
    const ui::Shown &box = ui->shown().last();
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.title, "Quovant");
    EXPECT_EQ(box.text, "Error 5\nOrigen: [QvInformes.Build]\nInvalid procedure call or argument");
}

TEST_F(MainWindowTest, ScreenOpensInTheCentralAreaAndFollowsTheWindow)
{
    MainWindow w;
    w.show();
    w.openScreen(QStringLiteral("M01SOG"));
    EXPECT_EQ(g_seen.window, w.screenContainer());
    // An exact list: the application and the object name must be set before Build, and a screen
    // gets none of the report's format, paper or filter properties.
    EXPECT_EQ(g_seen.calls, (QStringList{"ApplicationName=QvSeguimiento", "ObjectName=M01SOG", "Build"}));
    EXPECT_TRUE(ui->shown().isEmpty());

    g_seen.calls.clear();
    w.resize(w.width() + 50, w.height() + 30);
    // Looks only for the presence of Resize, so the number of resize events the window passes on
    // does not matter.
    EXPECT_TRUE(g_seen.calls.contains("Resize")) << g_seen.calls.join(',').toStdString();

    // Another pick closes the screen held so far first.
    g_seen.calls.clear();
    w.openScreen(QStringLiteral("M01NEW"));
    // value(0) gives an empty string when nothing was recorded, so a missing Kill fails the check
    // instead of stopping the program on a bad index.
    EXPECT_EQ(g_seen.calls.value(0), "Kill");
    EXPECT_EQ(g_seen.calls.mid(1), (QStringList{"ApplicationName=QvSeguimiento", "ObjectName=M01NEW", "Build"}));

    g_seen.calls.clear();
    w.close();
    EXPECT_EQ(g_seen.calls, QStringList{"Kill"});
}

TEST_F(MainWindowTest, EntryObjectThatCannotBeCreatedIsShown)
{
    // Takes the place of the factory from SetUp; a null object is how a class that cannot be
    // created looks to the window.
    ClassRegistry::registerClass(FollowUpEntryClass, [] { return ObjectPtr(); });
    MainWindow w;
    w.openScreen(QStringLiteral("M01NEW"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown().first().text.startsWith("Error 429\nOrigen: -\nActiveX component can't create object"))
        << ui->shown().first().text.toStdString();
    EXPECT_TRUE(ui->shown().first().text.contains(FollowUpEntryClass));
    w.close(); // nothing held, nothing to kill
    EXPECT_TRUE(g_seen.calls.isEmpty());
}

TEST_F(MainWindowTest, CancelCreatesNoEntryObject)
{
    MainWindow w(nullptr, everyMember);
    ui->queueAnswer("Cancel");
    reportAction(w, "C04R11")->trigger();
    // The empty call list alone would not prove this, since an object could have been created and
    // never used.
    EXPECT_EQ(g_created, 0);
    EXPECT_TRUE(g_seen.calls.isEmpty());
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().kind, "dialog");
    EXPECT_EQ(ui->shown().first().title, "C04R11 - Informe Analítico");
}

TEST_F(MainWindowTest, DatabaseThatCannotBeOpenedIsToldOnce)
{
    qputenv("QUOVANT_DB", "/nonexistent/quovant.sqlite");
    MainWindow w(nullptr, everyMember);
    ui->queueAnswer("OK"); // the error box, before the first dialog only
    // Answers are used up in the order queued: OK for the error box, then one Cancel per dialog.
    // The codes span two families, so the error is told once per window and not once per family.
    for (const char *code : {"C04R11", "C06R01", "C04R13"}) {
        ui->queueAnswer("Cancel");
        reportAction(w, code)->trigger();
    }
    const QStringList messages = ui->shownTexts("message");
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_TRUE(messages.first().contains("/nonexistent/quovant.sqlite")) << messages.first().toStdString();
    // The dialogs still open without a database; only the message is not repeated.
    EXPECT_EQ(ui->shownTexts("dialog").size(), 3);
    EXPECT_EQ(g_created, 0);
}

TEST_F(MainWindowTest, LastChoicesAreRememberedPerFamily)
{
    MainWindow w(nullptr, everyMember);
    QString seen, chosenAudit;
    // The connection is kept so that it can be cut after the first request; otherwise this handler
    // would set the same choices again in the later dialogs and hide whether they were remembered.
    auto c = QObject::connect(&w, &MainWindow::requestDialogShown, [&chosenAudit](ReportRequestDialog *d) {
        d->findChild<QComboBox *>("formatCombo")->setCurrentText("Hoja de cálculo");
        d->findChild<QComboBox *>("paperCombo")->setCurrentText("Oficio");
        auto *audits = d->findChild<QTreeWidget *>("auditList");
        // A failed assertion here leaves only the handler, not the test, and chosenAudit would
        // then stay empty.
        ASSERT_GE(audits->topLevelItemCount(), 2);
        audits->setCurrentItem(audits->topLevelItem(1)); // not the one offered first
        chosenAudit = d->selection().auditId;
    });
    ui->queueAnswer("OK");
    // Build of the fake reports object raises its error here too, so the choices are remembered
    // even though the report itself fails.
    reportAction(w, "C04R11")->trigger();
    QObject::disconnect(c);
    // This handler only reads. It adds one "format/paper/audit;" group per dialog, so the two
    // dialogs below give two groups in one string.
    c = QObject::connect(&w, &MainWindow::requestDialogShown, [&seen](ReportRequestDialog *d) {
        seen += d->findChild<QComboBox *>("formatCombo")->currentText() + "/"
            + d->findChild<QComboBox *>("paperCombo")->currentText() + "/" + d->selection().auditId + ";";
    });
    for (const char *code : {"C04R12", "C06R01"}) { // same family, then another
        ui->queueAnswer("Cancel");
        reportAction(w, code)->trigger();
    }
    // C04R12 shares the family of C04R11 and proposes all three choices again; C06R01 belongs to
    // another and starts from its defaults, with an empty audit between the last "/" and ";".
    EXPECT_EQ(seen, "Hoja de cálculo/Oficio/" + chosenAudit + ";Vista previa/A4/;");
    // The choice is in the settings store under the family's section, as the text shown in the
    // combo, and not just in the window's memory.
    EXPECT_EQ(sys::SettingsStore::value(ReportRequestDialog::settingsSection(findReport("C04R11")->family), "Formato"),
              "Hoja de cálculo");
    // A cancelled request remembers nothing.
    EXPECT_FALSE(sys::SettingsStore::sectionExists(ReportRequestDialog::settingsSection(findReport("C06R01")->family)));
}
