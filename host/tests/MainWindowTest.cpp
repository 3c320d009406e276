// The menu window offscreen: its menus offer every code, a picked report or
// screen reaches the module's entry object, and raised errors are shown.
#include "MainWindow.h"
#include "Modules.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::host;

namespace {

QStringList codesUnder(QMenu *menu)
{
    QStringList codes;
    for (QAction *a : menu->actions()) {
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
    QStringList calls;
    QWidget *window = nullptr;
};
Seen g_seen;

class FakeEntry : public Object
{
public:
    explicit FakeEntry(QString cls) : m_class(std::move(cls))
    {
        for (const char *p : {"ApplicationName", "ObjectName"}) {
            const QString n = QString::fromLatin1(p);
            addProperty(n, {}, [n](const Variant &v) { g_seen.calls << n + QLatin1Char('=') + v.toText(); });
        }
        addProperty(QStringLiteral("hwnd"), {}, [](const Variant &v) { g_seen.window = ui::WindowObject::widgetOf(v); });
        for (const char *m : {"Build", "Resize", "Kill"}) {
            const QString n = QString::fromLatin1(m);
            addMethod(n, [this, n](VariantList &) -> Variant {
                g_seen.calls << n;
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
        ui = ui::UnattendedUi::install();
        ClassRegistry::registerClass(ReportsEntryClass,
                                     [] { return std::make_shared<FakeEntry>(ReportsEntryClass); });
        ClassRegistry::registerClass(FollowUpEntryClass,
                                     [] { return std::make_shared<FakeEntry>(FollowUpEntryClass); });
    }
    void TearDown() override { ui::UiServices::install(nullptr); }
    ui::UnattendedUi *ui = nullptr;
};

} // namespace

TEST_F(MainWindowTest, MenusOfferEveryReportAndMenuCode)
{
    MainWindow w;
    w.show();
    auto *reports = w.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    auto *followUp = w.menuBar()->findChild<QMenu *>(QStringLiteral("followUpMenu"));
    ASSERT_TRUE(reports && followUp);

    const QStringList reportCodesShown = codesUnder(reports);
    EXPECT_EQ(reportCodesShown, reportCodes());
    EXPECT_EQ(reportCodesShown.size(), 55);
    for (const char *code : {"C01R06", "C01R08", "C04R01", "C04R24", "C04R39", "C04R40", "C04R55", "C05R09",
                             "C06R01", "C06R32", "C06R66", "C08R05", "C09R04"})
        EXPECT_TRUE(reportCodesShown.contains(QString::fromLatin1(code))) << code;
    EXPECT_EQ(QStringList(reportCodesShown).removeDuplicates(), 0);
    // Grouped by category.
    QStringList categories;
    for (QAction *a : reports->actions())
        categories << a->text();
    EXPECT_EQ(categories, (QStringList{"C01", "C04", "C05", "C06", "C08", "C09"}));

    EXPECT_EQ(codesUnder(followUp), (QStringList{"M01NEW", "M01CON", "M01IMP", "M02IMP", "M01INF", "M01SOG",
                                                 "M02SOG", "M03SOG"}));
}

TEST_F(MainWindowTest, ReportErrorIsShownWithNumberSourceAndDescription)
{
    MainWindow w;
    auto *reports = w.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    QAction *c04r11 = nullptr;
    for (QAction *cat : reports->actions())
        for (QAction *a : cat->menu()->actions())
            if (a->data() == QStringLiteral("C04R11"))
                c04r11 = a;
    ASSERT_TRUE(c04r11);
    c04r11->trigger();

    EXPECT_EQ(g_seen.calls, (QStringList{"ApplicationName=QvInformes", "ObjectName=C04R11", "Build"}));
    ASSERT_EQ(ui->shown().size(), 1);
    const ui::Shown &box = ui->shown().first();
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
    EXPECT_EQ(g_seen.calls, (QStringList{"ApplicationName=QvSeguimiento", "ObjectName=M01SOG", "Build"}));
    EXPECT_TRUE(ui->shown().isEmpty());

    g_seen.calls.clear();
    w.resize(w.width() + 50, w.height() + 30);
    EXPECT_TRUE(g_seen.calls.contains("Resize")) << g_seen.calls.join(',').toStdString();

    // Another pick closes the screen held so far first.
    g_seen.calls.clear();
    w.openScreen(QStringLiteral("M01NEW"));
    EXPECT_EQ(g_seen.calls.value(0), "Kill");
    EXPECT_EQ(g_seen.calls.mid(1), (QStringList{"ApplicationName=QvSeguimiento", "ObjectName=M01NEW", "Build"}));

    g_seen.calls.clear();
    w.close();
    EXPECT_EQ(g_seen.calls, QStringList{"Kill"});
}

TEST_F(MainWindowTest, EntryObjectThatCannotBeCreatedIsShown)
{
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
